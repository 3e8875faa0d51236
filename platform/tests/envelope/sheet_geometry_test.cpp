// The envelope sheet's regions, panel origins and the placement of a piece,
// checked in millimetres against the sheet table.
#include <gtest/gtest.h>

#include <string>

#include "envelope/sheet_geometry.h"
#include "platform_env.h"

using namespace piececore;

namespace {

// Millimetres in display pixels (at the resolution this run gives the
// platform) and in PIXEL96.
double Display(double mm) {
    // Millimetres to inches, times the dots per inch; for example, 25.4 mm is 96 at 96 dpi.
    return mm / 25.4 * piececore_test::TestDisplayDpi();
}
double Px96(double mm) {
    return mm / 25.4 * 96;
}

// Converts each expected millimetre field through unit and compares it within 1e-9. The same
// millimetres can therefore check both display-pixel and PIXEL96 results.
void ExpectRect(const DBLRECT& got, const DBLRECT& mm, double (*unit)(double)) {
    EXPECT_NEAR(got.x, unit(mm.x), 1e-9);
    EXPECT_NEAR(got.y, unit(mm.y), 1e-9);
    EXPECT_NEAR(got.width, unit(mm.width), 1e-9);
    EXPECT_NEAR(got.height, unit(mm.height), 1e-9);
}

constexpr auto kPortrait = ORIENTATION_PORTRAIT;
constexpr auto kLandscape = ORIENTATION_LANDSCAPE;
constexpr auto kFront = REGIONTYPE_FRONT;
constexpr auto kBack = REGIONTYPE_BACK;
constexpr auto kWhole = REGIONTYPE_WHOLE_SHEET;

// In the table, onSheet is panelArea shifted by the sheet margin: (10.5, 3) mm in portrait and (3,
// 10.5) mm in landscape. The whole sheet is the same in both.
struct RegionCase {
    int paper;
    ORIENTATION orientation;
    REGIONTYPE region;
    DBLRECT panelArea;  // mm
    DBLRECT onSheet;    // mm
};

const RegionCase kRegionCases[] = {
    {261, kPortrait, kBack, {0, 0, 212, 98.25}, {10.5, 3, 212, 98.25}},
    {261, kPortrait, kFront, {0, 98.25, 212, 110}, {10.5, 101.25, 212, 110}},
    {261, kPortrait, kWhole, {0, 0, 233, 296}, {0, 0, 233, 296}},
    {262, kLandscape, kBack, {0, 0, 97, 212}, {3, 10.5, 97, 212}},
    {262, kLandscape, kFront, {97, 0, 158, 212}, {100, 10.5, 158, 212}},
    {262, kLandscape, kWhole, {0, 0, 391, 233}, {0, 0, 391, 233}},
    {263, kPortrait, kFront, {0, 98.25, 222, 110}, {10.5, 101.25, 222, 110}},
    {263, kLandscape, kWhole, {0, 0, 296, 243}, {0, 0, 296, 243}},
    // Any other paper code: every value 0.
    {9, kPortrait, kBack, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {0, kLandscape, kWhole, {0, 0, 0, 0}, {0, 0, 0, 0}},
};

// Each case runs the same millimetres through three calls: two in display pixels, then the sheet
// rectangle in PIXEL96. An ASSERT failure ends the whole test, not only the current case.
TEST(GeometryTest, RegionRectanglesFollowTheSheetTable) {
    for (const RegionCase& c : kRegionCases) {
        SCOPED_TRACE(std::to_string(c.paper) + " orientation " + std::to_string(c.orientation) +
                     " region " + std::to_string(c.region));
        const auto paper = static_cast<PAPERSIZETYPE>(c.paper);
        DBLRECT rect{};
        ASSERT_TRUE(GetPanelAreaRect(paper, c.region, c.orientation, rect));
        ExpectRect(rect, c.panelArea, Display);
        ASSERT_TRUE(GetSheetRegionRect(paper, c.region, c.orientation, rect));
        ExpectRect(rect, c.onSheet, Display);
        ASSERT_TRUE(GetSheetRegionRect96(paper, c.region, c.orientation, rect));
        ExpectRect(rect, c.onSheet, Px96);
    }
}

TEST(GeometryTest, RegionsWithoutARectangleFail) {
    // None of these region values has a rectangle, so every geometry call must return false for
    // them.
    for (const int region : {1, 5, 0, -3}) {
        SCOPED_TRACE(region);
        const auto r = static_cast<REGIONTYPE>(region);
        DBLRECT rect{7, 7, 7, 7};
        EXPECT_FALSE(GetPanelAreaRect(PAPERSIZETYPE_ENVELOPE_233X296, r, kPortrait, rect));
        EXPECT_FALSE(GetSheetRegionRect(PAPERSIZETYPE_ENVELOPE_233X296, r, kLandscape, rect));
        EXPECT_FALSE(GetSheetRegionRect96(PAPERSIZETYPE_ENVELOPE_233X391, r, kPortrait, rect));
        EXPECT_FALSE(GetEnvelopePieceRect96(PAPERSIZETYPE_ENVELOPE_233X296, r, kLandscape,
                                            PERFORATION_1, rect));
        EXPECT_FALSE(GetSwappedPanelAreaRect(PAPERSIZETYPE_ENVELOPE_233X296, r, rect));
    }
    DBLRECT rect{};
    // The swapped panel area also rejects the whole sheet, even though the other calls accept it.
    EXPECT_FALSE(GetSwappedPanelAreaRect(PAPERSIZETYPE_ENVELOPE_233X296, kWhole, rect));
}

// These cases give the origins these inputs yield. Portrait gives the margin (10.5, 3) mm.
// Landscape with perforation 0 or 1 gives x 85 or 86 mm, depending on the paper. Perforation 2
// gives the 3 mm margin. Paper code 1 gives (0, 0).
TEST(GeometryTest, PanelOriginOfTheWholeSheetView) {
    const struct {
        int paper;
        ORIENTATION orientation;
        PERFORATION perforation;
        POINT_2D mm;
    } cases[] = {
        {261, kPortrait, PERFORATION_1, {10.5, 3}},   {261, kLandscape, PERFORATION_0, {85, 10.5}},
        {262, kLandscape, PERFORATION_0, {86, 10.5}}, {263, kLandscape, PERFORATION_1, {85, 10.5}},
        {262, kLandscape, PERFORATION_2, {3, 10.5}},  {1, kLandscape, PERFORATION_0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.paper) + " orientation " + std::to_string(c.orientation) +
                     " perforation " + std::to_string(c.perforation));
        const POINT_2D origin =
            GetPanelOrigin(static_cast<PAPERSIZETYPE>(c.paper), c.orientation, c.perforation);
        EXPECT_NEAR(origin.x, Display(c.mm.x), 1e-9);
        EXPECT_NEAR(origin.y, Display(c.mm.y), 1e-9);
    }
}

// On 263 landscape with perforation 1, the front comes first at 85 mm and the back follows at 85 +
// 110 = 195 mm. The other cases keep the unswapped sheet rectangles.
TEST(GeometryTest, EnvelopeImageSwapsPanelsOnlyOnLandscapeWithPerforation1) {
    const struct {
        int paper;
        ORIENTATION orientation;
        PERFORATION perforation;
        REGIONTYPE region;
        DBLRECT mm;
    } cases[] = {
        {263, kLandscape, PERFORATION_1, kFront, {85, 10.5, 110, 222}},
        {263, kLandscape, PERFORATION_1, kBack, {195, 10.5, 98.25, 222}},
        {263, kLandscape, PERFORATION_1, kWhole, {0, 0, 296, 243}},
        // Perforation 0 starts the panel area at the margin, where the
        // whole-sheet view of the form layout puts it at 86 mm.
        {262, kLandscape, PERFORATION_0, kBack, {3, 10.5, 97, 212}},
        {262, kLandscape, PERFORATION_2, kFront, {100, 10.5, 158, 212}},
        {261, kPortrait, PERFORATION_1, kBack, {10.5, 3, 212, 98.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.paper) + " perforation " + std::to_string(c.perforation) +
                     " region " + std::to_string(c.region));
        DBLRECT rect{};
        ASSERT_TRUE(GetEnvelopePieceRect96(static_cast<PAPERSIZETYPE>(c.paper), c.region,
                                           c.orientation, c.perforation, rect));
        ExpectRect(rect, c.mm, Px96);
    }
}

// Worked example. The region's centre is (110, 70) and half the pasted size is (20, 15), so the
// upright piece lands at (95, 53) after adding the offset (5, -2). Turned, the offset is
// subtracted instead, giving (85, 57).
TEST(GeometryTest, PieceIsCentredAndMovedByItsOffset) {
    const DBLRECT region{10, 20, 200, 100};
    const DBLSIZE pasted{40, 30};
    const POINT_2D offset{5, -2};
    const POINT_2D upright = PlacePiece(region, pasted, offset, false);
    EXPECT_DOUBLE_EQ(upright.x, 10 + 100 - 20 + 5);
    EXPECT_DOUBLE_EQ(upright.y, 20 + 50 - 15 - 2);
    const POINT_2D turned = PlacePiece(region, pasted, offset, true);
    EXPECT_DOUBLE_EQ(turned.x, 10 + 100 - 20 - 5);
    EXPECT_DOUBLE_EQ(turned.y, 20 + 50 - 15 + 2);
    // An empty region's centre is its corner.
    const POINT_2D empty = PlacePiece(DBLRECT{0, 0, 0, 0}, pasted, offset, false);
    EXPECT_DOUBLE_EQ(empty.x, -20 + 5);
    EXPECT_DOUBLE_EQ(empty.y, -15 - 2);
}

}  // namespace
