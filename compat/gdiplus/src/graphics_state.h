// What a graphics keeps, and the cairo context it draws through.
#pragma once

#include <array>
#include <vector>

#include "gdi/cairo.h"
#include "gdiplus/graphics.h"

namespace Gdiplus {

// A cairo context on the graphics' target, clipped, with the world and page
// transforms applied; whatever is changed in it ends with it.
struct Canvas {
    gdi::CairoAccess access;
    gdi::CairoPtr own;
    cairo_t* cr = nullptr;
    explicit operator bool() const noexcept { return cr != nullptr; }
};

struct Graphics::State {
    HDC dc = nullptr;
    Image* image = nullptr;
    Status status = Ok;
    REAL dpiX = 96;
    REAL dpiY = 96;
    Matrix world;
    Unit pageUnit = UnitDisplay;
    REAL pageScale = 1;
    // Device-pixel quadrilaterals, all of which bound the drawing.
    std::vector<std::array<PointF, 4>> clip;
    SmoothingMode smoothing = SmoothingModeDefault;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    InterpolationMode interpolation = InterpolationModeDefault;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;

    // World then page: world units to device pixels.
    Matrix ToDevice() const noexcept;
    // Device pixels per page unit, horizontally and vertically.
    REAL PageX() const noexcept;
    REAL PageY() const noexcept;
    Canvas Open() const;
};

// Device pixels per one unit at `dpi`; 1 for UnitWorld and UnitDisplay.
REAL PixelsPerUnit(Unit unit, REAL dpi) noexcept;

// The colour or brush as the source of what cairo draws next; false for a
// brush that cannot be drawn.
void SetColorSource(cairo_t* cr, const Color& color);
bool SetBrushSource(cairo_t* cr, const Brush* brush);

}  // namespace Gdiplus
