/*
 * Draws an envelope sheet's printing guides into a device context through Cairo: the cut outline,
 * a mask outside it, grey shading bands clipped to it, and circle, star and dashed fold-line
 * markers. It also draws a centred panel label with GDI+. Sheet measurements are copied once in
 * the constructor and stay in millimetres. Px turns them into unzoomed pixels, and each drawing
 * multiplies by the stored zoom. Rotations 90 and 270 select a landscape form, while 180 and 270
 * are produced by reflecting points through the zoomed page or by turning the Cairo context about
 * its centre. The form-layout methods size a region's page, pick the part of a page picture that
 * belongs to a panel, and blit it over a white background.
 */
#include "views/envelopeguides.h"

#include <cmath>
#include <numbers>

#include "document/appresources.h"
#include "document/geometry.h"
#include "document/resourceids.h"
#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/objects.h"
#include "gdiplus/font.h"
#include "gdiplus/graphics.h"
#include "gdiplus/stringformat.h"
#include "piececore/units.h"
#include "pixels.h"

using views::layout::Trunc;

namespace {

// Colour channels are written as bytes and divided by 255 because Cairo takes components from 0 to
// 1.
constexpr double kBandAlpha = 0x7D / 255.0;
constexpr double kBandGrey = 0xDC / 255.0;
constexpr double kMarkerGrey = 0xC0 / 255.0;
// Packed GDI+ ARGB with alpha in the top byte, which is below full opacity, so the label shows
// through partly.
constexpr Gdiplus::ARGB kLabelColour = 0x8A969696;
// Point size at zoom 1; DrawPanelLabel multiplies it by the zoom.
constexpr double kLabelPoints = 60;
// Marker sizes in millimetres: the circles' diameter, then the star's outer and inner radii, which
// alternate over kStarPoints vertices.
constexpr double kCircleMm = 8;
constexpr double kStarTipMm = 5;
constexpr double kStarNotchMm = 2;
constexpr int kStarPoints = 10;

struct MmPoint {
    double x;
    double y;
};

// Rotations are quarter turns in degrees; 90 and 270 lay the sheet on its side, so width and
// height swap.
bool Landscape(int rotation) {
    return rotation == 90 || rotation == 270;
}

// 180 and 270 are the upside-down cases, drawn by mirroring the upright geometry rather than with
// separate forms.
bool Reflected(int rotation) {
    return rotation == 180 || rotation == 270;
}

// Pictures are placed as the page-image cache rounds: half up, then toward zero.
int RoundHalfUp(double value) {
    // The cast truncates toward zero, so 2.5 gives 3 while -1.7 + 0.5 = -1.2 gives -1.
    return static_cast<int>(value + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// Paths through pixel centres for one-pixel lines; fills on whole pixels.
void PolygonPath(cairo_t* cr, const POINT* points, int count, double offset) {
    // points[0] is read unconditionally, so count must be at least one.
    cairo_move_to(cr, points[0].x + offset, points[0].y + offset);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + offset, points[i].y + offset);
    cairo_close_path(cr);
}

// The drawing turned by 180 degrees about the page's centre.
void TurnAboutCentre(cairo_t* cr, double centreX, double centreY) {
    // Translate, rotate, translate maps every later point (x, y) to (2·centreX − x, 2·centreY −
    // y), so callers then draw the upright layout unchanged.
    cairo_translate(cr, centreX, centreY);
    cairo_rotate(cr, std::numbers::pi);
    cairo_translate(cr, -centreX, -centreY);
}

}  // namespace

// m_sheet is filled by GetEnvelopeSheet, which substitutes a sheet with zero panel heights when
// the code is not an envelope sheet.
CEnvelopeGuides::CEnvelopeGuides(PAPERSIZETYPE code, double zoom, DBLSIZE envelopePage)
    : m_code(code), m_sheet(GetEnvelopeSheet(code)), m_zoom(zoom), m_page(envelopePage) {}

double CEnvelopeGuides::Px(double millimetres) const {
    // Unzoomed pixels; every caller applies m_zoom itself.
    return MMTOPIXEL96(millimetres, true);
}

DBLSIZE CEnvelopeGuides::ZoomedPage(int rotation) const {
    // Example: a 100 by 200 page at zoom 2 becomes 400 by 200 in landscape.
    if (Landscape(rotation)) return {m_page.height * m_zoom, m_page.width * m_zoom};
    return {m_page.width * m_zoom, m_page.height * m_zoom};
}

// Corners are laid out in millimetres, converted with Px, zoomed and truncated to whole pixels,
// then mirrored through the zoomed page for the upside-down rotations.
std::array<POINT, kOutlinePointCount> CEnvelopeGuides::GetEnvelopeOutline(int rotation) const {
    const piececore::EnvelopeSheet& s = m_sheet;
    // For a sheet 200 wide and 300 long: j = 250 is where the flap starts, g = 192.5 is the
    // shoulder, and f = 173 is where the taper ends.
    const double j = FlapStart(s);
    const double f = InnerFlap(s);
    const double g = FlapShoulder(s);
    // Goes down the left side to the flap, steps in 7.5 mm, runs straight 14 mm, tapers to the
    // sheet's length at 27 mm and f, then climbs back up the right side.
    const std::array<MmPoint, kOutlinePointCount> portrait{{{0, 0},
                                                            {0, j},
                                                            {7.5, j},
                                                            {7.5, j + 14},
                                                            {27, s.length},
                                                            {f, s.length},
                                                            {g, j + 14},
                                                            {g, j},
                                                            {s.width, j},
                                                            {s.width, 0}}};
    // The same shape on its side, with the flap at the left between x 0 and 50.
    const std::array<MmPoint, kOutlinePointCount> landscape{{{0, 27},
                                                             {0, f},
                                                             {36, g},
                                                             {50, g},
                                                             {50, s.width},
                                                             {s.length, s.width},
                                                             {s.length, 0},
                                                             {50, 0},
                                                             {50, 7.5},
                                                             {36, 7.5}}};
    const auto& form = Landscape(rotation) ? landscape : portrait;
    const DBLSIZE page = ZoomedPage(rotation);
    std::array<POINT, kOutlinePointCount> points{};
    for (int i = 0; i < kOutlinePointCount; ++i) {
        // Zoom is applied after the millimetre conversion, and truncation keeps every corner on a
        // whole pixel.
        POINT p{Trunc(Px(form[i].x) * m_zoom), Trunc(Px(form[i].y) * m_zoom)};
        // Mirroring uses the zoomed page, not the sheet: on a 400 by 600 page, (10, 20) goes to
        // (390, 580).
        if (Reflected(rotation)) p = {Trunc(page.width - p.x), Trunc(page.height - p.y)};
        points[i] = p;
    }
    return points;
}

void CEnvelopeGuides::DrawEnvelopeOutline(HDC dc, int rotation) const {
    // When no Cairo context can be had for the DC, nothing is drawn.
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) return;
    cairo_t* cr = access.get();
    const auto points = GetEnvelopeOutline(rotation);
    // With antialiasing off and the 0.5 offset, the one-pixel black stroke covers a single pixel
    // row instead of smearing over two.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    PolygonPath(cr, points.data(), kOutlinePointCount, 0.5);
    cairo_stroke(cr);
}

