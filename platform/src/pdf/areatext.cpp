// The text in an area of a mail page's PDF page.
#include "piececore/areatext.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/errorstate.h"
#include "package/packagecall.h"
#include "pdf/areatext.h"
#include "pdf/page_documents.h"
#include "piececore/errors.h"
#include "piececore/mails.h"
#include "piececore/units.h"

namespace piececore {

namespace {

// The PDF page number that the last page of mail shows; -1 when it cannot be
// read.
int LastPagePdfNumber(int mail) {
    const int count = GetMailPageCount(mail);
    if (count < 1) return -1;
    const IContentReferencePtr reference = GetPageContentReference(count, mail);
    USHORT page = 0;
    if (!reference || !PackageOk(reference->GetPageNumber(&page))) return -1;
    return page;
}

// A landscape page is read turned by 270 degrees; the page gets its own turn
// back when the reading ends.
class UprightPage {
public:
    UprightPage(PdfDocumentWrapper& document, int page) : m_document(document), m_page(page) {
        double width = 0;
        double height = 0;
        m_document.getPageSize(m_page, &width, &height);
        m_size = {TWIPTOPIXEL96(width, true), TWIPTOPIXEL96(height, true)};
        if (m_size.width > m_size.height) {
            std::swap(m_size.width, m_size.height);
            m_entryTurn = m_document.getPageRotation(m_page);
            m_turned = true;
            m_document.setPageRotation(m_page, m_entryTurn + 270);
        }
    }
    ~UprightPage() {
        if (m_turned) m_document.setPageRotation(m_page, m_entryTurn);
    }
    UprightPage(const UprightPage&) = delete;
    UprightPage& operator=(const UprightPage&) = delete;

    // Display pixels, upright.
    DBLSIZE Size() const { return m_size; }

private:
    PdfDocumentWrapper& m_document;
    int m_page;
    DBLSIZE m_size{};
    bool m_turned = false;
    int m_entryTurn = 0;
};

// The text in area (twips of the page as turned) on the run-time heap; null
// with (6, ENOMEM) when it cannot be held. A page the viewer cannot read
// gives an empty text.
WCHAR* ReadTextInRect(PdfDocumentWrapper& document, int page, const RECT& area) {
    const int length = std::max(document.getTextInRect(page, area, nullptr, 0), 0);
    auto* text =
        static_cast<WCHAR*>(std::malloc((static_cast<std::size_t>(length) + 1) * sizeof(WCHAR)));
    if (text == nullptr) {
        SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
        return nullptr;
    }
    const int copied = document.getTextInRect(page, area, text, length);
    text[std::clamp(copied, 0, length)] = 0;
    return text;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

long GetPDFTextSpecifyArea(PackageHandle /*handle*/, UINT pdfPage, UINT pageNumber, RECT area,
                           WCHAR** text, PAPERSIZETYPE paper, int mailIndex) {
    const std::optional<DBLSIZE> sheet = DisplaySheetSize(paper);
    if (!sheet || text == nullptr) {
        RefuseArgument();
        return -1;
    }
    // Page numbers beyond int go to the package library as numbers it
    // refuses.
    const int page = pageNumber > 0x7fffffffu ? -1 : static_cast<int>(pageNumber);
    CachedPdf pdf;
    if (!AcquireCachedPdf(page, mailIndex, pdf)) return -1;
    PdfDocumentWrapper& document = *pdf.document;
    const int shownPage = pdfPage != 0 ? static_cast<int>(std::min<UINT>(pdfPage, 0x7fffffffu))
                                       : LastPagePdfNumber(mailIndex);
    if (shownPage < 0) return -1;
    WCHAR* found = nullptr;
    {
        const UprightPage upright(document, shownPage);
        found =
            ReadTextInRect(document, shownPage, SheetAreaToPageTwips(area, upright.Size(), *sheet));
    }
    // What the viewer met on the way (a page it does not have) is not left
    // for the next drawing of this document to take as its own failure.
    document.clearError();
    if (found == nullptr) return -1;
    *text = found;
    return found[0] == 0 ? -2 : 1;
}

}  // extern "C"
