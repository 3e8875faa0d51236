// CDrawObj: drawing the selection, hit tests and handle cursors.
#include <algorithm>
#include <array>

#include "document/drawobj.h"
#include "document/geometry.h"
#include "gdiplus/graphics.h"

namespace {

// Rectangle dimensions that cannot be drawn are made just drawable.
constexpr double kThinnest = 0.0001;

// Narrows to REAL; callers pass rectangles already in the drawing frame.
Gdiplus::RectF RectFOf(const DBLRECT& r) {
    return {static_cast<Gdiplus::REAL>(r.x), static_cast<Gdiplus::REAL>(r.y),
            static_cast<Gdiplus::REAL>(r.width), static_cast<Gdiplus::REAL>(r.height)};
}

using Quad = std::array<POINT_2D, 4>;

// Whether two convex quadrilaterals overlap (more than touch), by the
// separating axes of their edges.
bool Overlap(const Quad& a, const Quad& b) {
    // Each edge's normal serves as an axis, and the shapes are apart when their projections on any
    // axis do not overlap. Because the test uses <=, projections that only meet count as apart:
    // squares spanning x 0 to 1 and x 1 to 2 give false.
    for (const Quad* shape : {&a, &b}) {
        for (std::size_t i = 0; i < shape->size(); ++i) {
            const POINT_2D& p = (*shape)[i];
            const POINT_2D& q = (*shape)[(i + 1) % shape->size()];
            const POINT_2D axis{q.y - p.y, p.x - q.x};
            const auto project = [&axis](const Quad& s, double& low, double& high) {
                low = high = s[0].x * axis.x + s[0].y * axis.y;
                for (const POINT_2D& v : s) {
                    const double d = v.x * axis.x + v.y * axis.y;
                    low = std::min(low, d);
                    high = std::max(high, d);
                }
            };
            double aLow = 0, aHigh = 0, bLow = 0, bHigh = 0;
            project(a, aLow, aHigh);
            project(b, bLow, bHigh);
            if (aHigh <= bLow || bHigh <= aLow) return false;
        }
    }
    return true;
}

}  // namespace

// Zero sides become kThinnest so the rectangle can still be drawn; GetBoundRect already leaves no
// negative side.
Gdiplus::RectF CDrawObj::DrawableRect() const {
    DBLRECT r = GetBoundRect();
    if (r.width == 0) r.width = kThinnest;
    if (r.height == 0) r.height = kThinnest;
    return RectFOf(r);
}

// OnZoomChanged runs only when the zoom differs from the last one noted.
void CDrawObj::NoteZoom(double zoom) {
    if (zoom == m_dZoom) return;
    m_dZoom = zoom;
    OnZoomChanged();
}

void CDrawObj::DrawContent(HDC /*dc*/, double zoom, const Gdiplus::Matrix* /*extra*/) {
    NoteZoom(zoom);
}

void CDrawObj::Draw(HDC dc, int state, double zoom) const {
    // Only states 1 and 2 draw the selection; other states draw nothing. Handles go through the
    // object's matrix and the zoom, so they turn with the object.
    if (state != 1 && state != 2) return;
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Matrix world;
    ScaleTransform(&world, zoom, nullptr);
    graphics.SetTransform(&world);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    // Bicubic interpolation is used only when the angle is not a multiple of 90.
    graphics.SetInterpolationMode(GetAngle() % 90 != 0
                                      ? Gdiplus::InterpolationModeHighQualityBicubic
                                      : Gdiplus::InterpolationModeDefault);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    // Handles and frame keep their size in device pixels at every zoom.
    Gdiplus::Pen pen(m_selectionPen);
    pen.SetWidth(static_cast<Gdiplus::REAL>(1 / zoom));
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        // Dividing by zoom cancels the zoom scale: at zoom 2, a handle 8 wide is built 4 units
        // wide and drawn 8 pixels wide.
        const Gdiplus::RectF square =
            RectFOf(HandleSquare(handle, m_nHandleWidth / zoom, m_nHandleHeight / zoom));
        graphics.FillRectangle(&m_selectionBrush, square);
        graphics.DrawRectangle(&pen, square);
    }
    pen.SetWidth(static_cast<Gdiplus::REAL>(2 / zoom));
    graphics.DrawRectangle(&pen, DrawableRect());
}