void CEnvelopeGuides::MaskOutsideOutline(HDC dc, int rotation, COLORREF background) const {
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) return;
    cairo_t* cr = access.get();
    const DBLSIZE page = ZoomedPage(rotation);
    const auto outline = GetEnvelopeOutline(rotation);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The page rectangle and the outline together, filled even-odd, cover only the area between
    // them, which hides everything outside the cut.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Rounding up covers the last partial pixel row and column.
    cairo_rectangle(cr, 0, 0, std::ceil(page.width), std::ceil(page.height));
    PolygonPath(cr, outline.data(), kOutlinePointCount, 0);
    cairo_set_source_rgb(cr, GetRValue(background) / 255.0, GetGValue(background) / 255.0,
                         GetBValue(background) / 255.0);
    cairo_fill(cr);
}

// Each rotation has four values per band in unzoomed pixels, mixing page sizes with millimetre
// lengths converted by Px. A rotation that is not a quarter turn returns value-initialised bands,
// so nothing is shaded.
std::array<GuideRect, kBandCount> CEnvelopeGuides::GetEnvelopeBands(int rotation) const {
    const double w = m_sheet.panelWidth;
    const double l = m_sheet.printableLength;
    const double t = m_sheet.sideMargin;
    const double wp = m_page.width;
    const double hp = m_page.height;
    const double left = Px(t);
    const double top = Px(m_sheet.topMargin);
    // The edge below the printable area: the top margin plus the printable length.
    const double aboveBelow = Px(l + m_sheet.topMargin);
    using Row = std::array<double, 4>;
    std::array<Row, kBandCount> rows{};
    switch (rotation) {
        case 0:
            rows = {{{0, 0, left, aboveBelow},
                     {left, 0, Px(w + 2 * t), top},
                     {Px(w + t), top, Px(w + 2 * t), Px(l)},
                     {0, aboveBelow, Px(w + 2 * t), hp}}};
            break;
        case 90:
            rows = {{{0, left, hp - aboveBelow + 1, wp + 50},
                     {0, 0, hp, left},
                     {hp - top + 1, left, hp, wp - 79.2},
                     {hp - aboveBelow + 1, Px(w + t), hp - top - 250, wp - 3}}};
            break;
        case 180:
            rows = {{{0, 0, Px(w + 2 * t), hp - aboveBelow},
                     {Px(w + t), hp - aboveBelow, Px(w), hp - top},
                     {left, hp - top + 1, Px(w + t) - 39, hp},
                     {0, hp - aboveBelow, left, hp - top}}};
            break;
        case 270:
            rows = {{{0, left, top, wp + 54},
                     {0, 0, std::trunc(hp), left},
                     {aboveBelow, left, hp, wp + 80},
                     {top, Px(w + t), Px(l), wp + 120}}};
            break;
        default:
            return {};
    }
    std::array<GuideRect, kBandCount> bands{};
    // Each value is zoomed and truncated on its own, exactly like the outline corners.
    for (int i = 0; i < kBandCount; ++i) {
        const Row& r = rows[i];
        bands[i] = {Trunc(r[0] * m_zoom), Trunc(r[1] * m_zoom), Trunc(r[2] * m_zoom),
                    Trunc(r[3] * m_zoom)};
    }
    return bands;
}

