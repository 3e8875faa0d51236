/*
 * Draws one mail page from its cached PDF at the device context's origin, fitted to the given
 * paper size.
 */
#include "piececore/drawing.h"

#include "pdf/page_documents.h"

using namespace piececore;

extern "C" {

bool DrawLetter(HDC dc, double zoom, int page, PAPERSIZE paper, int mail, bool halfTurn,
                bool envelopeTurn, int perforation) {
    CachedPdf pdf;
    PageContentReference content{};
    if (!AcquireCachedPdf(page, mail, pdf) || !ReadPageContentReference(page, mail, content) ||
        !CheckPageContent(page, mail)) {
        return false;
    }
    constexpr POINT kAtOrigin{0, 0};
    // An envelope turn selects 90 degrees, otherwise 270; any nonzero perforation sets the keep
    // flag passed to DrawPdfPage.
    const int baseTurn = envelopeTurn ? 90 : 270;
    const int keepTurn = perforation != 0 ? 1 : 0;
    return pdf.document->DrawPdfPage(content.pdfPage, baseTurn, dc, &kAtOrigin, paper.width,
                                     paper.height, halfTurn, content.enlarge,
                                     static_cast<float>(zoom), keepTurn, envelopeTurn);
}

}  // extern "C"
