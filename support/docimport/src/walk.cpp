/*
 * Walks the package's mails and pages in order for Convert. The hooks run around fetching each
 * page, handing it the page-import parameters and releasing it. Meanwhile the context tracks
 * indices, sides, sheet counts and end-of-mail and end-of-sequence flags. Progress is reported
 * after each page, and a cancel ends the walk by throwing a result. The walk needs outputPageCount
 * set by the page count step beforehand.
 */
#include <chrono>
#include <cstring>
#include <thread>

#include "docimport/converter.h"
#include "pkgcall.h"

namespace Doc2Pdf {

using detail::Check;
using detail::Need;

namespace {

// Each page is given this much time.
constexpr auto kPagePause = std::chrono::milliseconds(50);

PAGEIMPORTPARAM PackageParam(const CDoc2PdfConverter::PAGE_IMPORT& import) {
    PAGEIMPORTPARAM param;
    // The package record is filled by a byte copy, so PAGE_IMPORT must keep the package layout;
    // the assertion stops a size change.
    static_assert(sizeof(param) == sizeof(import));
    std::memcpy(&param, &import, sizeof(param));
    return param;
}

}  // namespace

// Takes pages in order up to the output page count less the two spare pages.
// The hooks frame each page: BeforeOpenPage before it is fetched,
// BeforeImportPage before it takes its parameters, AfterImportPage once the
// context describes it, AfterClosePage once it is released.
void CDoc2PdfConverter::GeneratePageSequence(const IDocumentPtr& document,
                                             GENERATE_CONTEXT& context,
                                             ConvertProgressCallback progress) {
    IMailListPtr mails;
    Check(document->GetMails(&mails));
    LONG mailCount = 0;
    Check(Need(mails)->GetCount(&mailCount));

    // Example: the application converter's count of 8 for six pages gives a limit of 6, while the
    // base count of 6 gives 4 and cuts the last two pages.
    const int limit = context.outputPageCount - 2;
    context.outputPageIndex = -1;
    context.mailPageIndex = -1;
    context.pageNumber = 1;
    // With no mails, or a limit below 1, the loop never runs, so only the start and end hooks are
    // called.
    for (LONG m = 0; m < mailCount && context.pageNumber <= limit; ++m) {
        IMailPtr mail;
        Check(mails->GetMail(m, &mail));
        // The count is written into the context first, so the hooks see the current mail's page
        // count.
        Check(Need(mail)->GetPageCount(&context.mailPageCount));
        const LONG pageCount = context.mailPageCount;
        // It starts at 0 and is raised before the hooks, so they see the page's index within its
        // mail counted from 1.
        context.mailPageIndex = 0;
        for (LONG p = 0; p < pageCount && context.pageNumber <= limit; ++p) {
            BeforeOpenPage(document, context);
            IPageBasePtr page;
            Check(mail->GetPage(p, &page));
            BeforeImportPage(document, context);
            const PAGEIMPORTPARAM param = PackageParam(context.pageImport);
            Check(Need(page)->TakeImportParam(&param));

            PAGE_IMPORT& import = context.pageImport;
            // The side is not reset between mails: two-sided, pages alternate front, back, front,
            // back across the whole walk.
            if ((m > 0 || p > 0) && context.duplex) import.backSide = !import.backSide;
            // newSheet is set here and never cleared in the walk.
            if (context.pageNumber >= context.sheetThreshold) {
                ++context.sheetCount;
                context.newSheet = true;
            }
            ++context.outputPageIndex;
            ++context.mailPageIndex;
            // Example: with a limit of 4 and two mails of three pages, page 4 is the first of the
            // second mail, yet it ends both its mail and the sequence.
            const bool atLimit = context.pageNumber >= limit;
            const bool lastOfMail = p == pageCount - 1;
            import.lastPageOfMail = lastOfMail || atLimit;
            import.lastPageOfSequence = atLimit || (lastOfMail && m == mailCount - 1);
            GeneratePage(document, context);
            AfterImportPage(document, context);

            std::this_thread::sleep_for(kPagePause);
            // The divisor is the full output count: with 8 and six pages, page 3 reports 37.5 and
            // the last page 75. A callback returning true throws the cancel result.
            detail::Report(progress, context.pageNumber / static_cast<double>(limit + 2) * 100.0);
            // The page is released before AfterClosePage, as that hook promises.
            page.Release();
            AfterClosePage(document, context);
            ++context.pageNumber;
        }
    }
}

}  // namespace Doc2Pdf
