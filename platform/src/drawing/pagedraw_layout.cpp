// The form layout: the pasted piece of one region's form image at its place
// on the envelope sheet, cut from page 1 (only that part rendered into a
// bitmap) and stretched (or turned by 180 degrees) onto the device context.
#include "base/errorstate.h"
#include "drawing/piece_blit.h"
#include "envelope/sheet_geometry.h"
#include "gdi/dc.h"
#include "pdf/page_documents.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "piececore/units.h"

namespace piececore {

namespace {

// Places the piece of region in the layout of viewRegion; false for a region
// without a rectangle.
bool LayOutPiece(HDC dc, PAPERSIZETYPE paperSize, ORIENTATION orientation, REGIONTYPE viewRegion,
                 REGIONTYPE region, PERFORATION perforation, const DBLRECT& cutRect,
                 POINT_2D offset, const DBLRECT& pasteRect, Piece& piece) {
    const double sx = GetDeviceCaps(dc, LOGPIXELSX) / 96.0;
    const double sy = GetDeviceCaps(dc, LOGPIXELSY) / 96.0;
    DBLRECT area{};
    if (!GetPanelAreaRect(paperSize, region, orientation, area)) return false;
    piece.cut = {cutRect.x * sx, cutRect.y * sy, cutRect.width * sx, cutRect.height * sy};
    piece.pasted = {pasteRect.width * sx, pasteRect.height * sy};
    const POINT_2D shift{offset.x * sx, offset.y * sy};

    const bool wholeSheet = viewRegion == REGIONTYPE_WHOLE_SHEET;
    const bool panel = region != REGIONTYPE_WHOLE_SHEET;
    const REGIONTYPE shown = wholeSheet ? RegionOnSheet(region, orientation, perforation) : region;
    if (shown != region) GetSwappedPanelAreaRect(paperSize, region, area);
    piece.upsideDown = wholeSheet && PieceUpsideDownOnSheet(shown, orientation);
    piece.at = PlacePiece(area, piece.pasted, shift, piece.upsideDown);

    // The panel area's corner is the origin of the panel views.
    const POINT_2D origin = GetPanelOrigin(paperSize, orientation, perforation);
    if (wholeSheet && panel) {
        piece.at.x += origin.x;
        piece.at.y += origin.y;
    } else if (!wholeSheet && !panel) {
        piece.at.x -= origin.x;
        piece.at.y -= origin.y;
    }
    return true;
}

}  // namespace

bool PdfDocumentWrapper::PastePiece(HDC dc, const Piece& piece, float zoom, SIZE pageSize,
                                    bool printing) {
    const RECT part = PieceSource(piece, zoom, pageSize.cx, pageSize.cy);
    const PageBitmap bitmap(dc, part.right - part.left, part.bottom - part.top);
    if (!bitmap.HasBitmap()) {
        SetLastPlatformError(ERRCAT_PDFVIEWER,
                             static_cast<std::uint16_t>(AvsViewerSDK::ErrorCode::TooLarge));
        return false;
    }
    drawPage(1, bitmap.dc(), POINT{-part.left, -part.top}, zoom, true, printing);
    const std::optional<std::uint16_t> fatal = DrainViewerErrors();
    if (fatal) {
        SetLastPlatformError(ERRCAT_PDFVIEWER, *fatal);
        return false;
    }
    BlitPiece(dc, bitmap.dc(), POINT{part.left, part.top}, piece, zoom);
    return true;
}

}  // namespace piececore

using namespace piececore;

extern "C" {

bool DrawFormLayout(PackageHandle /*handle*/, HDC dc, double zoom, int /*page*/,
                    PAPERSIZETYPE paperSize, ORIENTATION orientation, REGIONTYPE viewRegion,
                    REGIONTYPE region, PERFORATION perforation, DBLRECT cutRect, POINT_2D offset,
                    DBLRECT pasteRect, PASTINGTYPE /*pastingType*/, RECT* /*rect*/) {
    CachedPdf pdf;
    if (!AcquireCachedPdf(region, pdf)) return false;
    double width = 0;
    double height = 0;
    pdf.document->getPageSize(1, &width, &height);
    Piece piece{};
    if (!LayOutPiece(dc, paperSize, orientation, viewRegion, region, perforation, cutRect, offset,
                     pasteRect, piece)) {
        return false;
    }
    const SIZE pageSize{TruncateToInt(TWIPTOPIXEL96(width, true) * zoom),
                        TruncateToInt(TWIPTOPIXEL96(height, true) * zoom)};
    return pdf.document->PastePiece(dc, piece, static_cast<float>(zoom), pageSize, false);
}

}  // extern "C"
