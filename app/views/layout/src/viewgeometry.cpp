/*
 * Keeps one page view's zoom, scroll and centring, and converts points and rectangles between
 * client pixels, the scrolled area and page coordinates. SetDocument, SetPageSizes and
 * SetClientSize only store what they are given. UpdateScrollLayout turns that state into
 * m_centring, m_scroll and m_layout, which the conversions and scroll helpers then read, so it
 * must run after any of them changes. A client point plus centring and scroll gives an area point;
 * taking off the margin and dividing by the zoom gives a page point. SetZoom, ZoomTo and ZoomToFit
 * change the zoom and relayout.
 */
#include "views/viewgeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "document/drawobj.h"
#include "piececore/units.h"
#include "pixels.h"

using views::layout::Trunc;

namespace {

// Cap in area pixels on how far one line or page step moves in ScrollStepAnchor.
constexpr int kScrollStepLimit = 50;
// Extra client pixels around a selected object's rectangle, added on top of the one pixel every
// object gets.
constexpr int kObjectHandleReach = 10;
// Added to each side, at zoom 1, when the whole page is fitted (fitType 2).
constexpr double kFitGap = 10;
// Keeps a fitted zoom positive even when the client is no wider than its scroll bars and the ratio
// truncates to 0 or below.
constexpr int kMinFitPercent = 1;

// Display DPI over 96: 1 at 96 DPI, 1.5 at 144 DPI.
double DisplayScale() {
    return GetDisplayDpi() / 96.0;
}

// The margin around the page at a zoom factor.
double MarginAt(double zoom) {
    // The DPI-scaled 50 pixels are truncated before zooming. At 120 DPI that is trunc(62.5) = 62,
    // so zoom 2 gives 124.
    return std::trunc(DisplayScale() * 50) * zoom;
}

// std::round sends halves away from zero, so -0.5 becomes -1 and 2.5 becomes 3.
int Round(double value) {
    return static_cast<int>(std::round(value));
}

// Only exact quarter turns swap sides. Any other angle, such as 45, leaves sizes as they are.
bool QuarterTurned(int rotation) {
    return rotation == 90 || rotation == 270;
}

DBLSIZE Swapped(DBLSIZE size) {
    return {size.height, size.width};
}

DBLSIZE Scaled(DBLSIZE size, double factor) {
    return {size.width * factor, size.height * factor};
}

}  // namespace

// Only stores the values. Centring and scroll stay stale until UpdateScrollLayout runs.
void CViewGeometry::SetDocument(bool hasPages, PAPERSIZETYPE envelopeCode,
                                ORIENTATION orientation) noexcept {
    m_hasPages = hasPages;
    m_envelopeCode = envelopeCode;
    m_orientation = orientation;
}

void CViewGeometry::SetPageSizes(DBLSIZE enclosure, DBLSIZE envelope) noexcept {
    m_enclosureSize = enclosure;
    m_envelopeSize = envelope;
}

// scrollBars is the thickness ZoomToFit takes off the client before fitting.
void CViewGeometry::SetClientSize(SIZE client, SIZE scrollBars) noexcept {
    m_client = client;
    m_scrollBars = scrollBars;
}

// Mail navigation keeps its own percent; every other mode shares m_areaZoom.
int CViewGeometry::GetZoomPercent() const noexcept {
    return m_mode == EDITMODE_MAIL_NAVIGATION ? m_mailZoom : m_areaZoom;
}

double CViewGeometry::Zoom() const noexcept {
    return GetZoomPercent() / 100.0;
}

double CViewGeometry::Margin() const noexcept {
    return MarginAt(Zoom());
}

// Unzoomed size of one envelope panel. REGIONTYPE_FRONT takes the front height and any other kind
// the back height. The result is zero when the code is not an envelope sheet.
DBLSIZE CViewGeometry::PanelExtent(int kind) const {
    if (!IsEnvelopeSheetCode(m_envelopeCode)) return {0, 0};
    const piececore::EnvelopeSheet sheet = GetEnvelopeSheet(m_envelopeCode);
    const double height = kind == REGIONTYPE_FRONT ? sheet.frontHeight : sheet.backHeight;
    return {MMTOPIXEL96(sheet.panelWidth, true), MMTOPIXEL96(height, true)};
}

// Zoomed size of a page kind. It is zero when the document has no pages or the kind is not listed.
// The whole sheet shares the envelope page's size.
DBLSIZE CViewGeometry::GetPageExtent(int kind) const {
    if (!m_hasPages) return {0, 0};
    switch (kind) {
        case kShownEnclosurePage:
            return Scaled(m_enclosureSize, Zoom());
        case kShownEnvelopePage:
        case REGIONTYPE_WHOLE_SHEET:
            return Scaled(m_envelopeSize, Zoom());
        case REGIONTYPE_FRONT:
        case REGIONTYPE_BACK:
            return Scaled(PanelExtent(kind), Zoom());
        default:
            return {0, 0};
    }
}

