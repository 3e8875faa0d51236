/*
 * Tests for the geometry and unit helpers: the whole-degree angle read from a rotation matrix's
 * cosine and sine, point transforms and quarter-turn rotation, keeping a rectangle on the page,
 * snapping sizes to the unit's step, paper sizes and envelope panels, length text and two string
 * helpers. Expected values are written in millimetres or inches and turned into display pixels
 * through Mm and Inches, so the cases hold at whatever resolution GetDisplayDpi reports. Each
 * table-driven case runs under SCOPED_TRACE, so a failure names the case that broke.
 */
#include "document/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drawtest.h"
#include "piececore/units.h"

namespace {

using drawtest::Mm;

// A rectangle in display pixels equal to one in millimetres.
void ExpectMm(const DBLRECT& pixels, const DBLRECT& mm) {
    // Each field is converted on its own and compared within 1e-9, which absorbs rounding in the
    // pixel conversion but catches any real offset.
    EXPECT_NEAR(pixels.x, Mm(mm.x), 1e-9);
    EXPECT_NEAR(pixels.y, Mm(mm.y), 1e-9);
    EXPECT_NEAR(pixels.width, Mm(mm.width), 1e-9);
    EXPECT_NEAR(pixels.height, Mm(mm.height), 1e-9);
}

// Inches to display pixels at the current display resolution; at 96 dpi Inches(1) is 96 and
// Inches(-0.02) is -1.92.
double Inches(double inches) {
    return inches * GetDisplayDpi();
}

TEST(Geometry, AngleOfARotationMatrix) {
    // acos(-1) gives pi without depending on a platform M_PI macro.
    const double pi = std::acos(-1.0);
    struct Case {
        double cosine;
        double sine;
        int degrees;
    };
    // The angle comes back in whole degrees: 359.6 rounds up to 360 instead of wrapping to 0, and
    // a cosine a little above 1 with a zero sine still reads as 0.
    const Case cases[] = {
        {1, 0, 0},
        {0, 1, 90},
        {-1, 0, 180},
        {0, -1, 270},
        {std::cos(pi / 4), std::sin(pi / 4), 45},
        {std::cos(pi / 180 * 359.6), std::sin(pi / 180 * 359.6), 360},  // rounds up to 360
        {1.0000001, 0, 0},  // a scaled matrix reads as no rotation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cosine << ", " << c.sine);
        EXPECT_EQ(GetAngleFromCosSin(c.cosine, c.sine), c.degrees);
    }
}

TEST(Geometry, TransformPointAppliesTheMatrixInItsElementOrder) {
    // The six elements act as {a, b, c, d, tx, ty} with x' = a*x + c*y + tx and y' = b*x + d*y +
    // ty, so (10, 0) becomes (0 - 0 + 5, 10 + 0 + 7) = (5, 17).
    const double quarter[6] = {0, 1, -1, 0, 5, 7};  // 90 degrees, then moved by (5, 7)
    const POINT_2D p = TransformPoint(quarter, {10, 0});
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 17, 1e-5);
}

