// Device-context creation, capabilities and drawing state.
#include <algorithm>
#include <cmath>
#include <utility>

#include "dc.h"
#include "gdi/dc.h"

using namespace gdi::detail;

HDC CreateCompatibleDC(HDC reference) {
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        int dpiX = kDefaultDpi;
        int dpiY = kDefaultDpi;
        if (reference != nullptr) {
            // The reference is read under its own lock only to copy its resolution. An invalid
            // reference fails the whole call, and FindAs has already set the last error.
            const bool found = WithDc(reference, false, [&](Dc& source) {
                dpiX = source.dpiX;
                dpiY = source.dpiY;
                return true;
            });
            if (!found) return nullptr;
        }
        return static_cast<HDC>(
            Register(std::make_shared<Dc>(std::make_unique<MemoryBackend>(), dpiX, dpiY)));
    });
}

BOOL DeleteDC(HDC handle) {
    return WithDc(handle, FALSE, [&](Dc& dc) -> BOOL {
        // Refused while CairoAccess objects are alive on this context, since they still use its
        // surface.
        if (dc.accessDepth > 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
        // The handle is unregistered first so that new lookups fail at once. The deleted flag then
        // fails callers that found the Dc earlier and are waiting on its lock.
        Unregister(handle);
        dc.deleted = true;
        // The selected bitmap is free again for other device contexts.
        dc.DropContext();
        // Dropping the context before the backend keeps the cairo context from outliving its
        // surface. Destroying a MemoryBackend unclaims its bitmap.
        dc.backend.reset();
        return TRUE;
    });
}

int GetDeviceCaps(HDC handle, int index) {
    return WithDc(handle, 0, [&](Dc& dc) {
        const PageGeometry page = dc.backend->Geometry();
        switch (index) {
            case LOGPIXELSX:
                return dc.dpiX;
            case LOGPIXELSY:
                return dc.dpiY;
            case HORZRES:
                return page.width;
            case VERTRES:
                return page.height;
            case PHYSICALWIDTH:
                return page.physicalWidth;
            case PHYSICALHEIGHT:
                return page.physicalHeight;
            case PHYSICALOFFSETX:
                return page.offsetX;
            case PHYSICALOFFSETY:
                return page.offsetY;
            case BITSPIXEL:
                // Every surface is RGB24 in 32-bit pixels. Unknown indices give 0, which is also
                // the failure value.
                return 32;
            default:
                return 0;
        }
    });
}

int SaveDC(HDC handle) {
    return WithDc(handle, 0, [](Dc& dc) {
        dc.saved.push_back(dc.state);
        // The count after the push is the new level: the first SaveDC gives 1.
        return static_cast<int>(dc.saved.size());
    });
}

BOOL RestoreDC(HDC handle, int savedLevel) {
    return WithDc(handle, FALSE, [&](Dc& dc) -> BOOL {
        const int count = static_cast<int>(dc.saved.size());
        // A negative level counts back from the newest save. With 3 saved, -1 gives 3 and -3 gives
        // 1, while -4 gives 0 and fails.
        const int level = savedLevel < 0 ? count + 1 + savedLevel : savedLevel;
        if (level < 1 || level > count) return Fail(ERROR_INVALID_PARAMETER, FALSE);
        dc.state = std::move(dc.saved[level - 1]);
        // The restored level and every newer one are dropped, so the same level cannot be restored
        // twice.
        dc.saved.resize(level - 1);
        return TRUE;
    });
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT* previous) {
    return WithDc(handle, FALSE, [&](Dc& dc) {
        if (previous != nullptr) *previous = dc.state.viewportOrg;
        dc.state.viewportOrg = {x, y};
        return TRUE;
    });
}

BOOL GetViewportOrgEx(HDC handle, POINT* origin) {
    if (origin == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    return WithDc(handle, FALSE, [&](Dc& dc) {
        *origin = dc.state.viewportOrg;
        return TRUE;
    });
}

namespace {

// The device pixels covered by a logical rectangle: the bounds of its
// transformed corners.
RECT DeviceBounds(const Dc& dc, int left, int top, int right, int bottom) {
    // All four corners are transformed because a world transform may rotate or shear. With
    // MM_LOWMETRIC the y flip also swaps top and bottom, and min/max puts them back in order.
    const cairo_matrix_t toDevice = dc.LogicalToDevice();
    double x0 = left;
    double y0 = top;
    double x1 = right;
    double y1 = bottom;
    double x2 = left;
    double y2 = bottom;
    double x3 = right;
    double y3 = top;
    cairo_matrix_transform_point(&toDevice, &x0, &y0);
    cairo_matrix_transform_point(&toDevice, &x1, &y1);
    cairo_matrix_transform_point(&toDevice, &x2, &y2);
    cairo_matrix_transform_point(&toDevice, &x3, &y3);
    const auto edge = [](double value) {
        // Values are clamped before rounding so the conversion to int stays in range for extreme
        // transforms.
        return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
    };
    return {edge(std::min({x0, x1, x2, x3})), edge(std::min({y0, y1, y2, y3})),
            edge(std::max({x0, x1, x2, x3})), edge(std::max({y0, y1, y2, y3}))};
}

// Makes clip the clip of dc, an empty one as (0, 0, 0, 0); its kind.
int SetClip(Dc& dc, RECT clip) {
    const bool empty = clip.right <= clip.left || clip.bottom <= clip.top;
    // Every empty rectangle is stored as (0, 0, 0, 0), so later intersections stay empty.
    if (empty) clip = {0, 0, 0, 0};
    dc.state.clip = clip;
    return empty ? NULLREGION : SIMPLEREGION;
}

}  // namespace

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    return WithDc(handle, RGN_ERROR, [&](Dc& dc) {
        RECT clip = DeviceBounds(dc, left, top, right, bottom);
        if (dc.state.clip) {
            const RECT& old = *dc.state.clip;
            // If the rectangles do not overlap, the result has right < left or bottom < top. Old
            // (0, 0, 100, 100) with new (150, 0, 200, 50) gives left 150 and right 100, which
            // SetClip turns into NULLREGION.
            clip = {std::max(clip.left, old.left), std::max(clip.top, old.top),
                    std::min(clip.right, old.right), std::min(clip.bottom, old.bottom)};
        }
        return SetClip(dc, clip);
    });
}

int SelectClipRgn(HDC handle, HRGN region) {
    return WithDc(handle, RGN_ERROR, [&](Dc& dc) {
        if (region == nullptr) {
            // A null region removes the clip, so drawing reaches the whole surface.
            dc.state.clip.reset();
            return SIMPLEREGION;
        }
        const std::shared_ptr<Region> found = FindAs<Region>(region);
        // The region's rectangle is used as device pixels as it is, without LogicalToDevice. An
        // invalid handle gives RGN_ERROR, with the last error set by FindAs.
        return found ? SetClip(dc, found->Rect()) : RGN_ERROR;
    });
}

int SetStretchBltMode(HDC handle, int mode) {
    // The mode is checked before the handle is looked up. Failure returns 0, which no valid mode
    // equals.
    if (mode < BLACKONWHITE || mode > HALFTONE) return Fail(ERROR_INVALID_PARAMETER, 0);
    // Returns the previous mode.
    return WithDc(handle, 0, [&](Dc& dc) { return std::exchange(dc.state.stretchMode, mode); });
}

int GetStretchBltMode(HDC handle) {
    return WithDc(handle, 0, [](Dc& dc) { return dc.state.stretchMode; });
}