// The page sits one margin in from the area's top-left corner.
DBLRECT CViewGeometry::GetPageRect(int kind) const {
    const DBLSIZE extent = GetPageExtent(kind);
    return {Margin(), Margin(), extent.width, extent.height};
}

// Centring is zero or negative, so a client x of 150 with centring -100 and scroll 0 becomes area
// x 50.
POINT CViewGeometry::ClientToPage(POINT client) const {
    return ClientToPagePoint(
        {client.x + m_centring.x + m_scroll.x, client.y + m_centring.y + m_scroll.y});
}

// Truncation goes toward zero, so page x -0.6 and 0.6 both give 0.
POINT CViewGeometry::ClientToPagePoint(POINT area) const {
    const POINT_2D page =
        ClientToPagePointF({static_cast<double>(area.x), static_cast<double>(area.y)});
    return {Trunc(page.x), Trunc(page.y)};
}

// Page editing takes no margin off. Elsewhere area (110, 60) with margin 50 at zoom 2 gives (30,
// 5).
POINT_2D CViewGeometry::ClientToPagePointF(POINT_2D area) const {
    const double margin = m_mode == EDITMODE_PAGE ? 0 : Margin();
    return {(area.x - margin) / Zoom(), (area.y - margin) / Zoom()};
}

// Each edge goes through scroll, centring, margin and zoom on its own, then is truncated.
RECT CViewGeometry::ClientToPageRect(const RECT& client) const {
    const double m = Margin();
    const double z = Zoom();
    auto x = [&](LONG v) { return Trunc((v + m_scroll.x + m_centring.x - m) / z); };
    auto y = [&](LONG v) { return Trunc((v + m_scroll.y + m_centring.y - m) / z); };
    return {x(client.left), y(client.top), x(client.right), y(client.bottom)};
}

// Only the corner moves; the width and height are just unzoomed.
DBLRECT CViewGeometry::ClientToPageRectF(const DBLRECT& client) const {
    // The corner as a client point: through the centring and the scroll.
    const POINT_2D corner = ClientToPagePointF(
        {client.x + m_centring.x + m_scroll.x, client.y + m_centring.y + m_scroll.y});
    return {corner.x, corner.y, client.width / Zoom(), client.height / Zoom()};
}

// This inverts ClientToPage with the margin always added back. Page (30, 5) at zoom 2, margin 50,
// no scroll or centring, gives (110, 60).
POINT_2D CViewGeometry::PageToClientPoint(POINT_2D page) const {
    const double m = Margin();
    return {page.x * Zoom() + m - m_scroll.x - m_centring.x,
            page.y * Zoom() + m - m_scroll.y - m_centring.y};
}

// Corners are truncated, not rounded: 10.9 becomes 10.
RECT CViewGeometry::PageToClientRect(const RECT& page) const {
    const POINT_2D topLeft =
        PageToClientPoint({static_cast<double>(page.left), static_cast<double>(page.top)});
    const POINT_2D bottomRight =
        PageToClientPoint({static_cast<double>(page.right), static_cast<double>(page.bottom)});
    return {Trunc(topLeft.x), Trunc(topLeft.y), Trunc(bottomRight.x), Trunc(bottomRight.y)};
}

// This is true only in a mode with a front or back panel. The point must lie in the half-open box
// from the truncated margin across the panel, with the sides swapped in landscape.
bool CViewGeometry::IsOverPanel(POINT client) const {
    const std::optional<REGIONTYPE> region = EditedRegion(m_mode);
    if (!region || *region == REGIONTYPE_WHOLE_SHEET) return false;
    DBLSIZE panel = GetPageExtent(*region);
    if (m_orientation == ORIENTATION_LANDSCAPE) panel = Swapped(panel);
    const double corner = std::trunc(Margin());
    const double x = client.x + m_centring.x + m_scroll.x;
    const double y = client.y + m_centring.y + m_scroll.y;
    return x >= corner && x < corner + panel.width && y >= corner && y < corner + panel.height;
}

// Flooring the top-left and ceiling the bottom-right covers partly touched pixels. The box then
// grows by 1, or by 11 when the object is selected.
RECT CViewGeometry::ObjectClientRect(const CDrawObj& object) const {
    // A turned object covers its turned corners.
    const DBLRECT bound = object.GetTransformedBoundRect();
    const POINT_2D topLeft = PageToClientPoint({bound.x, bound.y});
    const POINT_2D bottomRight = PageToClientPoint({bound.x + bound.width, bound.y + bound.height});
    const int reach = (object.IsSelected() ? kObjectHandleReach : 0) + 1;
    return {static_cast<LONG>(std::floor(topLeft.x)) - reach,
            static_cast<LONG>(std::floor(topLeft.y)) - reach,
            static_cast<LONG>(std::ceil(bottomRight.x)) + reach,
            static_cast<LONG>(std::ceil(bottomRight.y)) + reach};
}

