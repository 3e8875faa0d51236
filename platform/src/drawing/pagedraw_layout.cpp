// The form layout: the pasted piece of one region's form image at its place
// on the envelope sheet, cut from page 1 rendered into a bitmap and stretched
// (or turned by 180 degrees) onto the device context.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/errorstate.h"
#include "envelope/sheet_geometry.h"
#include "gdi/blit.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "pdf/page_documents.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "piececore/units.h"

namespace piececore {

namespace {

// Truncated toward zero, held within int (values come from the package).
int Truncate(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp<double>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

// A memory device context compatible with dc holding a 32-bit bottom-up DIB
// section; without a bitmap of its own when the size is empty or cannot be
// had.
class PageBitmap {
public:
    PageBitmap(HDC dc, int width, int height) : m_dc(CreateCompatibleDC(dc)) {
        if (m_dc == nullptr || width <= 0 || height <= 0) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const double bytes = std::floor((width * 32.0 + 31) / 32) * 4 * height;
        info.bmiHeader.biSizeImage =
            bytes <= std::numeric_limits<DWORD>::max() ? static_cast<DWORD>(bytes) : 0;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_bitmap != nullptr) m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~PageBitmap() {
        if (m_previous != nullptr) SelectObject(m_dc, m_previous);
        if (m_bitmap != nullptr) DeleteObject(m_bitmap);
        if (m_dc != nullptr) DeleteDC(m_dc);
    }
    PageBitmap(const PageBitmap&) = delete;
    PageBitmap& operator=(const PageBitmap&) = delete;

    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// The piece in device pixels of the target, before the zoom.
struct Piece {
    DBLRECT cut;
    DBLSIZE pasted;
    POINT_2D at;  // top-left corner of the pasted rectangle
    bool upsideDown;
};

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
    REGIONTYPE shown = region;
    if (wholeSheet && panel && PanelsSwapOnSheet(orientation, perforation)) {
        shown = region == REGIONTYPE_FRONT ? REGIONTYPE_BACK : REGIONTYPE_FRONT;
        GetSwappedPanelAreaRect(paperSize, region, area);
    }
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

void BlitPiece(HDC dc, HDC page, const Piece& piece, double zoom) {
    SetStretchBltMode(dc, HALFTONE);
    const int srcX = Truncate(piece.cut.x * zoom + 0.5);
    const int srcY = Truncate(piece.cut.y * zoom + 0.5);
    const int srcWidth = Truncate(piece.cut.width * zoom + 0.5);
    const int srcHeight = Truncate(piece.cut.height * zoom + 0.5);
    const double x = piece.at.x;
    const double y = piece.at.y;
    const double w = piece.pasted.width;
    const double h = piece.pasted.height;
    if (!piece.upsideDown) {
        StretchBlt(dc, Truncate(x * zoom + 0.5), Truncate(y * zoom + 0.5), Truncate(w * zoom + 0.5),
                   Truncate(h * zoom + 0.5), page, srcX, srcY, srcWidth, srcHeight, SRCCOPY);
        return;
    }
    // A half turn: the source's upper-left corner lands on the lower-right.
    const POINT corners[3] = {
        {Truncate((x + w) * zoom - 0.5), Truncate((y + h) * zoom - 0.5)},
        {Truncate(x * zoom - 0.5), Truncate((y + h) * zoom - 0.5)},
        {Truncate((x + w) * zoom - 0.5), Truncate(y * zoom - 0.5)},
    };
    PlgBlt(dc, corners, page, srcX, srcY, srcWidth, srcHeight, nullptr, 0, 0);
}

}  // namespace

bool PdfDocumentWrapper::DrawWholePage(int page, HDC dc, float zoom) {
    drawPage(page, dc, POINT{0, 0}, zoom, true);
    const std::optional<std::uint16_t> fatal = DrainViewerErrors();
    if (!fatal) return true;
    SetLastPlatformError(ERRCAT_PDFVIEWER, *fatal);
    return false;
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
    const PageBitmap bitmap(dc, Truncate(TWIPTOPIXEL96(width, true) * zoom),
                            Truncate(TWIPTOPIXEL96(height, true) * zoom));
    if (!pdf.document->DrawWholePage(1, bitmap.dc(), static_cast<float>(zoom))) return false;
    BlitPiece(dc, bitmap.dc(), piece, zoom);
    return true;
}

}  // extern "C"
