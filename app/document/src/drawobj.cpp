/*
 * Implements the geometry, record and pen/fill state shared by the drawing objects. An object
 * keeps an unrotated rectangle (m_dX, m_dY, m_dWidth, m_dHeight) and a six-element affine matrix
 * that maps it onto the page; rotation lives only in that matrix and is rebuilt about the
 * rectangle's centre when the rectangle changes with the rebuild flag set. Resizing first works
 * out a new rectangle in the object's own frame, then shifts it so the handle opposite the dragged
 * one stays where it was on the page. GetAttribute and SetAttribute copy this state to and from a
 * malloc'ed GRAPHICSOBJECTATTRIBUTE record.
 */
#include "document/drawobj.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "document/geometry.h"
#include "drawcolor.h"
#include "piececore/units.h"

namespace {

// The largest and smallest width or height of a mark, in display pixels.
// Taken on first use, once the application has told the platform the
// display's resolution.
struct SizeLimits {
    double largest;
    double smallest;
};
// The function-local static is built on the first call and shared afterwards, so later changes to
// the display resolution do not change the limits.
const SizeLimits& Limits() {
    static const SizeLimits limits{MMTOPIXEL96(500.0, true), MMTOPIXEL96(1.0, true)};
    return limits;
}

// A length clamped by its sign (0 counts as positive).
double ClampLength(double value) {
    // Each sign is clamped separately, so a length never reaches zero and a flipped (negative)
    // side stays flipped: 0 becomes smallest, -smallest / 2 becomes -smallest, and 2 × largest
    // becomes largest.
    const SizeLimits& l = Limits();
    if (value > l.largest) return l.largest;
    if (value >= 0 && value < l.smallest) return l.smallest;
    if (value < -l.largest) return -l.largest;
    if (value < 0 && value > -l.smallest) return -l.smallest;
    return value;
}

// The doubles are narrowed to REAL in the matrix constructor's order: the 2×2 part m[0] to m[3],
// then the translation m[4], m[5].
Gdiplus::Matrix MatrixOf(const double m[6]) {
    return {static_cast<Gdiplus::REAL>(m[0]), static_cast<Gdiplus::REAL>(m[1]),
            static_cast<Gdiplus::REAL>(m[2]), static_cast<Gdiplus::REAL>(m[3]),
            static_cast<Gdiplus::REAL>(m[4]), static_cast<Gdiplus::REAL>(m[5])};
}

}  // namespace

// The selection frame and handles use opaque blue with a half-transparent blue fill (alpha 0x80);
// the object's own pen starts opaque black and 1 unit wide, its fill opaque white.
CDrawObj::CDrawObj()
    : m_selectionPen(Gdiplus::Color(0xFF0000FF), 1.0F),
      m_selectionBrush(Gdiplus::Color(0x800000FF)),
      m_pen(Gdiplus::Color(0xFF000000), 1.0F),
      m_fillBrush(Gdiplus::Color(0xFFFFFFFF)) {}

CDrawObj::~CDrawObj() = default;

// Record.

void CDrawObj::GetAttribute(GRAPHICSOBJECTATTRIBUTE** record) const {
    // A null out-pointer is ignored. When *record is null, GetRecordSize() bytes are allocated
    // with malloc, so a derived class can ask for a larger record; the caller owns it and releases
    // it with std::free, as FreeGraphicsRecord does. If the allocation fails, *record stays null
    // and nothing is written.
    if (record == nullptr) return;
    if (*record == nullptr) {
        *record = static_cast<GRAPHICSOBJECTATTRIBUTE*>(std::malloc(GetRecordSize()));
        if (*record == nullptr) return;
    }
    GRAPHICSOBJECTATTRIBUTE& r = **record;
    r.id = m_nObjectId;
    r.auxiliary = static_cast<UINT>(m_nAuxValue);
    r.type = GetKind();
    r.region = static_cast<REGIONTYPE>(m_nRegion);
    // The record gets the normalised rectangle, so a rectangle with a negative side comes back
    // from SetAttribute with positive sides; the matrix is copied unchanged beside it.
    const DBLRECT bound = GetBoundRect();
    r.x = bound.x;
    r.y = bound.y;
    r.width = bound.width;
    r.height = bound.height;
    std::copy(std::begin(m_matrix), std::end(m_matrix), r.matrix);
    r.fillColor = GetFillColor();
    r.penColor = GetPenColor();  // the pen is always of a solid colour here
    r.penWidth = m_pen.GetWidth();
    r.lineStyle = static_cast<LINEDASHTYPE>(m_nLineStyle);
}