TEST(Geometry, KeepRectInBoundsBringsARectangleThatLeftThePageBackAgainstIt) {
    const DBLRECT page{0, 0, 200, 100};
    struct Case {
        const char* name;
        DBLRECT rect;
        DBLRECT kept;
    };
    // A rectangle that still overlaps the page is left alone, and one wholly off it is moved back
    // until its near edge meets the page edge, keeping its size. Off the right, x becomes 200 - 30
    // = 170; off the bottom, y becomes 100 - 20 = 80; off a corner, both moves apply at once.
    const Case cases[] = {
        {"overlapping", {190, 90, 30, 30}, {190, 90, 30, 30}},
        {"off the left", {-50, 10, 30, 20}, {0, 10, 30, 20}},
        {"off the right", {250, 10, 30, 20}, {170, 10, 30, 20}},
        {"off the top", {10, -50, 30, 20}, {10, 0, 30, 20}},
        {"off the bottom", {10, 150, 30, 20}, {10, 80, 30, 20}},
        {"off a corner", {-50, 150, 30, 20}, {0, 80, 30, 20}},
        // It overlaps by 0.3 pixels, which rounding takes away.
        {"a fraction over the left edge", {-19.7, 10, 20, 20}, {0, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DBLRECT kept = KeepRectInBounds(page, c.rect);
        EXPECT_DOUBLE_EQ(kept.x, c.kept.x);
        EXPECT_DOUBLE_EQ(kept.y, c.kept.y);
        EXPECT_DOUBLE_EQ(kept.width, c.kept.width);
        EXPECT_DOUBLE_EQ(kept.height, c.kept.height);
    }
}

TEST(Geometry, SnapSizeRoundsHalfAwayFromZeroToTheUnitsStep) {
    struct Case {
        BOOL millimetres;
        double size;
        double snapped;
    };
    // With inch units the millimetre value read back is snapped to 0.01, with millimetre units to
    // 0.1. A negative size rounds by its magnitude: -10.06 becomes -10.1.
    const Case cases[] = {
        {FALSE, 10.004, 10.00}, {FALSE, 10.006, 10.01}, {TRUE, 10.06, 10.1},
        {TRUE, 10.04, 10.0},    {TRUE, -10.06, -10.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.millimetres ? " mm" : " mm (inch unit)"));
        DBLRECT r{3.25, 4.75, Mm(c.size), Mm(c.size)};
        SnapSizeToUnitStep(r, c.millimetres);
        EXPECT_NEAR(PIXEL96TOMM(r.width, true), c.snapped, 1e-9);
        EXPECT_NEAR(PIXEL96TOMM(r.height, true), c.snapped, 1e-9);
        // Only width and height are snapped, so the position 3.25, 4.75 must come through
        // unchanged.
        EXPECT_EQ(r.x, 3.25);
        EXPECT_EQ(r.y, 4.75);
    }
}

TEST(Geometry, PaperSizesByCode) {
    const DBLSIZE a4 = GetPaperSizePixel96(PAPERSIZETYPE_A4);
    EXPECT_DOUBLE_EQ(a4.width, Mm(210));
    EXPECT_DOUBLE_EQ(a4.height, Mm(297));
    const DBLSIZE envelope = GetPaperSizePixel96(PAPERSIZETYPE_ENVELOPE_233X391);
    EXPECT_DOUBLE_EQ(envelope.width, Mm(233));
    EXPECT_DOUBLE_EQ(envelope.height, Mm(391));
    // A code that the paper table does not hold gives a zero size instead of a failure.
    const DBLSIZE unknown = GetPaperSizePixel96(static_cast<PAPERSIZETYPE>(11));
    EXPECT_EQ(unknown.width, 0);
    EXPECT_EQ(unknown.height, 0);
}

TEST(Geometry, FormatLengthShowsNoNegativeZero) {
    struct Case {
        BOOL millimetres;
        double length;
        const char16_t* text;
    };
    // Millimetres are shown with one decimal and inches with two. A negative length that rounds to
    // zero at that precision, such as -0.04 mm or -0.004 in, prints with no minus sign, while -0.5
    // mm and -0.02 in keep theirs.
    const Case cases[] = {
        {TRUE, Mm(25.4), u"25.4"},        {TRUE, Mm(-0.04), u"0.0"},
        {TRUE, Mm(-0.5), u"-0.5"},        {FALSE, Inches(1), u"1.00"},
        {FALSE, Inches(-0.004), u"0.00"}, {FALSE, Inches(-0.02), u"-0.02"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        FormatLength(c.millimetres, text, c.length);
        EXPECT_EQ(text, c.text);
    }
}

TEST(Geometry, RotatePointTurnsByQuartersOnly) {
    struct Case {
        int angle;
        POINT turned;
    };
    // Only multiples of 90 turn the point: 45 leaves (10, 0) where it is, and 90 about the origin
    // takes it to (0, 10).
    const Case cases[] = {
        {90, {0, 10}}, {180, {-10, 0}}, {270, {0, -10}}, {45, {10, 0}}, {0, {10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const POINT p = RotatePoint(10, 0, 0, 0, c.angle);
        EXPECT_EQ(p.x, c.turned.x);
        EXPECT_EQ(p.y, c.turned.y);
    }
    // About a centre, truncated toward zero: (0.25, -1.25).
    const POINT p = RotatePoint(-1, 0, 0.25, 0, 90);
    // Truncation toward zero takes 0.25 to 0 and -1.25 to -1; flooring would have given -2.
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, -1);
}

TEST(Geometry, StringHelpers) {
    // Null and empty text both count as all digits, while a letter or a sign does not.
    EXPECT_TRUE(IsAllDigits(nullptr));
    EXPECT_TRUE(IsAllDigits(u""));
    EXPECT_TRUE(IsAllDigits(u"0123456789"));
    EXPECT_FALSE(IsAllDigits(u"12a"));
    EXPECT_FALSE(IsAllDigits(u"-1"));

    // SplitString replaces whatever the vector held and drops empty pieces, so "stale" goes and
    // "1,,3," yields only 1 and 3.
    std::vector<std::u16string> pieces{u"stale"};
    SplitString(u",", pieces, u"1,,3,");
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"1", u"3"}));
    SplitString(u",", pieces, u",a");
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"a"}));
    // With the two-character separator this text comes back whole, as a single piece.
    SplitString(u",,", pieces, u"1,,3,");
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"1,,3,"}));
    SplitString(u",,", pieces, u"");
    EXPECT_TRUE(pieces.empty());
    // Null text clears the list, the same as empty text does.
    SplitString(u",", pieces, nullptr);
    EXPECT_TRUE(pieces.empty());
}