DBLRECT CDrawObj::HandleSquare(int handle, double width, double height) const {
    // The square is centred on the untransformed handle, in the object's own frame.
    const POINT_2D centre = GetHandlePos(handle, FALSE);
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

bool CDrawObj::ContainsInFrame(const DBLRECT& rect, POINT_2D point) const {
    // The left and top edges count as inside, the right and bottom edges do not; a matrix that
    // cannot be inverted means no hit.
    if (!InverseTransformPoint(m_matrix, point)) return false;
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
           point.y < rect.y + rect.height;
}

int CDrawObj::HitTest(POINT_2D point, BOOL withHandles) const {
    // Handles are tried in order from 1 to 8, with sizes in page units, before the body. The
    // result is the handle number, kBodyHandle for the body, or -1 for no hit.
    for (int handle = 1; withHandles && handle <= GetHandleCount(); ++handle) {
        if (ContainsInFrame(HandleSquare(handle, m_nHandleWidth, m_nHandleHeight), point)) {
            return handle;
        }
    }
    return ContainsInFrame(GetBoundRect(), point) ? kBodyHandle : -1;
}

int CDrawObj::HitTestInView(POINT_2D point, const IDrawObjView& view, BOOL withHandles) const {
    // Whole client pixels either side of a handle's centre.
    const int halfWidth = m_nHandleWidth / 2;
    const int halfHeight = m_nHandleHeight / 2;
    for (int handle = 1; withHandles && handle <= GetHandleCount(); ++handle) {
        // Each handle square is laid out in client pixels around the handle's client position,
        // then turned back into page units, so handles keep their on-screen size at any zoom. The
        // halves are whole pixels: a width of 7 starts 3 pixels left of the centre.
        const POINT_2D client = view.PageToClientPoint(GetHandlePos(handle, FALSE));
        DBLRECT square{client.x - halfWidth, client.y - halfHeight,
                       static_cast<double>(m_nHandleWidth), static_cast<double>(m_nHandleHeight)};
        view.ClientToPageRectF(square);
        if (ContainsInFrame(square, point)) return handle;
    }
    return ContainsInFrame(GetBoundRect(), point) ? kBodyHandle : -1;
}

BOOL CDrawObj::IntersectsRect(const RECT& rect) const {
    // Zero sides are widened to 1 so that a line can still be hit. The object's corners are
    // transformed onto the page, and rect is normalised, so its edges may come in either order.
    DBLRECT b = GetBoundRect();
    if (b.width == 0) b.width = 1;
    if (b.height == 0) b.height = 1;
    Quad body{POINT_2D{b.x, b.y}, POINT_2D{b.x + b.width, b.y},
              POINT_2D{b.x + b.width, b.y + b.height}, POINT_2D{b.x, b.y + b.height}};
    for (POINT_2D& corner : body) corner = TransformPoint(m_matrix, corner);
    const double left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const double top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    const Quad area{POINT_2D{left, top}, POINT_2D{right, top}, POINT_2D{right, bottom},
                    POINT_2D{left, bottom}};
    return Overlap(body, area) ? TRUE : FALSE;
}

StandardCursor CDrawObj::GetHandleCursor(int handle) const {
    if (handle == kBodyHandle) return StandardCursor::SizeAll;
    if (handle < 1 || handle > kHandleCount) return StandardCursor::Arrow;
    // The resize cursors in turn as the object turns by 45 degrees; handle 4
    // starts at the first, each handle before it one further.
    constexpr StandardCursor kTurn[] = {StandardCursor::SizeWE, StandardCursor::SizeNWSE,
                                        StandardCursor::SizeNS, StandardCursor::SizeNESW};
    // At angle 0 the sector is 0: handle 4 gets SizeWE, handle 1 SizeNWSE, handle 2 SizeNS, handle
    // 3 SizeNESW, and handles 5 to 8 repeat them. At 45 degrees, (45 + 22) / 45 gives sector 1, so
    // handle 4 gets SizeNWSE. Angles 180 degrees apart share a sector.
    const int sector = ((GetAngle() % 180 + 22) / 45) % 4;
    return kTurn[(handle % 4 + sector) % 4];
}
