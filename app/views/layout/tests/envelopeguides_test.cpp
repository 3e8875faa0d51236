// The envelope guides: outline points, bands, markers, the panel label and
// the part of a form layout shown for a panel.
#include "views/envelopeguides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/appresources.h"
#include "layouttest.h"
#include "piececore/units.h"

namespace {

using drawtest::Mm;

// The grey the marker checks expect at star and circle pixels.
constexpr COLORREF kMarkerGrey = RGB(0xC0, 0xC0, 0xC0);

// Scaled pixels truncated toward zero, the same as the outline and band expectations.
int Z(double pixels, double zoom) {
    return static_cast<int>(pixels * zoom);
}

// The envelope page of a sheet code in display pixels, as the cache holds it.
DBLSIZE EnvelopePage(PAPERSIZETYPE code) {
    const piececore::EnvelopeSheet sheet = GetEnvelopeSheet(code);
    return {Mm(sheet.width), Mm(sheet.length)};
}

TEST(EnvelopeGuides, OutlinePointsByRotation) {
    const CEnvelopeGuides tall(PAPERSIZETYPE_ENVELOPE_233X391, 1.0,
                               EnvelopePage(PAPERSIZETYPE_ENVELOPE_233X391));
    const auto portrait = tall.GetEnvelopeOutline(0);
    // The flap's edge lies 391 mm from the top, between 27 and 206 mm.
    EXPECT_EQ(portrait[4].x, Z(Mm(27), 1));
    EXPECT_EQ(portrait[4].y, Z(Mm(391), 1));
    EXPECT_EQ(portrait[5].x, Z(Mm(206), 1));
    EXPECT_EQ(portrait[5].y, Z(Mm(391), 1));
    // Point 8 lies on the sheet's right edge, 50 mm above the flap's edge.
    EXPECT_EQ(portrait[8].x, Z(Mm(233), 1));
    EXPECT_EQ(portrait[8].y, Z(Mm(341), 1));

    // Zoom 0.5 checks that points are scaled before they are truncated.
    const double zoom = 0.5;
    const DBLSIZE page = EnvelopePage(PAPERSIZETYPE_ENVELOPE_233X296);
    const CEnvelopeGuides guides(PAPERSIZETYPE_ENVELOPE_233X296, zoom, page);
    // Turned by 180 degrees the first point is the page's bottom-right corner.
    const auto turned = guides.GetEnvelopeOutline(180);
    EXPECT_EQ(turned[0].x, Z(page.width, zoom));
    EXPECT_EQ(turned[0].y, Z(page.height, zoom));
    const auto upright = guides.GetEnvelopeOutline(0);
    // A half turn mirrors x across the zoomed page width.
    EXPECT_EQ(turned[4].x, static_cast<int>(page.width * zoom - upright[4].x));
    // Landscape: the flap on the left, the first point 27 mm below the top.
    const auto landscape = guides.GetEnvelopeOutline(90);
    EXPECT_EQ(landscape[0].x, 0);
    EXPECT_EQ(landscape[0].y, Z(Mm(27), zoom));
    // In the landscape form the sheet's 296 mm length runs across and its 233 mm width runs down.
    EXPECT_EQ(landscape[5].x, Z(Mm(296), zoom));
    EXPECT_EQ(landscape[5].y, Z(Mm(233), zoom));
    const auto landscapeTurned = guides.GetEnvelopeOutline(270);
    // 270 degrees mirrors the 90-degree form: x is at the page height and y is mirrored across the
    // page width.
    EXPECT_EQ(landscapeTurned[0].x, Z(page.height, zoom));
    EXPECT_EQ(landscapeTurned[0].y, static_cast<int>(page.width * zoom - landscape[0].y));
}

TEST(EnvelopeGuides, PictureOutsideTheSheetIsMasked) {
    const double zoom = 0.5;
    const DBLSIZE sheet = EnvelopePage(PAPERSIZETYPE_ENVELOPE_233X296);
    const CEnvelopeGuides guides(PAPERSIZETYPE_ENVELOPE_233X296, zoom, sheet);
    const COLORREF background = RGB(141, 180, 227);
    for (const int rotation : {0, 180}) {
        SCOPED_TRACE(rotation);
        // One pixel over the zoomed sheet so the truncated outline's far row and column fit.
        drawtest::Page page(static_cast<int>(sheet.width * zoom) + 1,
                            static_cast<int>(sheet.height * zoom) + 1);
        // Starts all black, so any pixel the mask leaves alone reads RGB(0, 0, 0).
        PatBlt(page.dc(), 0, 0, page.width(), page.height(), BLACKNESS);
        guides.MaskOutsideOutline(page.dc(), rotation, background);
        // Beside the flap's tip (2 mm in from the sheet's edge at its end)
        // the background shows; the middle of the sheet keeps the picture.
        int x = static_cast<int>(Mm(2) * zoom);
        int y = page.height() - 2;
        // Turned by 180 degrees, the flap's tip moves to the top and the probe column mirrors.
        if (rotation == 180) {
            x = page.width() - 1 - x;
            y = 1;
        }
        EXPECT_EQ(page.At(x, y), background);
        EXPECT_EQ(page.At(page.width() / 2, page.height() / 2), RGB(0, 0, 0));
        // The middle of the edge at the end away from the flap stays inside the outline.
        EXPECT_EQ(page.At(page.width() / 2, rotation == 0 ? 1 : page.height() - 2), RGB(0, 0, 0));
    }
}

TEST(EnvelopeGuides, BandsByRotation) {
    const double zoom = 1.5;
    // Sizes are given directly in pixels, not derived from the sheet code, so the truncation
    // difference can be set up.
    const DBLSIZE page{880.6, 1118.7};  // 1118.7 * 1.5 and 1118 * 1.5 truncate apart
    const CEnvelopeGuides guides(PAPERSIZETYPE_ENVELOPE_233X296, zoom, page);

    const auto upright = guides.GetEnvelopeBands(0);
    EXPECT_EQ(upright[0].width, Z(Mm(10.5), zoom));
    EXPECT_EQ(upright[0].height, Z(Mm(220), zoom));
    EXPECT_EQ(upright[2].x, Z(Mm(222.5), zoom));
    EXPECT_EQ(upright[3].y, Z(Mm(220), zoom));
    EXPECT_EQ(upright[3].height, Z(page.height, zoom));

    // The second band covers the page's length in the landscape forms.
    const auto landscape = guides.GetEnvelopeBands(90);
    // In the landscape forms the second band runs across the full page length, and its thickness
    // is the 10.5 mm seen as a width upright.
    EXPECT_EQ(landscape[1].width, Z(page.height, zoom));
    EXPECT_EQ(landscape[1].height, Z(Mm(10.5), zoom));
    // The third band's height is the page width less 79.2 pixels, zoomed and truncated.
    EXPECT_EQ(landscape[2].height, Z(page.width - 79.2, zoom));
    const auto landscapeTurned = guides.GetEnvelopeBands(270);
    // The 270 form uses the whole-pixel height: 1118 * 1.5 = 1677, where 1118.7 * 1.5 truncates to
    // 1678.
    EXPECT_EQ(landscapeTurned[1].width, Z(1118, zoom));
    EXPECT_NE(landscapeTurned[1].width, Z(page.height, zoom));

    const auto turned = guides.GetEnvelopeBands(180);
    // After a half turn the third band starts Mm(3) less one pixel above the page's bottom.
    EXPECT_EQ(turned[2].y, Z(page.height - Mm(3) + 1, zoom));
    EXPECT_EQ(turned[2].width, Z(Mm(222.5) - 39, zoom));

    // A rotation that is not a quarter turn yields only empty bands.
    for (const GuideRect& band : guides.GetEnvelopeBands(45)) {
        EXPECT_EQ(band.width, 0);
        EXPECT_EQ(band.height, 0);
    }
}

// Markers of a code drawn at zoom 1 on a white page of the sheet.
std::unique_ptr<drawtest::Page> Markers(PAPERSIZETYPE code, int rotation) {
    const DBLSIZE sheet = EnvelopePage(code);
    const bool landscape = rotation == 90 || rotation == 270;
    // The page takes the turned sheet's sides, plus one pixel, at zoom 1.
    auto page = std::make_unique<drawtest::Page>(
        static_cast<int>(landscape ? sheet.height : sheet.width) + 1,
        static_cast<int>(landscape ? sheet.width : sheet.height) + 1);
    CEnvelopeGuides(code, 1.0, sheet).DrawEnvelopeMarkers(page->dc(), rotation);
    return page;
}

int BlackInColumn(const drawtest::Page& page, int x) {
    // Counts only pure black pixels, so grey markers in the column are not counted.
    return page.Count(x, 0, x + 1, page.height(), [](COLORREF c) { return c == RGB(0, 0, 0); });
}

TEST(EnvelopeGuides, MarkersByPaperCode) {
    // The column where the fold lines are drawn when a code has them.
    const int foldColumn = static_cast<int>(Mm(9));
    struct Case {
        PAPERSIZETYPE code;
        double starX;    // mm from the left
        double circleX;  // the second circle's left side
        bool foldLines;
    };
    const Case cases[] = {
        {PAPERSIZETYPE_ENVELOPE_233X296, 16.5, 223.5, true},
        {PAPERSIZETYPE_ENVELOPE_233X391, 16.5, 223.5, false},
        {PAPERSIZETYPE_ENVELOPE_243X296, 21.5, 233.5, false},
        {static_cast<PAPERSIZETYPE>(0), 16.5, 223.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const double flapStart = FlapStart(GetEnvelopeSheet(c.code));
        const auto markers = Markers(c.code, 0);
        const drawtest::Page& page = *markers;
        // The circle's top lies 20 mm above the flap's start; the circle checks sample 4 mm below
        // that.
        const int circleTop = static_cast<int>(Mm(flapStart - 20));
        EXPECT_EQ(page.At(static_cast<int>(Mm(c.starX)), static_cast<int>(Mm(flapStart))),
                  kMarkerGrey);
        EXPECT_EQ(
            page.At(static_cast<int>(Mm(c.circleX + 4)), static_cast<int>(Mm(flapStart - 16))),
            kMarkerGrey);
        // The circle starts at its left side and not before.
        EXPECT_EQ(page.At(static_cast<int>(Mm(c.circleX)) - 2, circleTop + static_cast<int>(Mm(4))),
                  RGB(255, 255, 255));
        if (c.foldLines) {
            // Three dashed runs: dash three, gap one.
            EXPECT_NEAR(BlackInColumn(page, foldColumn), 0.75 * Mm(98 + 103.5 + 48.5), 12);
        } else {
            EXPECT_EQ(BlackInColumn(page, foldColumn), 0);
        }
    }
}

TEST(EnvelopeGuides, TurnedMarkersMirrorThroughThePageCentre) {
    const PAPERSIZETYPE code = PAPERSIZETYPE_ENVELOPE_233X296;
    const auto uprightPage = Markers(code, 0);
    const auto turnedPage = Markers(code, 180);
    const drawtest::Page& upright = *uprightPage;
    const drawtest::Page& turned = *turnedPage;
    // The page sides are rounded here, so the mirrored probe lands on the mirrored marker.
    const int width = static_cast<int>(std::lround(EnvelopePage(code).width));
    const int height = static_cast<int>(std::lround(EnvelopePage(code).height));
    const int x = static_cast<int>(Mm(227.5));  // inside the second circle
    const int y = static_cast<int>(Mm(230));
    ASSERT_EQ(upright.At(x, y), kMarkerGrey);
    // A half turn maps (x, y) to (width - x, height - y).
    EXPECT_EQ(turned.At(width - x, height - y), kMarkerGrey);
    EXPECT_EQ(turned.At(x, y), RGB(255, 255, 255));
    // The fold lines appear mirrored one pixel left of width - Mm(9).
    EXPECT_GT(BlackInColumn(turned, width - static_cast<int>(Mm(9)) - 1), 0);
}

// The string id the loader was last asked for, so each panel's label id can be checked.
UINT g_lastLabel = 0;
std::u16string LabelText(UINT id) {
    g_lastLabel = id;
    return u"PANEL";
}

TEST(EnvelopeGuides, EmptyPanelShowsItsName) {
    // The loader is set back to nullptr at the end so later tests do not get the fixed text.
    fennoc::SetStringLoader(&LabelText);
    const CEnvelopeGuides guides(PAPERSIZETYPE_ENVELOPE_233X296, 0.5, {880, 1118});
    for (const int region : {REGIONTYPE_FRONT, REGIONTYPE_BACK}) {
        SCOPED_TRACE(region);
        drawtest::Page page(420, 220);
        guides.DrawPanelLabel(page.dc(), {0, 0, 801, 415}, region);
        // Each panel asks for its own string id.
        EXPECT_EQ(g_lastLabel, region == REGIONTYPE_FRONT ? 125U : 126U);
        // Centred: ink in the middle band, none at the corners.
        EXPECT_GT(page.Ink(100, 80, 320, 140), 200);
        EXPECT_EQ(page.Ink(0, 0, 40, 40), 0);
        EXPECT_EQ(page.Ink(380, 180, 420, 220), 0);
    }
    fennoc::SetStringLoader(nullptr);
}

TEST(EnvelopeGuides, FormLayoutSourceByPanel) {
    const CEnvelopeGuides guides(PAPERSIZETYPE_ENVELOPE_233X296, 1.0, {880, 1118});
    const SIZE picture{1000, 833};
    // 98.25 + 110 = 208.25, so back and front are the two panels' shares of the sheet's length.
    const double back = 98.25 / 208.25;
    const double front = 110 / 208.25;
    auto at = [](double v) { return static_cast<LONG>(std::lround(v)); };
    struct Case {
        int region;
        ORIENTATION orientation;
        int mode;
        PERFORATION perforation;
        RECT expected;
    };
    // In portrait the front's source starts at back * 833 = 393, since 833 / 208.25 = 4 exactly.
    // In landscape the split falls at front * 1000, about 528.21, which rounds to 528.
    const Case cases[] = {
        {REGIONTYPE_WHOLE_SHEET, ORIENTATION_PORTRAIT, 4, PERFORATION_1, {0, 0, 1000, 833}},
        {REGIONTYPE_FRONT, ORIENTATION_PORTRAIT, 4, PERFORATION_1, {0, at(back * 833), 1000, 833}},
        {REGIONTYPE_BACK, ORIENTATION_PORTRAIT, 2, PERFORATION_2, {0, 0, 1000, at(back * 833)}},
        {REGIONTYPE_FRONT, ORIENTATION_LANDSCAPE, 4, PERFORATION_1, {0, 0, at(front * 1000), 833}},
        {REGIONTYPE_BACK,
         ORIENTATION_LANDSCAPE,
         4,
         PERFORATION_1,
         {at(front * 1000), 0, 1000, 833}},
        {REGIONTYPE_FRONT,
         ORIENTATION_LANDSCAPE,
         4,
         PERFORATION_2,
         {at(back * 1000), 0, 1000, 833}},
        {REGIONTYPE_BACK, ORIENTATION_LANDSCAPE, 3, PERFORATION_1, {0, 0, at(back * 1000), 833}},
        {REGIONTYPE_OTHER, ORIENTATION_PORTRAIT, 4, PERFORATION_1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << " orientation " << c.orientation
                                        << " mode " << c.mode);
        const RECT r =
            guides.GetFormLayoutSource(c.region, c.orientation, c.mode, c.perforation, picture);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(EnvelopeGuides, FormLayoutDrawsThePanelOnAWhitePage) {
    const double zoom = 0.5;
    const CEnvelopeGuides guides(PAPERSIZETYPE_ENVELOPE_233X296, zoom, {880, 1118});
    layouttest::MemoryPicture picture(200, 300);
    picture.page.dib().Set(0, 0, RGB(0, 0, 0));
    // Fractional corners are rounded: 10.4 gives 10 and 20.6 gives 21.
    const POINT_2D origin{10.4, 20.6};
    const DBLSIZE panel = guides.GetFormLayoutPageSize(REGIONTYPE_BACK, ORIENTATION_PORTRAIT);
    // The back panel is 212 mm across and 98.25 mm down.
    EXPECT_DOUBLE_EQ(panel.width, Mm(212));
    EXPECT_DOUBLE_EQ(panel.height, Mm(98.25));
    EXPECT_DOUBLE_EQ(guides.GetFormLayoutPageSize(REGIONTYPE_FRONT, ORIENTATION_LANDSCAPE).width,
                     Mm(110));

    drawtest::Page target(500, 400);
    PatBlt(target.dc(), 0, 0, 500, 400, BLACKNESS);
    picture.stretched = true;
    // The back panel of a portrait whole-sheet layout comes turned.
    guides.DrawFormLayoutBuffer(target.dc(), origin, ORIENTATION_PORTRAIT, REGIONTYPE_BACK, 7,
                                REGIONTYPE_WHOLE_SHEET, PERFORATION_1, &picture);
    ASSERT_EQ(picture.calls.size(), 1U);
    const auto& call = picture.calls[0];
    EXPECT_EQ(call.destination.left, 10);
    EXPECT_EQ(call.destination.top, 21);
    // The far edge is rounded from the exact corner plus the zoomed panel size, not from the
    // rounded corner.
    EXPECT_EQ(call.destination.right, std::lround(10.4 + panel.width * zoom));
    EXPECT_EQ(call.destination.bottom, std::lround(20.6 + panel.height * zoom));
    EXPECT_TRUE(call.rotate180);
    EXPECT_TRUE(call.stretch);
    // The front panel in panel editing is not turned.
    guides.DrawFormLayoutBuffer(target.dc(), origin, ORIENTATION_PORTRAIT, REGIONTYPE_FRONT, 7,
                                REGIONTYPE_FRONT, PERFORATION_1, &picture);
    ASSERT_EQ(picture.calls.size(), 2U);
    EXPECT_FALSE(picture.calls[1].rotate180);

    // No form image on the whole sheet, a picture not drawn yet, or no
    // sheet code: only the white page.
    PatBlt(target.dc(), 0, 0, 500, 400, BLACKNESS);
    guides.DrawFormLayoutBuffer(target.dc(), origin, ORIENTATION_PORTRAIT, REGIONTYPE_WHOLE_SHEET,
                                0, REGIONTYPE_WHOLE_SHEET, PERFORATION_1, &picture);
    picture.ready = false;
    guides.DrawFormLayoutBuffer(target.dc(), origin, ORIENTATION_PORTRAIT, REGIONTYPE_FRONT, 7,
                                REGIONTYPE_FRONT, PERFORATION_1, &picture);
    // Neither the whole-sheet call with 0 nor the call with an unready picture drew the picture.
    EXPECT_EQ(picture.calls.size(), 2U);
    // (12, 23) lies inside the page drawn at the origin and turns white; (9, 23) is left of it and
    // stays black.
    EXPECT_EQ(target.At(12, 23), RGB(255, 255, 255));
    EXPECT_EQ(target.At(9, 23), RGB(0, 0, 0));
    const CEnvelopeGuides none(static_cast<PAPERSIZETYPE>(0), zoom, {880, 1118});
    picture.ready = true;
    none.DrawFormLayoutBuffer(target.dc(), origin, ORIENTATION_PORTRAIT, REGIONTYPE_FRONT, 7,
                              REGIONTYPE_FRONT, PERFORATION_1, &picture);
    // Guides with code 0 draw no picture even when it is ready.
    EXPECT_EQ(picture.calls.size(), 2U);
}

// Outline, bands and markers over a white sheet, compared with the golden
// image of each rotation.
TEST(EnvelopeGuideImages, OutlineBandsAndMarkers) {
    const double zoom = 0.5;
    struct Case {
        PAPERSIZETYPE code;
        int rotation;
        const char* name;
    };
    const Case cases[] = {
        {PAPERSIZETYPE_ENVELOPE_233X296, 0, "envelope-261-r0"},
        {PAPERSIZETYPE_ENVELOPE_233X296, 90, "envelope-261-r90"},
        {PAPERSIZETYPE_ENVELOPE_243X296, 180, "envelope-263-r180"},
        {PAPERSIZETYPE_ENVELOPE_233X391, 270, "envelope-262-r270"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DBLSIZE sheet = EnvelopePage(c.code);
        const bool landscape = c.rotation == 90 || c.rotation == 270;
        // Sides are swapped for the quarter turns, zoomed, and one pixel is added for truncation.
        drawtest::Page page(static_cast<int>((landscape ? sheet.height : sheet.width) * zoom) + 1,
                            static_cast<int>((landscape ? sheet.width : sheet.height) * zoom) + 1);
        const CEnvelopeGuides guides(c.code, zoom, sheet);
        // Bands go first and markers last, so each later layer is drawn over the earlier ones.
        guides.DrawEnvelopeBands(page.dc(), c.rotation);
        guides.DrawEnvelopeOutline(page.dc(), c.rotation);
        guides.DrawEnvelopeMarkers(page.dc(), c.rotation);
        // The comparison gives a message, never an empty string, when TOLVANE_GOLDEN_DIR is unset.
        const std::string difference = layouttest::CompareWithGolden(page, c.name);
        EXPECT_TRUE(difference.empty()) << difference;
    }
}

}  // namespace
