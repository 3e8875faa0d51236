/*
 * Converts a graphics' saved state into device space and opens a cairo context for drawing with
 * it. PixelsPerUnit turns a page unit into a pixel factor, and ToDevice applies the world matrix
 * first and the page scale after it. Open makes a context on the device context or, if there is
 * none, on the image surface. It then sets antialiasing, clips to every stored quad while the
 * context is still in device pixels, and only then applies ToDevice. The helpers at the end set
 * cairo's source from a colour or a solid brush.
 */
#include "graphics_state.h"

#include "gdi/dc.h"

namespace Gdiplus {

// At 96 dpi a point is 96 / 72 ≈ 1.333 px, a document unit 0.32 px and a millimetre ≈ 3.78 px.
// Pixel, world and display units fall through to 1.
REAL PixelsPerUnit(Unit unit, REAL dpi) noexcept {
    switch (unit) {
        case UnitPoint:
            return dpi / 72.0F;
        case UnitInch:
            return dpi;
        case UnitDocument:
            return dpi / 300.0F;
        case UnitMillimeter:
            return dpi / 25.4F;
        case UnitWorld:
        case UnitDisplay:
        case UnitPixel:
            break;
    }
    return 1;
}

REAL Graphics::State::PageX() const noexcept {
    return PixelsPerUnit(pageUnit, dpiX) * pageScale;
}

REAL Graphics::State::PageY() const noexcept {
    return PixelsPerUnit(pageUnit, dpiY) * pageScale;
}

Matrix Graphics::State::ToDevice() const noexcept {
    Matrix m = world;
    // Appending makes the page scale act after the world matrix. For example, UnitInch at 96 dpi
    // with pageScale 1 multiplies world results by 96.
    m.Scale(PageX(), PageY(), MatrixOrderAppend);
    return m;
}

namespace {

// Each quad is clipped in turn, and cairo_clip consumes the path, so the clip is the intersection
// of all the quads.
void ApplyClip(cairo_t* cr, const std::vector<std::array<PointF, 4>>& clip) {
    for (const auto& quad : clip) {
        cairo_move_to(cr, quad[0].X, quad[0].Y);
        for (int i = 1; i < 4; ++i) cairo_line_to(cr, quad[i].X, quad[i].Y);
        cairo_close_path(cr);
        cairo_clip(cr);
    }
}

}  // namespace

void SetColorSource(cairo_t* cr, const Color& color) {
    // Byte channels 0..255 become cairo's 0..1 range.
    cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                          color.GetA() / 255.0);
}

bool SetBrushSource(cairo_t* cr, const Brush* brush) {
    // A null brush or any brush that is not solid colour returns false and leaves the current
    // source as it was.
    if (!brush || brush->GetType() != BrushTypeSolidColor) return false;
    Color color;
    static_cast<const SolidBrush*>(brush)->GetColor(&color);
    SetColorSource(cr, color);
    return true;
}

Canvas Graphics::State::Open() const {
    Canvas canvas;
    // A device context wins over an image when both are set. access holds the context of the
    // device context, while own holds a context made on the image surface. With neither, cr stays
    // null and the canvas tests false.
    if (dc) {
        canvas.access = gdi::CairoOf(dc);
        canvas.cr = canvas.access.get();
    } else if (image && image->Surface()) {
        canvas.own.reset(cairo_create(image->Surface()));
        canvas.cr = canvas.own.get();
    }
    if (!canvas.cr) return canvas;
    const bool smooth =
        smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeHighQuality;
    cairo_set_antialias(canvas.cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // The clip goes in before the transform, so the quads are read as device pixels and are not
    // moved by the world or page matrix.
    ApplyClip(canvas.cr, clip);
    REAL e[6];
    ToDevice().GetElements(e);
    // GDI+ order m11 m12 m21 m22 dx dy is the same as cairo's xx yx xy yy x0 y0: both compute x' =
    // m11 x + m21 y + dx.
    const cairo_matrix_t m{e[0], e[1], e[2], e[3], e[4], e[5]};
    cairo_transform(canvas.cr, &m);
    return canvas;
}

}  // namespace Gdiplus
