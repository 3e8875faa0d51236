/*
 * Implements the graphics' settings and drawing calls on cairo. The shared state holds the device
 * context or image, the resolutions, the world transform, the page unit and scale, the clip quads
 * and the quality modes. Setters only validate a value and store it in that state. Each drawing
 * call opens a canvas from the state and returns InvalidParameter when that fails. It then sets a
 * source, through SetColorSource, SetBrushSource or SetPen, and fills or strokes with the
 * coordinates passed to cairo as given. A constructor that fails leaves InvalidParameter in the
 * state, where GetLastStatus reads it.
 */
#include <cmath>

#include "gdi/dc.h"
#include "graphics_state.h"

namespace Gdiplus {

namespace {

// Takes an int so that either a LineCap or a DashCap can be passed; their shared values 0, 2 and 3
// mean flat, round and triangle in both, square exists only as a LineCap, and any unknown value
// draws butt.
cairo_line_cap_t CairoCap(int cap) {
    switch (cap) {
        case LineCapSquare:
            return CAIRO_LINE_CAP_SQUARE;
        // A triangle cap reaches as far as a round one.
        case LineCapRound:
        case LineCapTriangle:
            return CAIRO_LINE_CAP_ROUND;
        default:
            return CAIRO_LINE_CAP_BUTT;
    }
}

// The pen's width in world units: never thinner than one device pixel.
double StrokeWidth(cairo_t* cr, const Pen& pen) {
    // Measures one user unit along x in device space. With a scale of 0.5, perUnit is 0.5, so a
    // width-1 pen would be half a pixel and is widened to 2 units, one device pixel.
    double ux = 1;
    double uy = 0;
    cairo_user_to_device_distance(cr, &ux, &uy);
    const double perUnit = std::hypot(ux, uy);
    const double width = pen.GetWidth();
    // When a unit measures zero in device space the pen's own width is kept, which also avoids
    // dividing by zero.
    return perUnit > 0 && width * perUnit < 1 ? 1 / perUnit : width;
}

bool SetPen(cairo_t* cr, const Pen* pen) {
    if (!pen) return false;
    Color color;
    pen->GetColor(&color);
    SetColorSource(cr, color);
    const double width = StrokeWidth(cr, *pen);
    cairo_set_line_width(cr, width);
    const std::vector<REAL> lengths = pen->DashLengths();
    std::vector<double> dashes;
    dashes.reserve(lengths.size());
    // Dash lengths are multiplied by the width actually stroked, so widening a thin pen also
    // lengthens its dashes.
    for (REAL length : lengths) dashes.push_back(length * width);
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
    // cairo has one cap for all ends of a stroke, so a solid pen uses its start cap and a dashed
    // pen its dash cap.
    cairo_set_line_cap(cr, CairoCap(dashes.empty() ? static_cast<int>(pen->GetStartCap())
                                                   : static_cast<int>(pen->GetDashCap())));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    return true;
}

}  // namespace

Graphics::Graphics(HDC dc) : m_state(std::make_unique<State>()) {
    m_state->dc = dc;
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // Both resolutions come from the device; a zero or negative value marks the graphics invalid
    // and is not stored.
    if (dpiX <= 0 || dpiY <= 0) {
        m_state->status = InvalidParameter;
        return;
    }
    m_state->dpiX = static_cast<REAL>(dpiX);
    m_state->dpiY = static_cast<REAL>(dpiY);
}

Graphics::Graphics(Image* image) : m_state(std::make_unique<State>()) {
    m_state->image = image;
    // An image graphics sets no resolutions here; a null image or one without a surface marks it
    // invalid.
    if (!image || !image->Surface()) m_state->status = InvalidParameter;
}

Graphics::~Graphics() = default;

Status Graphics::GetLastStatus() const noexcept {
    return m_state->status;
}
REAL Graphics::GetDpiX() const noexcept {
    return m_state->dpiX;
}
REAL Graphics::GetDpiY() const noexcept {
    return m_state->dpiY;
}

Status Graphics::SetTransform(const Matrix* matrix) noexcept {
    // Only invertible matrices are stored. Translate and Rotate keep the transform invertible, and
    // scaling goes through MultiplyTransform, which refuses a singular step.
    if (!matrix || !matrix->IsInvertible()) return InvalidParameter;
    m_state->world = *matrix;
    return Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const noexcept {
    if (!matrix) return InvalidParameter;
    *matrix = m_state->world;
    return Ok;
}

Status Graphics::ResetTransform() noexcept {
    return m_state->world.Reset();
}

Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order) noexcept {
    if (!matrix || !matrix->IsInvertible()) return InvalidParameter;
    return m_state->world.Multiply(matrix, order);
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) noexcept {
    return m_state->world.Translate(dx, dy, order);
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) noexcept {
    // A zero factor gives a singular step, which MultiplyTransform refuses with InvalidParameter.
    const Matrix step(sx, 0, 0, sy, 0, 0);
    return MultiplyTransform(&step, order);
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) noexcept {
    return m_state->world.Rotate(angle, order);
}

Status Graphics::SetPageUnit(Unit unit) noexcept {
    // World and values past millimetre are refused; display and pixel are accepted.
    if (unit <= UnitWorld || unit > UnitMillimeter) return InvalidParameter;
    m_state->pageUnit = unit;
    return Ok;
}
Unit Graphics::GetPageUnit() const noexcept {
    return m_state->pageUnit;
}

Status Graphics::SetPageScale(REAL scale) noexcept {
    if (!(scale > 0) || !std::isfinite(scale)) return InvalidParameter;
    m_state->pageScale = scale;
    return Ok;
}
REAL Graphics::GetPageScale() const noexcept {
    return m_state->pageScale;
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode) {
    if (mode != CombineModeReplace && mode != CombineModeIntersect) return InvalidParameter;
    // The corners are taken to device space now, so later transform changes do not move this clip;
    // under a rotated transform the quad is turned rather than axis-aligned.
    std::array<PointF, 4> quad{PointF{rect.X, rect.Y}, PointF{rect.GetRight(), rect.Y},
                               PointF{rect.GetRight(), rect.GetBottom()},
                               PointF{rect.X, rect.GetBottom()}};
    m_state->ToDevice().TransformPoints(quad.data(), 4);
    if (mode == CombineModeReplace) m_state->clip.clear();
    m_state->clip.push_back(quad);
    return Ok;
}

Status Graphics::IntersectClip(const RectF& rect) {
    return SetClip(rect, CombineModeIntersect);
}

Status Graphics::ResetClip() noexcept {
    m_state->clip.clear();
    return Ok;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) noexcept {
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return InvalidParameter;
    m_state->smoothing = mode;
    return Ok;
}
SmoothingMode Graphics::GetSmoothingMode() const noexcept {
    return m_state->smoothing;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) noexcept {
    if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return InvalidParameter;
    m_state->pixelOffset = mode;
    return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) noexcept {
    if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) {
        return InvalidParameter;
    }
    m_state->interpolation = mode;
    return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) noexcept {
    if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit) {
        return InvalidParameter;
    }
    m_state->textHint = hint;
    return Ok;
}