// Checked in order: the envelope page flag, then mail navigation's enclosure, then the mode's
// edited region. Only the region is swapped for landscape. A mode with no region yields zero.
DBLSIZE CViewGeometry::ShownExtent() const {
    if (m_envelopePage) return GetPageExtent(kShownEnvelopePage);
    if (m_mode == EDITMODE_MAIL_NAVIGATION) return GetPageExtent(kShownEnclosurePage);
    const std::optional<REGIONTYPE> region = EditedRegion(m_mode);
    if (!region) return {0, 0};
    const DBLSIZE extent = GetPageExtent(*region);
    return m_orientation == ORIENTATION_LANDSCAPE ? Swapped(extent) : extent;
}

// The last position is rangeMax minus (page - 1), never below 0. With range 1000 and page 400 the
// position is held in [0, 601].
int CViewGeometry::ClampPosition(int position, const ScrollBarLayout& bar) noexcept {
    const int last = std::max(0, bar.rangeMax - std::max(bar.page - 1, 0));
    return std::clamp(position, 0, last);
}

// With an anchor, that area point is brought to the client's centre; with nullptr the current
// scroll is kept and only clamped. Returns an empty layout until m_initialised is set.
ScrollLayout CViewGeometry::UpdateScrollLayout(const POINT_2D* anchor) {
    if (!m_initialised) return {};
    const double margin = Margin();
    DBLSIZE extent = ShownExtent();
    extent = {extent.width + 2 * margin, extent.height + 2 * margin};
    // The swap comes after the margins are added, so margins follow the turned sides.
    if (QuarterTurned(m_rotation)) extent = Swapped(extent);

    // A page narrower than the client gets half the gap as a negative offset: side 600 in client
    // 800 gives -100. A page that fills the client, or no pages at all, gives 0.
    auto centring = [&](double side, LONG client) {
        return m_hasPages && side < client ? Round((side - client) * 0.5) : 0;
    };
    m_centring = {centring(extent.width, m_client.cx), centring(extent.height, m_client.cy)};
    POINT position = m_scroll;
    if (anchor != nullptr) {
        // Anchor x 900 in a client 800 wide gives position 500, before clamping.
        position = {Round(anchor->x - m_client.cx * 0.5), Round(anchor->y - m_client.cy * 0.5)};
    }
    ScrollLayout layout;
    layout.extent = extent;
    // The range is the extent in whole pixels and the page is the client side. The position is set
    // next.
    layout.horizontal = {Round(extent.width), m_client.cx, 0};
    layout.vertical = {Round(extent.height), m_client.cy, 0};
    layout.horizontal.position = ClampPosition(position.x, layout.horizontal);
    layout.vertical.position = ClampPosition(position.y, layout.vertical);
    // The clamped positions become the scroll that every conversion and later step reads.
    m_scroll = {layout.horizontal.position, layout.vertical.position};
    m_layout = layout;
    return layout;
}

RECT CViewGeometry::VisibleArea() const {
    const LONG left = m_centring.x + m_scroll.x;
    const LONG top = m_centring.y + m_scroll.y;
    return {left, top, left + m_client.cx, top + m_client.cy};
}

// Offset of the visible area from the page's corner in zoomed pixels; it is not divided by the
// zoom.
POINT CViewGeometry::PageOrigin() const {
    const RECT visible = VisibleArea();
    return {Trunc(visible.left - Margin()), Trunc(visible.top - Margin())};
}

// Page editing has no zoom cache. moveGeneration is set only when there is a cache and the
// previous zoom had settled, and every call clears the settled flag.
ZoomStep CViewGeometry::SetZoom(int percent, const POINT_2D* anchor) {
    ZoomStep step;
    if (m_mode == EDITMODE_MAIL_NAVIGATION) {
        m_mailZoom = percent;
        step.cache = ZoomCache::MailNavigation;
    } else {
        m_areaZoom = percent;
        if (m_mode != EDITMODE_PAGE) step.cache = ZoomCache::AreaEditing;
    }
    step.moveGeneration = step.cache != ZoomCache::None && m_zoomSettled;
    m_zoomSettled = false;
    step.layout = UpdateScrollLayout(anchor);
    return step;
}

// The centre uses integer halving and leaves out centring: a client 801 wide gives 400 plus the
// scroll.
POINT_2D CViewGeometry::ClientCentreInArea() const {
    const LONG x = m_client.cx / 2 + m_scroll.x;
    const LONG y = m_client.cy / 2 + m_scroll.y;
    return {static_cast<double>(x), static_cast<double>(y)};
}

