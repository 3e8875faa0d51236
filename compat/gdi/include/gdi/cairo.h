// The cairo side of a device context, for the system's own drawing code.
// CairoOf holds the device context's lock for as long as the access lives;
// its context is set up with the clip and the viewport origin of the device
// context, and whatever the caller changes in it is undone at the end.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>

#include "gdi/export.h"
#include "gdi/types.h"

namespace gdi {

// Owners of cairo objects.
struct CairoRelease {
    void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
    void operator()(cairo_pattern_t* pattern) const noexcept { cairo_pattern_destroy(pattern); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoRelease>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoRelease>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoRelease>;

class GDICOMPAT_API CairoAccess {
public:
    CairoAccess() noexcept;
    CairoAccess(CairoAccess&& other) noexcept;
    CairoAccess& operator=(CairoAccess&& other) noexcept;
    ~CairoAccess();

    // Null when the device context was not valid.
    cairo_t* get() const noexcept;
    explicit operator bool() const noexcept { return get() != nullptr; }

    // Made by CairoOf only; State is private to the layer.
    struct State;
    explicit CairoAccess(std::unique_ptr<State> state) noexcept;

private:
    std::unique_ptr<State> m_state;
};

// While the access lives, the same thread may call the layer's functions on
// the device context, except selecting a bitmap or deleting it.
GDICOMPAT_API CairoAccess CairoOf(HDC dc) noexcept;

// The file that holds an image surface's pixels, for a bitmap of this layer
// over a file or over shared memory (bitmaps of a megabyte and more): a
// descriptor the surface keeps open while it lives, and where the surface's
// data (its top row) lies in the file. fd is -1 for any other surface.
struct PixelFile {
    int fd = -1;
    std::size_t dataOffset = 0;
};
GDICOMPAT_API PixelFile PixelFileOf(cairo_surface_t* surface) noexcept;

// Sets the resolution (LOGPIXELSX, LOGPIXELSY) that the device context reports.
GDICOMPAT_API bool SetDcResolution(HDC dc, int dpiX, int dpiY) noexcept;

// A device context of width x height pixels at the display's resolution
// that draws onto cr (a window's paint): what is drawn is laid over cr, in
// cr's user space and clip, when the device context is deleted (DeleteDC);
// pixels left untouched leave cr as it was. It can be the reference of
// memory device contexts and the target of block transfers. Null for a
// null cr or a size out of range.
GDICOMPAT_API HDC CreateCairoTargetDc(cairo_t* cr, int width, int height) noexcept;

}  // namespace gdi
