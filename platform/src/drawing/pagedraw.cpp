// The page drawing exports that fit a whole PDF page into a box: enclosure
// and envelope pages of a mail, and a region's form image.
#include "drawing/pagedraw.h"

#include "gdi/dc.h"
#include "pdf/page_documents.h"
#include "pdfviewer/pdfdocument.h"
#include "piececore/drawing.h"
#include "piececore/settings.h"

namespace piececore {

namespace {

constexpr POINT kAtOrigin{0, 0};

// A mail page ready to draw: its cached document, its content reference, its
// box in PIXEL96 and the shape of its PDF page.
struct MailPage {
    CachedPdf pdf;
    PageContentReference content{};
    DBLSIZE box{};
    bool narrow = false;
};

bool PrepareMailPage(PackageHandle handle, MAILPAGETYPE kind, int page, int mail, int rotation,
                     MailPage& out) {
    PAPERSIZE paper{};
    if (!GetPageSize(handle, kind, &paper)) return false;
    const bool sideways = rotation == 90 || rotation == 270;
    out.box = sideways ? DBLSIZE{paper.height, paper.width} : DBLSIZE{paper.width, paper.height};
    if (!AcquireCachedPdf(page, mail, out.pdf) ||
        !ReadPageContentReference(page, mail, out.content) || !CheckPageContent(page, mail)) {
        return false;
    }
    double width = 0;
    double height = 0;
    out.pdf.document->getPageSize(out.content.pdfPage, &width, &height);
    out.narrow = width < height;
    return true;
}

bool DrawMailPage(MailPage& page, PageTurn turn, HDC dc, double zoom, int keepTurn,
                  bool extraHalfTurn) {
    return page.pdf.document->DrawPdfPage(
        page.content.pdfPage, turn.baseTurn, dc, &kAtOrigin, page.box.width, page.box.height,
        turn.halfTurn, page.content.enlarge, static_cast<float>(zoom), keepTurn, extraHalfTurn);
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" {

bool DrawEnclosure(PackageHandle handle, HDC dc, double zoom, int page, RECT* /*rect*/, int mail,
                   int rotation) {
    MailPage prepared;
    if (!PrepareMailPage(handle, MAILPAGETYPE_ENCLOSURE, page, mail, rotation, prepared)) {
        return false;
    }
    return DrawMailPage(prepared, EnclosureTurn(prepared.narrow, rotation), dc, zoom, 0, false);
}

bool DrawEnvelop(PackageHandle handle, HDC dc, double zoom, int page, RECT* /*rect*/, int mail,
                 bool plainTurn, int rotation) {
    MailPage prepared;
    if (!PrepareMailPage(handle, MAILPAGETYPE_ENVELOPE, page, mail, rotation, prepared)) {
        return false;
    }
    // A setting that cannot be read leaves its pair and does not end the
    // drawing.
    ORIENTATION orientation = ORIENTATION_PORTRAIT;
    GetEnvOrientation(handle, &orientation);
    PageTurn turn{90, false};
    if (!plainTurn) {
        DOCPATTERNTYPE pattern = DOCPATTERNTYPE_VARIABLE_MAIL;
        PERFORATION perforation = PERFORATION_0;
        GetDocPattern(handle, &pattern);
        GetPerforation(handle, &perforation);
        turn = EnvelopeTurn(pattern, perforation, prepared.narrow, rotation);
    }
    return DrawMailPage(prepared, turn, dc, zoom, orientation, true);
}

bool DrawFormImage(PackageHandle /*handle*/, HDC dc, double zoom, int /*page*/, RECT* /*rect*/,
                   double width, double height, REGIONTYPE region) {
    const double boxWidth = width * 96 / GetDeviceCaps(dc, LOGPIXELSX);
    const double boxHeight = height * 96 / GetDeviceCaps(dc, LOGPIXELSY);
    CachedPdf pdf;
    if (!AcquireCachedPdf(region, pdf)) return false;
    return pdf.document->DrawPdfPage(1, 0, dc, &kAtOrigin, boxWidth, boxHeight, false, true,
                                     static_cast<float>(zoom), 0, false);
}

void WatchDrawingCancel(bool (*cancelled)(void*), void* context) {
    AvsViewerSDK::watchCancel(cancelled, context);
}

}  // extern "C"
