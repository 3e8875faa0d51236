// Pasting a form-image piece: page 1 of the form image rendered into a
// bitmap, then its cut rectangle stretched onto the pasted rectangle of the
// target, or turned by 180 degrees onto it. Shared by the form layout and
// the envelope image.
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
    PageBitmap(HDC dc, int width, int height);
    ~PageBitmap();
    PageBitmap(const PageBitmap&) = delete;
    PageBitmap& operator=(const PageBitmap&) = delete;

    HDC dc() const { return m_dc; }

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

// Copies the piece's cut rectangle of page onto dc, every length scaled by
// zoom, with the HALFTONE stretch mode.
void BlitPiece(HDC dc, HDC page, const Piece& piece, double zoom);

}  // namespace piececore