Status Graphics::Clear(const Color& color) {
    const Canvas canvas = m_state->Open();
    if (!canvas) return InvalidParameter;
    SetColorSource(canvas.cr, color);
    // The source operator replaces the pixels, alpha included, instead of blending over them, so a
    // transparent colour clears to transparency.
    cairo_set_operator(canvas.cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(canvas.cr);
    return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect) {
    const Canvas canvas = m_state->Open();
    if (!canvas || !SetBrushSource(canvas.cr, brush)) return InvalidParameter;
    cairo_rectangle(canvas.cr, rect.X, rect.Y, rect.Width, rect.Height);
    cairo_fill(canvas.cr);
    return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return FillRectangle(brush, RectF(x, y, width, height));
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect) {
    const Canvas canvas = m_state->Open();
    // SetPen returns false for a null pen, so a null pen gives InvalidParameter and nothing is
    // drawn.
    if (!canvas || !SetPen(canvas.cr, pen)) return InvalidParameter;
    cairo_rectangle(canvas.cr, rect.X, rect.Y, rect.Width, rect.Height);
    cairo_stroke(canvas.cr);
    return Ok;
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return DrawRectangle(pen, RectF(x, y, width, height));
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    const Canvas canvas = m_state->Open();
    if (!canvas || !SetPen(canvas.cr, pen)) return InvalidParameter;
    cairo_move_to(canvas.cr, x1, y1);
    cairo_line_to(canvas.cr, x2, y2);
    cairo_stroke(canvas.cr);
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, const PointF& from, const PointF& to) {
    return DrawLine(pen, from.X, from.Y, to.X, to.Y);
}

Status Graphics::DrawImage(Image* image, const RectF& rect) {
    if (!image || !image->Surface()) return InvalidParameter;
    const Canvas canvas = m_state->Open();
    if (!canvas) return InvalidParameter;
    if (rect.Width == 0 || rect.Height == 0) return Ok;  // nothing to cover; no singular scale
    cairo_t* cr = canvas.cr;
    // The path is built before the translate and scale, so it stays in the caller's units while
    // image pixels are mapped onto it: a 200 × 100 image in a 50 × 50 rectangle is scaled by 0.25
    // and 0.5.
    cairo_rectangle(cr, rect.X, rect.Y, rect.Width, rect.Height);
    cairo_translate(cr, rect.X, rect.Y);
    cairo_scale(cr, rect.Width / static_cast<double>(image->GetWidth()),
                rect.Height / static_cast<double>(image->GetHeight()));
    cairo_set_source_surface(cr, image->Surface(), 0, 0);
    // Pixels are padded at the edges; a metafile's picture is drawn as it is.
    if (cairo_surface_get_type(image->Surface()) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    }
    const InterpolationMode mode = m_state->interpolation;
    const bool nearest =
        mode == InterpolationModeNearestNeighbor || mode == InterpolationModeLowQuality;
    cairo_pattern_set_filter(cairo_get_source(cr),
                             nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Filling the path paints the scaled surface only inside the target rectangle.
    cairo_fill(cr);
    return Ok;
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
    return DrawImage(image, RectF(x, y, width, height));
}

// Draws at the image's own pixel size, counted in the current world units.
Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
    if (!image) return InvalidParameter;
    return DrawImage(image, RectF(x, y, static_cast<REAL>(image->GetWidth()),
                                  static_cast<REAL>(image->GetHeight())));
}

}  // namespace Gdiplus