void CEnvelopeGuides::DrawEnvelopeBands(HDC dc, int rotation) const {
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) return;
    cairo_t* cr = access.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const auto outline = GetEnvelopeOutline(rotation);
    // A single polygon filled even-odd is just its inside, so the clip confines the bands to the
    // envelope.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    PolygonPath(cr, outline.data(), kOutlinePointCount, 0);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, kBandGrey, kBandGrey, kBandGrey, kBandAlpha);
    // One after another, so that overlapping bands shade twice.
    for (const GuideRect& band : GetEnvelopeBands(rotation)) {
        cairo_rectangle(cr, band.x, band.y, band.width, band.height);
        cairo_fill(cr);
    }
}

void CEnvelopeGuides::DrawEnvelopeMarkers(HDC dc, int rotation) const {
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) return;
    cairo_t* cr = access.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The centre comes from the zoomed page rounded the same way DrawFormLayoutBuffer rounds its
    // destination, so the turned markers land on the drawn picture.
    if (Reflected(rotation)) {
        const DBLSIZE page = ZoomedPage(rotation);
        TurnAboutCentre(cr, RoundHalfUp(page.width) / 2.0, RoundHalfUp(page.height) / 2.0);
    }
    const bool landscape = Landscape(rotation);
    // The circles and star share this grey. StrokeFoldLines runs last because it switches the
    // source to black and sets a dash.
    cairo_set_source_rgb(cr, kMarkerGrey, kMarkerGrey, kMarkerGrey);
    FillCircles(cr, landscape);
    FillStar(cr, landscape);
    // Fold lines are stroked for every code except these two.
    if (m_code != PAPERSIZETYPE_ENVELOPE_233X391 && m_code != PAPERSIZETYPE_ENVELOPE_243X296) {
        StrokeFoldLines(cr, landscape);
    }
}

