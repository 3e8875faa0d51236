// Drawing objects behind the handles.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "gdi/cairo.h"
#include "gdi/types.h"
#include "handles.h"

namespace gdi::detail {

class Brush : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Brush;
    Brush(COLORREF color, bool stock) : Object(kKind, stock), m_color(color) {}
    COLORREF Color() const { return m_color; }

private:
    const COLORREF m_color;
};

// The rectangle with its corners in order.
RECT OrderedRect(int left, int top, int right, int bottom);

// A rectangular region in device pixels, its corners in order.
class Region : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Region;
    explicit Region(const RECT& rect) : Object(kKind, false), m_rect(rect) {}
    const RECT& Rect() const { return m_rect; }

private:
    const RECT m_rect;
};

// A 32-bit bitmap over a cairo RGB24 image surface, whose memory belongs to
// the surface. The stock default bitmap has no surface.
class Bitmap : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;
    Bitmap(SurfacePtr surface, void* bits, bool stock)
        : Object(kKind, stock), m_surface(std::move(surface)), m_bits(bits) {}

    cairo_surface_t* Surface() const { return m_surface.get(); }
    void* Bits() const { return m_bits; }

    // A bitmap is claimed by the one device context it is selected into, or
    // by DeleteObject while it goes; a claimed bitmap cannot be taken again.
    bool TryClaim() { return IsStock() || !m_claimed.exchange(true); }
    void Unclaim() {
        if (!IsStock()) m_claimed.store(false);
    }

private:
    SurfacePtr m_surface;
    void* const m_bits;
    std::atomic<bool> m_claimed{false};
};

// Makes a zeroed bitmap; null (with the last error set) on failure.
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, bool bottomUp);
// The same over bytes from offset of an open regular file, mapped shared;
// a view mapped anew for `writing` has its pixels' pages mapped in one step.
std::shared_ptr<Bitmap> MakeFileBitmap(int width, int height, bool bottomUp, int fd,
                                       std::size_t offset, bool writing);

// Stock objects, registered on first use.
const std::shared_ptr<Bitmap>& DefaultBitmap();
const std::shared_ptr<Brush>& WhiteBrush();

}  // namespace gdi::detail
