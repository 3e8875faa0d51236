// Pasting a form-image piece: the part of page 1 of the form image that the
// cut rectangle takes, rendered into a bitmap of that part's size, then
// stretched onto the pasted rectangle of the target, or turned by 180
// degrees onto it. Shared by the form layout and the envelope image.
#pragma once

#include "vqdlib/types.h"
#include "win32/base.h"

namespace piececore {

// Truncated toward zero and held within int (values come from the package).
int TruncateToInt(double value);

// A memory device context compatible with dc holding a 32-bit bottom-up DIB
// section; without a bitmap of its own when the size is empty or cannot be
// had.
class PageBitmap {
public:
    // The most a bitmap may take; a larger one is not made.
    static constexpr double kMaxBytes = 268435456;

    PageBitmap(HDC dc, int width, int height);
    ~PageBitmap();
    PageBitmap(const PageBitmap&) = delete;
    PageBitmap& operator=(const PageBitmap&) = delete;

    HDC dc() const { return m_dc; }
    bool HasBitmap() const { return m_bitmap != nullptr; }

private:
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// A placed piece in device pixels of the target, before any zoom.
struct Piece {
    DBLRECT cut;
    DBLSIZE pasted;
    POINT_2D at;  // top-left corner of the pasted rectangle
    bool upsideDown;
};

// The part of a page of pageWidth x pageHeight pixels (at zoom) that the
// piece's cut rectangle reads, with a margin for the stretch filter; one
// pixel in the corner when the cut lies off the page.
RECT PieceSource(const Piece& piece, double zoom, int pageWidth, int pageHeight);

// Copies the piece's cut rectangle onto dc, every length scaled by zoom,
// with the HALFTONE stretch mode; part holds the page's pixels from
// partOrigin on.
void BlitPiece(HDC dc, HDC part, POINT partOrigin, const Piece& piece, double zoom);

}  // namespace piececore