// Keeps the page point under the client centre fixed. It is found at the old zoom and mapped to
// the area at the new zoom and margin. At 96 DPI and 150%, page x 200 becomes anchor 375.
ZoomStep CViewGeometry::ZoomTo(int percent) {
    const POINT_2D centre = ClientCentreInArea();
    const POINT page =
        ClientToPagePoint({Trunc(centre.x) + m_centring.x, Trunc(centre.y) + m_centring.y});
    const double zoom = percent / 100.0;
    const double margin = MarginAt(zoom);
    const POINT_2D anchor{page.x * zoom + margin, page.y * zoom + margin};
    return SetZoom(percent, &anchor);
}

// fitType 1 fits the width and 2 the whole page. Any other value returns 100 and changes nothing.
int CViewGeometry::ZoomToFit(int fitType) {
    if (fitType != 1 && fitType != 2) return 100;
    const double width = m_client.cx - m_scrollBars.cx;
    const double height = m_client.cy - m_scrollBars.cy;
    DBLSIZE page = GetPageExtent(m_shownKind);
    // With nothing shown there is nothing to fit: the zoom stays.
    if (page.width <= 0 || page.height <= 0) return GetZoomPercent();
    if (QuarterTurned(m_rotation)) page = Swapped(page);
    // The extent is already zoomed, so dividing by the current zoom gives the zoom-1 size.
    const double z = Zoom();
    if (fitType == 1) {
        // The page with both its margins fits the width, so nothing is left
        // to scroll sideways, and the top of the page is shown.
        const double across = page.width / z + 2 * MarginAt(1);
        // Client 800 with 20-pixel bars leaves 780. A page 816 wide plus margins of 50 gives 916,
        // so the percent is trunc(78000 / 916) = 85.
        const int percent = std::max(kMinFitPercent, Trunc(100 * width / across));
        m_scroll = {0, 0};
        SetZoom(percent, nullptr);
        return percent;
    }
    // Available 780 by 580 against a 600 by 800 page gives ratios 780/610 and 580/810. The smaller
    // one wins, giving 71%.
    const double across = page.width / z + kFitGap;
    const double down = page.height / z + kFitGap;
    // A client no wider than its scroll bars still leaves a zoom to divide by.
    const int percent =
        std::max(kMinFitPercent, Trunc(100 * std::min(width / across, height / down)));
    // Centres the scroll in the layout from before the change, so ZoomTo keeps the page's middle
    // in view.
    m_scroll.x =
        ClampPosition(Trunc((m_layout.horizontal.rangeMax - width) / 2), m_layout.horizontal);
    m_scroll.y = ClampPosition(Trunc((m_layout.vertical.rangeMax - height) / 2), m_layout.vertical);
    ZoomTo(percent);
    return percent;
}

// Steps of 10 held to 25 to 200: 40 goes down to 30 and 35 to 25; 180 goes up to 190 and 195 to
// 200. A zero delta leaves the percent unchanged.
int CViewGeometry::WheelZoom(int percent, int delta) noexcept {
    if (delta < 0) return percent <= 35 ? 25 : percent - 10;
    if (delta > 0) return percent >= 190 ? 200 : percent + 10;
    return percent;
}

POINT_2D CViewGeometry::WheelScrollAnchor(int delta) const {
    const POINT_2D centre = ClientCentreInArea();
    return {centre.x, centre.y - delta};
}

// A forward step moves by the bar's position plus page, less the saved scroll, capped at 50. A
// back step moves by at most the saved scroll, so from 30 it moves -30. Any other step does not
// move.
POINT_2D CViewGeometry::ScrollStepAnchor(bool horizontal, ScrollStep step) const {
    const ScrollBarLayout& bar = horizontal ? m_layout.horizontal : m_layout.vertical;
    const int saved = horizontal ? m_scroll.x : m_scroll.y;
    int delta = 0;
    if (step == ScrollStep::LineForward || step == ScrollStep::PageForward) {
        delta = std::min(kScrollStepLimit, bar.position + bar.page - saved);
    } else if (step == ScrollStep::LineBack || step == ScrollStep::PageBack) {
        delta = -std::min(kScrollStepLimit, saved);
    }
    POINT_2D anchor = ClientCentreInArea();
    (horizontal ? anchor.x : anchor.y) += delta;
    return anchor;
}

// Page numbers count from 1. For duplex with an even count, the page after the last (5 of 4) maps
// to the last index, 3. Anything else out of range, such as page 0, gives -1.
int MailPageIndex(int pageNumber, int pageCount, BOOL duplex) noexcept {
    int index = pageNumber - 1;
    if (duplex != FALSE && pageCount % 2 == 0 && pageNumber == pageCount + 1) index = pageCount - 1;
    return index >= 0 && index < pageCount ? index : -1;
}