// The matrix is taken as stored and not rebuilt, so the record's rotation and translation are kept
// exactly. Each colour is on when its none byte is 0.
void CDrawObj::SetAttribute(const GRAPHICSOBJECTATTRIBUTE* record) {
    if (record == nullptr) return;
    m_nObjectId = record->id;
    m_nRegion = record->region;
    m_nAuxValue = static_cast<int>(record->auxiliary);
    m_dX = record->x;
    m_dY = record->y;
    m_dWidth = record->width;
    m_dHeight = record->height;
    std::copy(std::begin(record->matrix), std::end(record->matrix), m_matrix);
    m_fillBrush.SetColor(ColorOf(record->fillColor));
    m_bFillOn = record->fillColor.none == 0;
    m_pen.SetColor(ColorOf(record->penColor));
    m_bPenOn = record->penColor.none == 0;
    SetDashStyle(record->lineStyle);
    m_pen.SetWidth(static_cast<Gdiplus::REAL>(record->penWidth));
}

// The release object is told whether this object writes text, so the strings a text record carries
// are freed with it. When allocation fails, the returned pointer is empty.
GraphicsRecordPtr CDrawObj::WriteAttribute() const {
    GRAPHICSOBJECTATTRIBUTE* record = nullptr;
    GetAttribute(&record);
    return GraphicsRecordPtr(record, GraphicsRecordRelease{WritesText()});
}

void CDrawObj::InitDefaults() {
    SetDashStyle(LINEDASHTYPE_SOLID);
}

// A plain CDrawObj yields an empty pointer; a copy comes only from a class that overrides this.
std::unique_ptr<CDrawObj> CDrawObj::Clone() const {
    return nullptr;
}

// Geometry.

POINT_2D CDrawObj::GetHandlePos(int handle, BOOL transformed) const {
    // Handles run clockwise from the top-left corner: 1 top-left, 2 top middle, 3 top-right, 4
    // right middle, 5 bottom-right, 6 bottom middle, 7 bottom-left, 8 left middle; any other
    // number gives the origin. For x 10, y 20, width 40 and height 30, handle 6 is (30, 50). The
    // raw rectangle is used, so with a negative width "left" lies on the right.
    const double left = m_dX, top = m_dY, right = m_dX + m_dWidth, bottom = m_dY + m_dHeight;
    const double midX = m_dX + m_dWidth / 2, midY = m_dY + m_dHeight / 2;
    POINT_2D p{0, 0};
    switch (handle) {
        case 1:
            p = {left, top};
            break;
        case 2:
            p = {midX, top};
            break;
        case 3:
            p = {right, top};
            break;
        case 4:
            p = {right, midY};
            break;
        case 5:
            p = {right, bottom};
            break;
        case 6:
            p = {midX, bottom};
            break;
        case 7:
            p = {left, bottom};
            break;
        case 8:
            p = {left, midY};
            break;
        default:
            break;
    }
    return transformed ? TransformPoint(m_matrix, p) : p;
}

// With rebuildTransform the rotation is recomputed about the new centre; without it the matrix is
// left alone, which SetRectValues relies on.
void CDrawObj::SetRect(const DBLRECT& rect, BOOL rebuildTransform) {
    m_dX = rect.x;
    m_dY = rect.y;
    m_dWidth = rect.width;
    m_dHeight = rect.height;
    if (rebuildTransform) RecalcTransform();
}

// The object is invalidated at its old and at its new place so both areas repaint.
void CDrawObj::MoveTo(const DBLRECT& rect, IDrawObjView& view, BOOL rebuildTransform) {
    view.InvalidateObject(this);
    SetRect(rect, rebuildTransform);
    view.InvalidateObject(this);
}

// An unrotated object keeps its matrix, since RecalcTransform does nothing at angle 0; a rotated
// one gets its rotation rebuilt about the moved centre.
void CDrawObj::Offset(double dx, double dy) {
    m_dX += dx;
    m_dY += dy;
    RecalcTransform();
}

void CDrawObj::SetRectValues(const DBLRECT& rect) {
    SetRect(rect, FALSE);
}