void CEnvelopeGuides::FillCircles(cairo_t* cr, bool landscape) const {
    const piececore::EnvelopeSheet& s = m_sheet;
    const double j = FlapStart(s);
    const MmPoint corners[2] = {
        landscape ? MmPoint{62, 1.5} : MmPoint{1.5, j - 20},
        landscape ? MmPoint{62, s.width - 9.5} : MmPoint{s.width - 9.5, j - 20}};
    // Each corner is the circle's top-left, so its centre lies one radius right of and below it.
    const double radius = Px(kCircleMm) * m_zoom / 2;
    for (const MmPoint& corner : corners) {
        // Without a new sub-path, cairo_arc would join a line from any current point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, Px(corner.x) * m_zoom + radius, Px(corner.y) * m_zoom + radius, radius, 0,
                  2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

void CEnvelopeGuides::FillStar(cairo_t* cr, bool landscape) const {
    // This code sets the star 21.5 mm in from the side instead of 16.5 mm.
    const double side = m_code == PAPERSIZETYPE_ENVELOPE_243X296 ? 21.5 : 16.5;
    const MmPoint centre = landscape ? MmPoint{50, side} : MmPoint{side, FlapStart(m_sheet)};
    const double cx = Px(centre.x);
    const double cy = Px(centre.y);
    const int turn = landscape ? 180 : 90;
    for (int i = 0; i < kStarPoints; ++i) {
        // Even vertices are tips and odd ones notches, so ten vertices make five points. The angle
        // steps 36° clockwise from straight up, with y growing downward.
        const double radius = Px(i % 2 == 0 ? kStarTipMm : kStarNotchMm);
        const double angle = i * 2 * std::numbers::pi / kStarPoints;
        // Each vertex is truncated before RotatePoint turns it about the unzoomed centre, so
        // zooming comes last.
        const POINT p = RotatePoint(Trunc(cx + radius * std::sin(angle)),
                                    Trunc(cy - radius * std::cos(angle)), cx, cy, turn);
        // No current point exists after FillCircles' last fill, so the first line_to acts as a
        // move_to.
        cairo_line_to(cr, p.x * m_zoom, p.y * m_zoom);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void CEnvelopeGuides::StrokeFoldLines(cairo_t* cr, bool landscape) const {
    struct Run {
        double from;
        double to;
    };
    // Each run is the start and end, in millimetres, of one dashed segment along the line.
    static constexpr Run kPortraitRuns[] = {{0, 98}, {104.5, 208}, {214.5, 263}};
    static constexpr Run kLandscapeRuns[] = {{198, 296}, {88, 191.5}, {33.5, 81.5}};
    // Three units on, one off, in device pixels and not zoomed.
    const double dashes[2] = {3, 1};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Flooring and adding 0.5 centres the one-pixel line in a pixel column: 34.7 becomes 34.5.
    const double across = std::floor(Px(9) * m_zoom) + 0.5;
    for (const Run& run : landscape ? kLandscapeRuns : kPortraitRuns) {
        const double from = Px(run.from) * m_zoom;
        const double to = Px(run.to) * m_zoom;
        if (landscape) {
            cairo_move_to(cr, from, across);
            cairo_line_to(cr, to, across);
        } else {
            cairo_move_to(cr, across, from);
            cairo_line_to(cr, across, to);
        }
        cairo_stroke(cr);
    }
}

void CEnvelopeGuides::DrawPanelLabel(HDC dc, const DBLRECT& pageRect, int region) const {
    // The front region gets the front string; every other region gets the back string.
    const std::u16string text =
        fennoc::LoadAppString(region == REGIONTYPE_FRONT ? IDS_FRONT_SIDE : IDS_BACK_SIDE);
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const Gdiplus::Font font(u"Arial", static_cast<Gdiplus::REAL>(kLabelPoints * m_zoom));
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(kLabelColour)};
    // Moving the left and top edges out by one pixel while adding one to each size keeps the right
    // and bottom edges in place, with the text centred both ways.
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(pageRect.x * m_zoom - 1),
                                static_cast<Gdiplus::REAL>(pageRect.y * m_zoom - 1),
                                static_cast<Gdiplus::REAL>(pageRect.width * m_zoom + 1),
                                static_cast<Gdiplus::REAL>(pageRect.height * m_zoom + 1));
    graphics.DrawString(text.c_str(), -1, &font, layout, &format, &brush);
}

DBLSIZE CEnvelopeGuides::GetFormLayoutPageSize(int region, ORIENTATION orientation) const {
    // Non-envelope codes give 0 by 0. So does any region other than the three below, since mm
    // stays zero.
    if (!IsEnvelopeSheetCode(m_code)) return {0, 0};
    DBLSIZE mm{0, 0};
    if (region == REGIONTYPE_WHOLE_SHEET) mm = {m_sheet.width, m_sheet.length};
    if (region == REGIONTYPE_FRONT) mm = {m_sheet.panelWidth, m_sheet.frontHeight};
    if (region == REGIONTYPE_BACK) mm = {m_sheet.panelWidth, m_sheet.backHeight};
    // Every orientation other than portrait swaps the sides before Px converts them to unzoomed
    // pixels.
    if (orientation != ORIENTATION_PORTRAIT) mm = {mm.height, mm.width};
    return {Px(mm.width), Px(mm.height)};
}

RECT CEnvelopeGuides::GetFormLayoutSource(int region, ORIENTATION orientation, int mode,
                                          PERFORATION perforation, SIZE picture) const {
    const double w = picture.cx;
    const double h = picture.cy;
    // The picture is split between the panels in proportion to their heights. With back 100 and
    // front 300, a portrait picture 800 high gives rows 0 to 200 to the back and 200 to 800 to the
    // front.
    const double panels = m_sheet.backHeight + m_sheet.frontHeight;
    if (region == REGIONTYPE_WHOLE_SHEET) return {0, 0, picture.cx, picture.cy};
    // Other regions, or panels that sum to zero or less, give an empty rectangle and avoid
    // dividing by zero.
    if ((region != REGIONTYPE_FRONT && region != REGIONTYPE_BACK) || panels <= 0) return {};
    const double back = m_sheet.backHeight / panels;
    const double front = m_sheet.frontHeight / panels;
    const bool portrait = orientation == ORIENTATION_PORTRAIT;
    // In landscape the back normally takes the left part; only whole-sheet mode with the first
    // perforation puts the front on the left.
    const bool frontFirst = mode == REGIONTYPE_WHOLE_SHEET && perforation == PERFORATION_1;
    struct Corners {
        double left, top, right, bottom;
    };
    Corners c{};
    if (region == REGIONTYPE_FRONT) {
        c = portrait ? Corners{0, back * h, w, h}
                     : (frontFirst ? Corners{0, 0, front * w, h} : Corners{back * w, 0, w, h});
    } else {
        c = portrait ? Corners{0, 0, w, back * h}
                     : (frontFirst ? Corners{front * w, 0, w, h} : Corners{0, 0, back * w, h});
    }
    return {RoundHalfUp(c.left), RoundHalfUp(c.top), RoundHalfUp(c.right), RoundHalfUp(c.bottom)};
}

void CEnvelopeGuides::DrawFormLayoutBuffer(HDC target, POINT_2D origin, ORIENTATION orientation,
                                           int region, UINT formImageId, int mode,
                                           PERFORATION perforation, IPagePicture* picture) const {
    const DBLSIZE page = GetFormLayoutPageSize(region, orientation);
    // Each corner is rounded half up from the zoomed origin plus size, as the picture cache places
    // pictures.
    const RECT destination{RoundHalfUp(origin.x), RoundHalfUp(origin.y),
                           RoundHalfUp(origin.x + page.width * m_zoom),
                           RoundHalfUp(origin.y + page.height * m_zoom)};
    // The destination is whitened first, so every early return below still leaves a blank page.
    PatBlt(target, destination.left, destination.top, destination.right - destination.left,
           destination.bottom - destination.top, WHITENESS);
    if (formImageId == 0 && mode == REGIONTYPE_WHOLE_SHEET) return;
    if (picture == nullptr || !picture->IsReady() || !IsEnvelopeSheetCode(m_code)) return;
    const RECT source =
        GetFormLayoutSource(region, orientation, mode, perforation, picture->GetSize());
    // Portrait back panels in whole-sheet mode are drawn turned, matching the half turn
    // DrawPanelMarkOnSheet gives back-panel marks.
    const bool turned = mode == REGIONTYPE_WHOLE_SHEET && region == REGIONTYPE_BACK &&
                        orientation == ORIENTATION_PORTRAIT;
    picture->Draw(target, destination, picture->IsStretched(), turned, source);
}
