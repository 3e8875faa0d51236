// Block transfers and fills. Every transfer is one affine map of a source
// rectangle onto a parallelogram of the target, drawn by cairo with the
// source operator, so copies are exact and stretches filter as asked.
#include <algorithm>
#include <cmath>

#include "dc.h"
#include "gdi/blit.h"

namespace gdi::detail {
namespace {

// Where the source rectangle's upper-left, upper-right and lower-left
// corners land, in the target's logical coordinates.
struct Parallelogram {
    double x0, y0, x1, y1, x2, y2;
};

// A source rectangle in the source's logical coordinates; its extents may be
// negative (mirrored).
struct SourceRect {
    int x, y, width, height;
};

bool IsFill(DWORD rop) {
    return rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS;
}

cairo_filter_t FilterOf(const Dc& dc) {
    return dc.state.stretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
}

// Runs body(dst, src) with both device contexts locked (once when they are
// the same), inside Guarded.
template <class Body>
BOOL WithTwoDcs(HDC dstHandle, HDC srcHandle, Body&& body) noexcept {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto dst = FindAs<Dc>(dstHandle);
        const auto src = dst ? FindAs<Dc>(srcHandle) : nullptr;
        if (!src) return FALSE;
        std::unique_lock first(dst->mutex, std::defer_lock);
        std::unique_lock second(src->mutex, std::defer_lock);
        if (dst == src) {
            first.lock();
        } else {
            std::lock(first, second);
        }
        if (dst->deleted || src->deleted) return Fail(ERROR_INVALID_HANDLE, FALSE);
        return body(*dst, *src);
    });
}

BOOL FillArea(Dc& dc, int x, int y, int width, int height, COLORREF color) {
    DrawingScope scope(dc);
    cairo_t* cr = scope.cr();
    cairo_rectangle(cr, x, y, width, height);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? TRUE : Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
}

BOOL FillWithRop(Dc& dc, int x, int y, int width, int height, DWORD rop) {
    const COLORREF color = rop == BLACKNESS   ? RGB(0, 0, 0)
                           : rop == WHITENESS ? RGB(255, 255, 255)
                                              : dc.state.brush->Color();
    return FillArea(dc, x, y, width, height, color);
}

// The part [left, right) x [top, bottom) of a surface, as a surface of its
// own. A surface that is also the target is copied first, since cairo does
// not read and write one image at once.
SurfacePtr SourceRegion(cairo_surface_t* surface, bool isTarget, int left, int top, int width,
                        int height) {
    if (!isTarget) {
        return SurfacePtr(cairo_surface_create_for_rectangle(surface, left, top, width, height));
    }
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    CairoPtr cr(cairo_create(copy.get()));
    cairo_set_source_surface(cr.get(), surface, -left, -top);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return copy;
}

BOOL Transfer(Dc& dst, const Parallelogram& to, Dc& src, const SourceRect& from,
              cairo_filter_t filter) {
    if (from.width == 0 || from.height == 0) return TRUE;
    cairo_surface_t* surface = src.backend->Surface();
    cairo_surface_mark_dirty(surface);
    // The source rectangle in the source surface's pixels.
    const double sx = from.x + src.state.viewportOrg.x;
    const double sy = from.y + src.state.viewportOrg.y;
    cairo_matrix_t forward;  // source pixels -> target logical coordinates
    const double xx = (to.x1 - to.x0) / from.width;
    const double yx = (to.y1 - to.y0) / from.width;
    const double xy = (to.x2 - to.x0) / from.height;
    const double yy = (to.y2 - to.y0) / from.height;
    cairo_matrix_init(&forward, xx, yx, xy, yy, to.x0 - sx * xx - sy * xy,
                      to.y0 - sx * yx - sy * yy);
    // Only the part of the rectangle that lies on the source is copied.
    // Clamped before the conversion, so that far-off rectangles stay defined.
    const PageGeometry extent = src.backend->Geometry();
    const auto within = [](double value, int size) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(size)));
    };
    const int left = within(std::min(sx, sx + from.width), extent.width);
    const int top = within(std::min(sy, sy + from.height), extent.height);
    const int right = within(std::max(sx, sx + from.width), extent.width);
    const int bottom = within(std::max(sy, sy + from.height), extent.height);
    if (right <= left || bottom <= top) return TRUE;

    cairo_matrix_t regionToTarget;
    cairo_matrix_t offset;
    cairo_matrix_init_translate(&offset, left, top);
    cairo_matrix_multiply(&regionToTarget, &offset, &forward);
    cairo_matrix_t targetToRegion = regionToTarget;
    if (cairo_matrix_invert(&targetToRegion) != CAIRO_STATUS_SUCCESS) return TRUE;  // flat

    DrawingScope scope(dst);
    cairo_t* cr = scope.cr();
    const SurfacePtr region = SourceRegion(surface, surface == cairo_get_target(cr), left, top,
                                           right - left, bottom - top);
    cairo_save(cr);
    cairo_transform(cr, &regionToTarget);
    cairo_rectangle(cr, 0, 0, right - left, bottom - top);
    cairo_restore(cr);
    const PatternPtr pattern(cairo_pattern_create_for_surface(region.get()));
    cairo_pattern_set_matrix(pattern.get(), &targetToRegion);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern.get(), filter);
    cairo_set_source(cr, pattern.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? TRUE : Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
}

Parallelogram RectangleAt(int x, int y, int width, int height) {
    return {double(x), double(y), double(x) + width, double(y), double(x), double(y) + height};
}

}  // namespace
}  // namespace gdi::detail

using namespace gdi::detail;

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (!IsFill(rop)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    return WithDc(dc, FALSE,
                  [&](Dc& target) { return FillWithRop(target, x, y, width, height, rop); });
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (rect == nullptr) return Fail(ERROR_INVALID_PARAMETER, 0);
    const auto fill =
        Guarded<std::shared_ptr<Brush>>(nullptr, [&] { return FindAs<Brush>(brush); });
    if (!fill) return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;  // nothing to fill
    return WithDc(dc, FALSE, [&](Dc& target) {
        return FillArea(target, rect->left, rect->top, rect->right - rect->left,
                        rect->bottom - rect->top, fill->Color());
    });
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (IsFill(rop)) return PatBlt(dst, x, y, width, height, rop);
    if (rop != SRCCOPY) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    return WithTwoDcs(dst, src, [&](Dc& target, Dc& source) {
        return Transfer(target, RectangleAt(x, y, width, height), source,
                        {srcX, srcY, width, height}, CAIRO_FILTER_NEAREST);
    });
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    if (IsFill(rop)) return PatBlt(dst, x, y, width, height, rop);
    if (rop != SRCCOPY) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    return WithTwoDcs(dst, src, [&](Dc& target, Dc& source) {
        return Transfer(target, RectangleAt(x, y, width, height), source,
                        {srcX, srcY, srcWidth, srcHeight}, FilterOf(target));
    });
}

BOOL PlgBlt(HDC dst, const POINT* points, HDC src, int srcX, int srcY, int width, int height,
            HBITMAP mask, int, int) {
    if (points == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (mask != nullptr) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    const Parallelogram to{double(points[0].x), double(points[0].y), double(points[1].x),
                           double(points[1].y), double(points[2].x), double(points[2].y)};
    return WithTwoDcs(dst, src, [&](Dc& target, Dc& source) {
        return Transfer(target, to, source, {srcX, srcY, width, height}, FilterOf(target));
    });
}
