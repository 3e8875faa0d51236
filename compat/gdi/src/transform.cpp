// Mapping modes, graphics modes and the world transform.
#include <cmath>
#include <utility>

#include "dc.h"
#include "gdi/transform.h"

using namespace gdi::detail;

namespace {

// Compares exactly, with no tolerance, so a world transform that only nearly returns to identity
// still keeps SetGraphicsMode from going back to GM_COMPATIBLE.
bool IsIdentity(const cairo_matrix_t& m) {
    return m.xx == 1 && m.yx == 0 && m.xy == 0 && m.yy == 1 && m.x0 == 0 && m.y0 == 0;
}

bool ToMatrix(const XFORM& xform, cairo_matrix_t& matrix) {
    cairo_matrix_init(&matrix, xform.eM11, xform.eM12, xform.eM21, xform.eM22, xform.eDx,
                      xform.eDy);
    // The copy is inverted so that `matrix` stays as given; only the status is used, so a singular
    // transform such as eM11 = 2 with every other factor 0 is refused.
    cairo_matrix_t inverse = matrix;
    return std::isfinite(xform.eDx) && std::isfinite(xform.eDy) &&
           cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

// Each double is narrowed to float, the reverse of the field order in ToMatrix.
XFORM ToXform(const cairo_matrix_t& m) {
    return {static_cast<float>(m.xx), static_cast<float>(m.yx), static_cast<float>(m.xy),
            static_cast<float>(m.yy), static_cast<float>(m.x0), static_cast<float>(m.y0)};
}

}  // namespace

int SetMapMode(HDC handle, int mode) {
    // Only these two modes are accepted; the previous mode comes back through std::exchange, and 0
    // means failure.
    if (mode != MM_TEXT && mode != MM_LOWMETRIC) return Fail(ERROR_INVALID_PARAMETER, 0);
    return WithDc(handle, 0, [&](Dc& dc) { return std::exchange(dc.state.mapMode, mode); });
}

int GetMapMode(HDC handle) {
    return WithDc(handle, 0, [](Dc& dc) { return dc.state.mapMode; });
}

int SetGraphicsMode(HDC handle, int mode) {
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return Fail(ERROR_INVALID_PARAMETER, 0);
    return WithDc(handle, 0, [&](Dc& dc) {
        // Leaving advanced mode needs an identity world transform first.
        if (mode == GM_COMPATIBLE && !IsIdentity(dc.state.world)) {
            return Fail(ERROR_INVALID_PARAMETER, 0);
        }
        return std::exchange(dc.state.graphicsMode, mode);
    });
}

int GetGraphicsMode(HDC handle) {
    return WithDc(handle, 0, [](Dc& dc) { return dc.state.graphicsMode; });
}

namespace {

// Mode 0 puts the transform in place, as SetWorldTransform does.
BOOL ChangeWorld(HDC handle, const XFORM* xform, DWORD mode) {
    return WithDc(handle, FALSE, [&](Dc& dc) -> BOOL {
        if (dc.state.graphicsMode != GM_ADVANCED) return Fail(ERROR_INVALID_PARAMETER, FALSE);
        if (mode == MWT_IDENTITY) {
            cairo_matrix_init_identity(&dc.state.world);
            return TRUE;
        }
        cairo_matrix_t given;
        if (xform == nullptr || !ToMatrix(*xform, given)) {
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        }
        // For any mode other than the two multiplies, the result is `given` itself, which is how
        // SetWorldTransform's mode 0 replaces the transform.
        cairo_matrix_t result = given;
        // cairo_matrix_multiply(r, a, b) applies a first, then b.
        if (mode == MWT_LEFTMULTIPLY) cairo_matrix_multiply(&result, &given, &dc.state.world);
        if (mode == MWT_RIGHTMULTIPLY) cairo_matrix_multiply(&result, &dc.state.world, &given);
        // A refused xform returns before this line, so the world transform is left unchanged on
        // failure.
        dc.state.world = result;
        return TRUE;
    });
}

}  // namespace

BOOL SetWorldTransform(HDC handle, const XFORM* xform) {
    return ChangeWorld(handle, xform, 0);
}

BOOL ModifyWorldTransform(HDC handle, const XFORM* xform, DWORD mode) {
    // SetWorldTransform passes 0 straight to ChangeWorld without this range check.
    if (mode < MWT_IDENTITY || mode > MWT_RIGHTMULTIPLY) {
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    return ChangeWorld(handle, xform, mode);
}

BOOL GetWorldTransform(HDC handle, XFORM* xform) {
    // A null output pointer fails before the handle is looked up.
    if (xform == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    return WithDc(handle, FALSE, [&](Dc& dc) {
        *xform = ToXform(dc.state.world);
        return TRUE;
    });
}