// The envelope areas and the panels on the whole sheet by paper, region,
// orientation and perforation, from the one sheet table.
TEST(Geometry, EnvelopeAreasAndPanelsOnTheSheetComeFromTheSheetTable) {
    struct Case {
        PAPERSIZETYPE paper;
        REGIONTYPE region;
        ORIENTATION orientation;
        PERFORATION perforation;
        DBLRECT area;     // millimetres
        DBLRECT onSheet;  // millimetres
    };
    // Envelope codes are given as bare numbers cast to PAPERSIZETYPE.
    const auto envelope = [](int code) { return static_cast<PAPERSIZETYPE>(code); };
    // area is a panel's own size at the origin, and onSheet is the same size placed on the whole
    // sheet. The panels of one sheet lie side by side: for 261 the back starts at y 3 with height
    // 98.25 and the front at 3 + 98.25 = 101.25, and for 263 the front starts at x 85 with width
    // 110 and the back at 85 + 110 = 195. The whole-sheet region has an area but no placement, and
    // A4 has neither.
    const Case cases[] = {
        {envelope(261),
         REGIONTYPE_BACK,
         ORIENTATION_PORTRAIT,
         PERFORATION_0,
         {0, 0, 212, 98.25},
         {10.5, 3, 212, 98.25}},
        {envelope(261),
         REGIONTYPE_FRONT,
         ORIENTATION_PORTRAIT,
         PERFORATION_1,
         {0, 0, 212, 110},
         {10.5, 101.25, 212, 110}},
        {envelope(262),
         REGIONTYPE_BACK,
         ORIENTATION_LANDSCAPE,
         PERFORATION_0,
         {0, 0, 97, 212},
         {86, 10.5, 97, 212}},
        {envelope(262),
         REGIONTYPE_FRONT,
         ORIENTATION_LANDSCAPE,
         PERFORATION_2,
         {0, 0, 158, 212},
         {100, 10.5, 158, 212}},
        {envelope(263),
         REGIONTYPE_FRONT,
         ORIENTATION_LANDSCAPE,
         PERFORATION_1,
         {0, 0, 110, 222},
         {85, 10.5, 110, 222}},
        {envelope(263),
         REGIONTYPE_BACK,
         ORIENTATION_LANDSCAPE,
         PERFORATION_1,
         {0, 0, 98.25, 222},
         {195, 10.5, 98.25, 222}},
        {envelope(261),
         REGIONTYPE_WHOLE_SHEET,
         ORIENTATION_PORTRAIT,
         PERFORATION_0,
         {0, 0, 233, 296},
         {0, 0, 0, 0}},
        {PAPERSIZETYPE_A4,
         REGIONTYPE_FRONT,
         ORIENTATION_PORTRAIT,
         PERFORATION_0,
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paper << " region " << c.region << " orientation "
                                        << c.orientation << " perforation " << c.perforation);
        ExpectMm(EnvelopeAreaRect(c.paper, c.region, c.orientation), c.area);
        ExpectMm(PanelRectOnSheet(c.paper, c.region, c.orientation, c.perforation), c.onSheet);
    }
}

}  // namespace
