/*
 * Maps window client points to the scrollable canvas and to page coordinates for the area views,
 * and tracks the rectangle the mouse marks. CAreaGeometry holds the page size, client size, zoom
 * and DPI. UpdateScrollLayout must run after any of these change, so that the centring, the scroll
 * position and both bars match the canvas. CAreaMarking keeps each drag twice: as canvas points
 * for drawing and as page points for reading. It converts through the CAreaGeometry passed to each
 * call and moves from Press through Drag and Release to TakeFinished.
 */
#include "views/areageometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace views {

namespace {

constexpr std::array<int, 8> kZoomSteps{25, 50, 75, 100, 125, 150, 175, 200};

int Round(double value) noexcept {
    return static_cast<int>(std::lround(value));
}

// One direction of the layout: the centring offset and the bar.
void LayOut(double canvas, int client, bool centre, const double* anchor, int& centring,
            int& scroll, AreaScrollBar& bar) noexcept {
    // Negative when a set-up canvas is narrower than the client: a canvas of 250 in a client of
    // 400 gives -75.
    centring = centre && canvas < client ? Round((canvas - client) / 2) : 0;
    // An anchor brings that canvas point to the client's centre; otherwise the current scroll is
    // kept.
    if (anchor != nullptr) scroll = Round(*anchor - client / 2.0);
    bar.rangeMax = Round(canvas);
    bar.page = client;
    // Kept within 0 to rangeMax minus page, so it is 0 whenever the canvas fits.
    bar.position = std::clamp(scroll, 0, std::max(0, bar.rangeMax - client));
    scroll = bar.position;
}

}  // namespace

double CAreaGeometry::Margin() const noexcept {
    // The tests expect 50 at 96 dpi and 50 %, and 75 at 144 dpi and 50 %.
    return static_cast<int>(m_dpi / 96.0 * 100) * Zoom();
}

DBLSIZE CAreaGeometry::CanvasSize() const noexcept {
    const double margin = 2 * Margin();
    // 800 by 1100 at 50 % with margin 50 gives 500 by 650.
    return {m_page.width * Zoom() + margin, m_page.height * Zoom() + margin};
}

void CAreaGeometry::UpdateScrollLayout(const POINT_2D* anchor) {
    const DBLSIZE canvas = CanvasSize();
    const auto cx = static_cast<int>(m_client.cx);
    const auto cy = static_cast<int>(m_client.cy);
    int centringX = 0;
    int centringY = 0;
    int scrollX = m_scroll.x;
    int scrollY = m_scroll.y;
    LayOut(canvas.width, cx, m_setUp, anchor != nullptr ? &anchor->x : nullptr, centringX, scrollX,
           m_horizontal);
    LayOut(canvas.height, cy, m_setUp, anchor != nullptr ? &anchor->y : nullptr, centringY, scrollY,
           m_vertical);
    m_centring = {centringX, centringY};
    m_scroll = {scrollX, scrollY};
}

void CAreaGeometry::ScrollTo(bool horizontal, int position) noexcept {
    AreaScrollBar& bar = horizontal ? m_horizontal : m_vertical;
    // A bottom request of rangeMax therefore ends at rangeMax minus page.
    bar.position = std::clamp(position, 0, std::max(0, bar.rangeMax - bar.page));
    (horizontal ? m_scroll.x : m_scroll.y) = bar.position;
}

POINT_2D CAreaGeometry::ClientToCanvas(POINT client) const noexcept {
    return {static_cast<double>(client.x + m_scroll.x + m_centring.x),
            static_cast<double>(client.y + m_scroll.y + m_centring.y)};
}

POINT CAreaGeometry::ClientToPage(POINT client) const noexcept {
    // Both the margin and the result are truncated: at zoom 0.5 with margin 50, client x 150 gives
    // (150 - 50) / 0.5 = 200, and margin points give negative values.
    const int margin = static_cast<int>(Margin());
    const double zoom = Zoom();
    return {static_cast<int>((m_centring.x + m_scroll.x + client.x - margin) / zoom),
            static_cast<int>((m_centring.y + m_scroll.y + client.y - margin) / zoom)};
}

POINT_2D CAreaGeometry::ClientCentreInCanvas() const noexcept {
    return {m_scroll.x + m_centring.x + m_client.cx / 2.0,
            m_scroll.y + m_centring.y + m_client.cy / 2.0};
}

RECT CAreaGeometry::VisibleCanvas() const noexcept {
    const int left = m_scroll.x + m_centring.x;
    const int top = m_scroll.y + m_centring.y;
    return {left, top, left + static_cast<int>(m_client.cx), top + static_cast<int>(m_client.cy)};
}

POINT CAreaGeometry::PageOrigin() const noexcept {
    const RECT visible = VisibleCanvas();
    const int margin = static_cast<int>(Margin());
    // At 25 % with centring -75 and margin 25 this is -100.
    return {visible.left - margin, visible.top - margin};
}

