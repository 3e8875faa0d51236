/*
 * Backs images with cairo ARGB32 image surfaces. A Bitmap starts from a new blank surface, and a
 * Metafile from the picture that gdi::MetafilePicture renders from an enhanced metafile handle.
 * Image records zero size and InvalidParameter whenever the surface is null. GetPixel and SetPixel
 * work on the surface's premultiplied words directly, converting to and from straight alpha,
 * flushing before each access and marking the surface dirty after a write.
 */
#include <cstring>

#include "gdiplus/image.h"

#include <cmath>

#include "gdi/metafile.h"

namespace Gdiplus {

namespace {

gdi::SurfacePtr NewSurface(INT width, INT height, PixelFormat format) {
    // Only 32bpp ARGB of at least 1 × 1 is made; other cases give null, and the Image then reports
    // InvalidParameter.
    if (width < 1 || height < 1 || format != PixelFormat32bppARGB) return nullptr;
    gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return surface;
}

// Scales with rounding to nearest. For example, Scale(64, 128, 255) = (8192 + 127) / 255 = 32.
BYTE Scale(unsigned value, unsigned numerator, unsigned denominator) {
    return static_cast<BYTE>((value * numerator + denominator / 2) / denominator);
}

// The word of pixel (x, y), or null when the point lies outside.
std::uint32_t* Word(cairo_surface_t* surface, UINT width, UINT height, INT x, INT y) {
    if (!surface || x < 0 || y < 0 || static_cast<UINT>(x) >= width ||
        static_cast<UINT>(y) >= height) {
        return nullptr;
    }
    // The flush brings any pending cairo drawing into memory before the data is read or written.
    cairo_surface_flush(surface);
    // The row uses the surface's stride, not width × 4, and the product is taken in ptrdiff_t.
    unsigned char* row = cairo_image_surface_get_data(surface) +
                         static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface)) * y;
    return reinterpret_cast<std::uint32_t*>(row) + x;
}

}  // namespace

// A null surface forces size 0 whatever width and height were passed.
Image::Image(gdi::SurfacePtr surface, UINT width, UINT height) noexcept
    : m_surface(std::move(surface)),
      m_width(m_surface ? width : 0),
      m_height(m_surface ? height : 0),
      m_status(m_surface ? Ok : InvalidParameter) {}

Image::~Image() = default;

Metafile::Picture Metafile::Take(HENHMETAFILE metafile, BOOL deleteEmf) {
    Picture picture;
    double width = 0;
    double height = 0;
    // The picture is made before the handle may be deleted, so the image no longer needs the
    // handle.
    picture.surface = gdi::MetafilePicture(metafile, &width, &height);
    if (deleteEmf != FALSE) DeleteEnhMetaFile(metafile);
    picture.width = static_cast<UINT>(std::lround(width));
    picture.height = static_cast<UINT>(std::lround(height));
    // A picture that rounds to zero width or height is dropped, so the Image reports
    // InvalidParameter.
    if (picture.width == 0 || picture.height == 0) picture.surface.reset();
    return picture;
}

// Take runs first, so the single result can supply both the surface and the size to Image's
// constructor.
Metafile::Metafile(HENHMETAFILE metafile, BOOL deleteEmf) : Metafile(Take(metafile, deleteEmf)) {}

Metafile::Metafile(Picture picture)
    : Image(std::move(picture.surface), picture.width, picture.height) {}

Bitmap::Bitmap(INT width, INT height, PixelFormat format)
    : Image(NewSurface(width, height, format), static_cast<UINT>(width),
            static_cast<UINT>(height)) {}

// Stored colour is premultiplied and is divided back by alpha. For example, a stored (0x80, 0x80,
// 0x20, 0) reads as (0x80, 0xFF, 0x40, 0). A fully transparent pixel reads as 0.
Status Bitmap::GetPixel(INT x, INT y, Color* color) const noexcept {
    const std::uint32_t* word = Word(Surface(), GetWidth(), GetHeight(), x, y);
    // An out-of-range point or a null output gives InvalidParameter.
    if (!word || !color) return InvalidParameter;
    const Color stored(*word);
    const unsigned a = stored.GetA();
    if (a == 0) {
        *color = Color(0);
    } else {
        *color = Color(static_cast<BYTE>(a), Scale(stored.GetR(), 255, a),
                       Scale(stored.GetG(), 255, a), Scale(stored.GetB(), 255, a));
    }
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) noexcept {
    // Colour is premultiplied before storing: (0x80, 0xFF, 0x40, 0) is stored as (0x80, 0x80,
    // 0x20, 0).
    std::uint32_t* word = Word(Surface(), GetWidth(), GetHeight(), x, y);
    if (!word) return InvalidParameter;
    const unsigned a = color.GetA();
    *word = Color(static_cast<BYTE>(a), Scale(color.GetR(), a, 255), Scale(color.GetG(), a, 255),
                  Scale(color.GetB(), a, 255))
                .GetValue();
    // This tells cairo the memory changed behind its back.
    cairo_surface_mark_dirty(Surface());
    return Ok;
}

}  // namespace Gdiplus
