/*
 * Copies one piece of a rendered page onto a target device context. PageBitmap owns a memory DC
 * with a 32-bit DIB section selected into it, and its destructor restores and releases both.
 * PieceSource works out which rectangle of the zoomed page should be rendered into such a bitmap.
 * BlitPiece then copies from it, subtracting the part's origin so that source coordinates index
 * the bitmap. Both go through TruncateToInt after adding 0.5, so their rounded edges match.
 */
#include "drawing/piece_blit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gdi/blit.h"
#include "gdi/dc.h"
#include "gdi/objects.h"

namespace piececore {

// NaN becomes 0, and values beyond int's range are clamped before the cast, so the cast never sees
// an out-of-range double. For example, 3.9 gives 3 and -3.9 gives -3.
int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp<double>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

PageBitmap::PageBitmap(HDC dc, int width, int height) : m_dc(CreateCompatibleDC(dc)) {
    if (m_dc == nullptr || width <= 0 || height <= 0) return;
    // The product is formed in double, so a large width times height cannot overflow int before
    // the kMaxBytes check; 4 is the bytes per 32-bit pixel.
    if (4.0 * width * height > kMaxBytes) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The row stride is rounded up to whole 32-bit words, then multiplied by height. Width 3 gives
    // floor(127/32) = 3 words, which is 12 bytes per row. A size too big for a DWORD is stored as
    // 0.
    const double bytes = std::floor((width * 32.0 + 31) / 32) * 4 * height;
    info.bmiHeader.biSizeImage =
        bytes <= std::numeric_limits<DWORD>::max() ? static_cast<DWORD>(bytes) : 0;
    void* bits = nullptr;
    // If creation fails, m_bitmap stays null and nothing is selected, so HasBitmap reports false
    // and the destructor only deletes the DC.
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_bitmap != nullptr) m_previous = SelectObject(m_dc, m_bitmap);
}

PageBitmap::~PageBitmap() {
    // The original bitmap is selected back in before ours is deleted, because GDI cannot delete a
    // bitmap that is still selected into a DC.
    if (m_previous != nullptr) SelectObject(m_dc, m_previous);
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    if (m_dc != nullptr) DeleteDC(m_dc);
}

RECT PieceSource(const Piece& piece, double zoom, int pageWidth, int pageHeight) {
    constexpr int kMargin = 2;
    // The right and bottom edges are rounded from the already rounded left and top plus the scaled
    // size.
    const int left = TruncateToInt(piece.cut.x * zoom + 0.5);
    const int top = TruncateToInt(piece.cut.y * zoom + 0.5);
    const int right = TruncateToInt(left + piece.cut.width * zoom + 0.5);
    const int bottom = TruncateToInt(top + piece.cut.height * zoom + 0.5);
    // min and max keep the rectangle ordered even for a negative width or height, and the margin
    // is clipped to the page. For example, cut x 10 and width 20 at zoom 1 give left 10 and right
    // 30, so the part spans 8 to 32.
    RECT part{std::max(0, std::min(left, right) - kMargin),
              std::max(0, std::min(top, bottom) - kMargin),
              std::min(pageWidth, std::max(left, right) + kMargin),
              std::min(pageHeight, std::max(top, bottom) + kMargin)};
    // A part that is empty after clipping becomes the 1x1 rectangle at the page's corner.
    if (part.right <= part.left || part.bottom <= part.top) return RECT{0, 0, 1, 1};
    return part;
}

void BlitPiece(HDC dc, HDC part, POINT partOrigin, const Piece& piece, double zoom) {
    SetStretchBltMode(dc, HALFTONE);
    // The source origin is the rounded cut corner minus where the part starts on the page, so it
    // indexes the part bitmap. Width and height are rounded on their own, not from the edges.
    const int srcX = TruncateToInt(piece.cut.x * zoom + 0.5) - partOrigin.x;
    const int srcY = TruncateToInt(piece.cut.y * zoom + 0.5) - partOrigin.y;
    const int srcWidth = TruncateToInt(piece.cut.width * zoom + 0.5);
    const int srcHeight = TruncateToInt(piece.cut.height * zoom + 0.5);
    const double x = piece.at.x;
    const double y = piece.at.y;
    const double w = piece.pasted.width;
    const double h = piece.pasted.height;
    if (!piece.upsideDown) {
        StretchBlt(dc, TruncateToInt(x * zoom + 0.5), TruncateToInt(y * zoom + 0.5),
                   TruncateToInt(w * zoom + 0.5), TruncateToInt(h * zoom + 0.5), part, srcX, srcY,
                   srcWidth, srcHeight, SRCCOPY);
        return;
    }
    // A half turn: the source's upper-left corner lands on the lower-right.
    const POINT corners[3] = {
        {TruncateToInt((x + w) * zoom - 0.5), TruncateToInt((y + h) * zoom - 0.5)},
        {TruncateToInt(x * zoom - 0.5), TruncateToInt((y + h) * zoom - 0.5)},
        {TruncateToInt((x + w) * zoom - 0.5), TruncateToInt(y * zoom - 0.5)},
    };
    // PlgBlt maps the source's upper-left, upper-right and lower-left corners onto the three
    // points given, so passing lower-right, lower-left and upper-right turns the piece by 180
    // degrees. The -0.5 lands on the last pixel inside the rectangle: x 0, w 10 at zoom 1 gives 9.
    PlgBlt(dc, corners, part, srcX, srcY, srcWidth, srcHeight, nullptr, 0, 0);
}

}  // namespace piececore