MarkRect CAreaGeometry::ClampRect(MarkRect rect) const noexcept {
    const double margin = Margin();
    // A rectangle wholly inside the top-left margin becomes all zeros, which IsDrawn and Release
    // treat as nothing marked.
    if (rect.left < margin && rect.top < margin && rect.right < margin && rect.bottom < margin)
        return {};
    const double right = PageRight();
    const double bottom = PageBottom();
    rect.left = std::min(std::max(rect.left, margin), right);
    rect.top = std::min(std::max(rect.top, margin), bottom);
    rect.right = std::min(std::max(rect.right, margin), right);
    rect.bottom = std::min(std::max(rect.bottom, margin), bottom);
    return rect;
}

int CAreaGeometry::StepZoom(int slider, int current) noexcept {
    // Only the direction counts, and equal values count as upward: a slider of 200 from a zoom of
    // 50 gives 75.
    if (slider >= current) {
        const auto* next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), current);
        return next == kZoomSteps.end() ? kMaxZoom : *next;
    }
    // lower_bound stops at the first step not below current, so the one before it is the step
    // down: 250 from 300 gives 200.
    const auto* next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), current);
    return next == kZoomSteps.begin() ? kMinZoom : *(next - 1);
}

std::u16string CAreaGeometry::ZoomLabel(int percent) {
    std::u16string label;
    for (const char digit : std::to_string(percent)) label += static_cast<char16_t>(digit);
    return label + (percent <= 99 ? u"  %" : u"%");
}

void CAreaMarking::Press(const CAreaGeometry& geometry, POINT client) {
    m_dragging = true;
    const POINT page = geometry.ClientToPage(client);
    const POINT_2D canvas = geometry.ClientToCanvas(client);
    // The second corner stays zero until Drag or Release.
    m_pageRect = {page.x, page.y, 0, 0};
    m_rect = {canvas.x, canvas.y, 0, 0};
    m_marking = true;
    m_used = false;
}

bool CAreaMarking::Drag(const CAreaGeometry& geometry, POINT client) {
    if (!m_dragging) return false;
    SecondCorner(geometry, client);
    return true;
}

bool CAreaMarking::Release(const CAreaGeometry& geometry, POINT client) {
    if (!m_dragging) return false;
    m_dragging = false;
    SecondCorner(geometry, client);
    // Tested after clamping, so a drag along one line, inside the top-left margin or wholly past
    // one page edge leaves the marking open.
    if (static_cast<int>(m_rect.right - m_rect.left) == 0 ||
        static_cast<int>(m_rect.bottom - m_rect.top) == 0) {
        return false;
    }
    m_marking = false;
    m_finished = true;
    return true;
}

bool CAreaMarking::TakeFinished() noexcept {
    // Hands out each finished rectangle only once, so reads queued by several paints run a single
    // time.
    if (!m_finished) return false;
    m_finished = false;
    m_used = true;
    return true;
}

void CAreaMarking::Rezoom(int oldPercent, int newPercent) noexcept {
    // Only a taken rectangle follows the zoom, and page points need no scaling; a zero old percent
    // would divide by zero.
    if (!m_used || oldPercent == 0) return;
    const double scale = static_cast<double>(newPercent) / oldPercent;
    m_rect = {m_rect.left * scale, m_rect.top * scale, m_rect.right * scale, m_rect.bottom * scale};
}

bool CAreaMarking::IsDrawn() const noexcept {
    // Any zero coordinate means not drawn, which covers a fresh press and ClampRect's dropped
    // rectangle.
    return m_rect.left != 0 && m_rect.top != 0 && m_rect.right != 0 && m_rect.bottom != 0;
}

RECT CAreaMarking::MarkedArea(const CAreaGeometry& geometry) const noexcept {
    const DBLSIZE page = geometry.GetPageSize();
    const auto width = static_cast<LONG>(page.width);
    const auto height = static_cast<LONG>(page.height);
    // Corners are ordered so every drag direction gives the same area, then held between 0 and the
    // truncated page size.
    const auto limit = [](LONG value, LONG high) { return std::clamp<LONG>(value, 0, high); };
    return {limit(std::min(m_pageRect.left, m_pageRect.right), width),
            limit(std::min(m_pageRect.top, m_pageRect.bottom), height),
            limit(std::max(m_pageRect.left, m_pageRect.right), width),
            limit(std::max(m_pageRect.top, m_pageRect.bottom), height)};
}

void CAreaMarking::SecondCorner(const CAreaGeometry& geometry, POINT client) {
    const POINT page = geometry.ClientToPage(client);
    const POINT_2D canvas = geometry.ClientToCanvas(client);
    m_pageRect.right = page.x;
    m_pageRect.bottom = page.y;
    m_rect.right = canvas.x;
    m_rect.bottom = canvas.y;
    m_rect = geometry.ClampRect(m_rect);
}

}  // namespace views