// Flips negative sides so that width and height are not negative: x 50 with width -20 becomes x 30
// with width 20.
DBLRECT CDrawObj::GetBoundRect() const {
    DBLRECT r = GetRect();
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

DBLRECT CDrawObj::GetTransformedBoundRect() const {
    const DBLRECT b = GetBoundRect();
    // At angle 0 the bound rectangle is returned without applying the matrix.
    if (GetAngle() == 0) return b;
    // The result is the axis-aligned hull of the four corners after transformation; starting from
    // the first corner's image and visiting it again changes nothing.
    const POINT_2D corners[] = {
        {b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
    POINT_2D low = TransformPoint(m_matrix, corners[0]);
    POINT_2D high = low;
    for (const POINT_2D& corner : corners) {
        const POINT_2D p = TransformPoint(m_matrix, corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void CDrawObj::SetWidth(double width) {
    KeepHandleOneWhileSizing(&DBLRECT::width, width);
}

void CDrawObj::SetHeight(double height) {
    KeepHandleOneWhileSizing(&DBLRECT::height, height);
}

// Changes one side through a pointer to a DBLRECT member while keeping handle 1 (top-left) fixed
// on the page. A value equal to the current one returns early; that comparison uses the value
// before clamping.
void CDrawObj::KeepHandleOneWhileSizing(double DBLRECT::*length, double value) {
    DBLRECT rect = GetRect();
    if (rect.*length == value) return;
    const POINT_2D before = GetHandlePos(1, TRUE);
    rect.*length = ClampLength(value);
    // Rebuilding the rotation about the new centre moves the transformed top-left corner; the
    // difference measured next is added to the matrix translation (elements 4 and 5) to put it
    // back. When the object is unrotated, the corner does not move and the shift is zero.
    SetRect(rect, TRUE);
    const POINT_2D after = GetHandlePos(1, TRUE);
    m_matrix[4] += before.x - after.x;
    m_matrix[5] += before.y - after.y;
}

// point is in the object's untransformed frame. Moving the left or top edge keeps the opposite
// edge in place: for x 10 and width 40, dragging handle 8 to x 0 gives width 50 and x 0. A handle
// outside 1 to 8 returns the rectangle unchanged and leaves *anchor as it was.
DBLRECT CDrawObj::ComputeResizeRect(const DBLRECT& rect, int handle, POINT_2D point,
                                    int* anchor) const {
    DBLRECT r = rect;
    const auto moveLeft = [&] {
        r.width += r.x - point.x;
        r.x = point.x;
    };
    const auto moveTop = [&] {
        r.height += r.y - point.y;
        r.y = point.y;
    };
    const auto moveRight = [&] { r.width = point.x - r.x; };
    const auto moveBottom = [&] { r.height = point.y - r.y; };
    // The handle opposite each handle.
    constexpr int kOpposite[] = {0, 5, 6, 7, 8, 1, 2, 3, 4};
    switch (handle) {
        case 1:
            moveLeft();
            moveTop();
            break;
        case 2:
            moveTop();
            break;
        case 3:
            moveTop();
            moveRight();
            break;
        case 4:
            moveRight();
            break;
        case 5:
            moveRight();
            moveBottom();
            break;
        case 6:
            moveBottom();
            break;
        case 7:
            moveLeft();
            moveBottom();
            break;
        case 8:
            moveLeft();
            break;
        default:
            return r;
    }
    // Index 0 of kOpposite is never read, because other handles have already returned above.
    if (anchor != nullptr) *anchor = kOpposite[handle];
    // When a side is clamped and the dragged handle had moved the left edge (handles 1, 7, 8) or
    // the top edge (handles 1, 2, 3), that edge goes back to its old place and the clamped length
    // is measured from it. Sides may stay negative, so dragging past the opposite edge flips the
    // rectangle.
    const double width = ClampLength(r.width);
    if (width != r.width) {
        r.width = width;
        if (handle == 1 || handle == 7 || handle == 8) r.x = rect.x;
    }
    const double height = ClampLength(r.height);
    if (height != r.height) {
        r.height = height;
        if (handle == 1 || handle == 2 || handle == 3) r.y = rect.y;
    }
    return r;
}

void CDrawObj::MoveHandleTo(int handle, POINT_2D point) {
    ResizeByHandle(handle, point, nullptr);
}

void CDrawObj::MoveHandleToInView(int handle, POINT_2D point, IDrawObjView& view) {
    ResizeByHandle(handle, point, &view);
}

void CDrawObj::ResizeByHandle(int handle, POINT_2D point, IDrawObjView* view) {
    // The point is taken into the object's frame by the inverse matrix; if the matrix cannot be
    // inverted, the object is left unchanged.
    if (!InverseTransformPoint(m_matrix, point)) return;
    int anchor = 0;
    DBLRECT rect = ComputeResizeRect(GetRect(), handle, point, &anchor);
    const auto apply = [&] {
        if (view != nullptr) {
            MoveTo(rect, *view, TRUE);
        } else {
            SetRect(rect, TRUE);
        }
    };
    // The rectangle is applied twice. The first application rebuilds the rotation about the new
    // centre, which moves the anchor handle on the page; the second shifts the rectangle by that
    // movement so the anchor stays where it was. With a view, each application repaints through
    // MoveTo.
    const POINT_2D before = GetHandlePos(anchor, TRUE);
    apply();
    const POINT_2D after = GetHandlePos(anchor, TRUE);
    rect.x += before.x - after.x;
    rect.y += before.y - after.y;
    apply();
}

// Rotation.

int CDrawObj::GetAngle() const {
    // Integer degrees, read from the matrix's first column as cosine and sine.
    return GetAngleFromCosSin(m_matrix[0], m_matrix[1]);
}

// The whole matrix is replaced by a rotation about the rectangle's centre (translate to the
// origin, rotate, translate back), so any other translation it held is dropped. The centre and the
// result pass through REAL precision.
void CDrawObj::SetRotation(int degrees) {
    const Gdiplus::PointF centre{static_cast<Gdiplus::REAL>(m_dX + m_dWidth / 2),
                                 static_cast<Gdiplus::REAL>(m_dY + m_dHeight / 2)};
    Gdiplus::Matrix m;
    m.Translate(-centre.X, -centre.Y, Gdiplus::MatrixOrderAppend);
    m.Rotate(static_cast<Gdiplus::REAL>(degrees), Gdiplus::MatrixOrderAppend);
    m.Translate(centre.X, centre.Y, Gdiplus::MatrixOrderAppend);
    Gdiplus::REAL elements[6];
    m.GetElements(elements);
    std::copy(std::begin(elements), std::end(elements), m_matrix);
}

// At angle 0 the matrix is kept as it is, translation included.
void CDrawObj::RecalcTransform() {
    const int angle = GetAngle();
    if (angle != 0) SetRotation(angle);
}

void CDrawObj::SetMatrix(const double matrix[6]) {
    std::copy(matrix, matrix + 6, m_matrix);
}

void CDrawObj::GetMatrix(double matrix[6]) const {
    std::copy(std::begin(m_matrix), std::end(m_matrix), matrix);
}

void CDrawObj::ScaleTransform(Gdiplus::Matrix* matrix, double zoom,
                              const Gdiplus::Matrix* extra) const {
    // The order applied to a point is the object's matrix, then the zoom scale, then extra. A zoom
    // of exactly 1 skips the scale, and a null matrix makes this a no-op.
    if (matrix == nullptr) return;
    *matrix = MatrixOf(m_matrix);
    if (zoom != 1.0) {
        const auto scale = static_cast<Gdiplus::REAL>(zoom);
        matrix->Scale(scale, scale, Gdiplus::MatrixOrderAppend);
    }
    if (extra != nullptr) matrix->Multiply(extra, Gdiplus::MatrixOrderAppend);
}

// Pen and fill.

void CDrawObj::SetPenColor(const DRAWCOLOR& color) {
    // The pen keeps the colour's alpha even when the colour is off; the on flag comes from the
    // none byte being 0.
    m_pen.SetColor(ColorOf(color));
    m_bPenOn = color.none == 0;
}

DRAWCOLOR CDrawObj::GetPenColor() const {
    Gdiplus::Color color;
    m_pen.GetColor(&color);
    // The none byte is rebuilt from the on flag, so any non-zero none byte that was set comes back
    // as 1.
    return DrawColorOf(color, m_bPenOn);
}

void CDrawObj::SetFillColor(const DRAWCOLOR& color) {
    m_fillBrush.SetColor(ColorOf(color));
    m_bFillOn = color.none == 0;
}

DRAWCOLOR CDrawObj::GetFillColor() const {
    Gdiplus::Color color;
    m_fillBrush.GetColor(&color);
    return DrawColorOf(color, m_bFillOn);
}

void CDrawObj::SetPenWidth(double width) {
    // Widths of zero or below are ignored, and the old width stays.
    if (width > 0) m_pen.SetWidth(static_cast<Gdiplus::REAL>(width));
}

void CDrawObj::SetDashStyle(int lineStyle) {
    // The style number is stored for the record. The dash pattern is set only when the lookup
    // gives a non-zero count, while the dash style and caps are always taken from the lookup.
    m_nLineStyle = lineStyle;
    LINEDASHPARAM param{};
    GetLineDashParam(lineStyle, &param);
    if (param.count > 0) m_pen.SetDashPattern(param.pattern, param.count);
    m_pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(param.dashStyle));
    m_pen.SetLineCap(static_cast<Gdiplus::LineCap>(param.lineCap),
                     static_cast<Gdiplus::LineCap>(param.lineCap),
                     static_cast<Gdiplus::DashCap>(param.dashCap));
}

// Selection and editing.

void CDrawObj::SetSelected(BOOL selected) noexcept {
    // Deselecting also ends editing; selecting leaves the editing flag as it is.
    m_bSelected = selected;
    if (!selected) m_bEditing = FALSE;
}

void CDrawObj::BeginEdit(IDrawObjView& /*view*/) {
    m_bEditing = TRUE;
}
