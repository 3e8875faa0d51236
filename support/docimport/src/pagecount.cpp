/*
 * Asks the package for its total page count, clamps it into 0 to 500 (0 to 1000 when the context
 * is two-sided), adds the caller's spare pages and stores the sum in both context counts.
 */
#include <algorithm>

#include "pkgcall.h"

namespace Doc2Pdf::detail {

int StoreCappedPageCount(const IDocumentPtr& document, VARIANT_BOOL duplexCount, int extra,
                         CDoc2PdfConverter::GENERATE_CONTEXT& context) {
    IMailListPtr mails;
    Check(document->GetMails(&mails));
    LONG total = 0;
    Check(Need(mails)->GetTotalPageCount(duplexCount, &total));
    // Example: a two-sided context with 1200 pages and extra 2 gives 1002; a negative total gives
    // just the extra.
    const int count = std::clamp(total, 0, context.duplex ? 1000 : 500) + extra;
    context.outputPageCount = count;
    context.info.pageCount = count;
    return count;
}

}  // namespace Doc2Pdf::detail
