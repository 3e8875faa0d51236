// Images: what DrawImage draws. A bitmap holds 32-bit ARGB pixels.
#pragma once

#include <cairo.h>

#include "gdi/cairo.h"
#include "gdiplus/export.h"
#include "gdiplus/types.h"

namespace Gdiplus {

using PixelFormat = INT;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;

class GDIPLUSCOMPAT_API Image {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    UINT GetWidth() const noexcept { return m_width; }
    UINT GetHeight() const noexcept { return m_height; }
    Status GetLastStatus() const noexcept { return m_status; }

    // The pixels as a cairo surface (premultiplied); null when not made.
    cairo_surface_t* Surface() const noexcept { return m_surface.get(); }

protected:
    Image(gdi::SurfacePtr surface, UINT width, UINT height) noexcept;

private:
    gdi::SurfacePtr m_surface;
    UINT m_width;
    UINT m_height;
    Status m_status;
};

class GDIPLUSCOMPAT_API Bitmap : public Image {
public:
    // A new bitmap is transparent black. Only 32bppARGB is made; a size
    // below 1 or another format gives InvalidParameter.
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);

    PixelFormat GetPixelFormat() const noexcept { return PixelFormat32bppARGB; }
    Status GetPixel(INT x, INT y, Color* color) const noexcept;
    Status SetPixel(INT x, INT y, const Color& color) noexcept;
};

// An enhanced metafile of the drawing layer as an image: its picture, drawn
// scaled to the destination as PlayEnhMetaFile draws it; its size is the
// picture's in the reference device's pixels. The recording stays alive with
// the image; with deleteEmf the handle is deleted at once.
class GDIPLUSCOMPAT_API Metafile : public Image {
public:
    explicit Metafile(HENHMETAFILE metafile, BOOL deleteEmf = FALSE);

private:
    struct Picture {
        gdi::SurfacePtr surface;
        UINT width = 0;
        UINT height = 0;
    };
    static Picture Take(HENHMETAFILE metafile, BOOL deleteEmf);
    explicit Metafile(Picture picture);
};

}  // namespace Gdiplus
