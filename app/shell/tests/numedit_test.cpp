/*
 * Tests of numeric edit text: whole numbers clamped and truncated, angles set to right angles with
 * a unit, lengths held in pixels but shown and typed in mm or inches, and the two-step command of
 * LiveCommit. Each case feeds typed text or a value and compares the rewritten text and value;
 * UnitLength's limits and value are in pixels, while its text and spin values are in the unit.
 */
#include "fennocshell/numedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "piececore/units.h"
#include "win32/text.h"

namespace {

using namespace shell;

TEST(NumEdit, WholeNumberIsClampedAndTruncated) {
    const struct {
        std::u16string typed, shown;
    } cases[] = {{u"25", u"20"}, {u"3.7", u"3"}, {u"0", u"1"}, {u"abc", u"1"}, {u"12", u"12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.typed));
        std::u16string text = c.typed;
        NormalizeWholeText(text, {1, 20});
        EXPECT_EQ(text, c.shown);
    }
}

TEST(NumEdit, AngleStepsToRightAngles) {
    const struct {
        std::u16string typed, shown;
    } cases[] = {{u"45", u"90 deg"}, {u"300", u"270 deg"}, {u"400", u"90 deg"},
                 {u"-10", u"0 deg"}, {u"180", u"180 deg"}, {u"359", u"270 deg"},
                 {u"360", u"0 deg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.typed));
        std::u16string text = c.typed;
        NormalizeAngleText(text, {0, 270}, u"deg");
        EXPECT_EQ(text, c.shown);
    }
    // Spinning wraps: up from 270 gives 0 with a position of -90, down from 0 gives 270 with a
    // position of 360, one step past the range on the other side.
    const AngleStep up = SpinAngle(270, 1);
    EXPECT_EQ(up.value, 0);
    EXPECT_EQ(up.position, -90);
    const AngleStep down = SpinAngle(0, -1);
    EXPECT_EQ(down.value, 270);
    EXPECT_EQ(down.position, 360);
    EXPECT_EQ(SpinAngle(90, 1).value, 180);
}

// Limits run from 0 to maxPixels; mm shows one decimal, any other unit two.
UnitLength Length(const char16_t* unit, double maxPixels) {
    UnitLength length;
    length.unit = unit;
    length.minimum = 0;
    length.maximum = maxPixels;
    length.digits = std::u16string(unit) == u"mm" ? 1 : 2;
    return length;
}

TEST(UnitEdit, TypedLengthIsClampedToTheRangeInItsUnit) {
    const double max100mm = MMTOPIXEL96(100, true);
    UnitLength mm = Length(u"mm", max100mm);
    std::u16string text = u"120";
    // "120" mm exceeds the 100 mm limit, so the returned length, the text and the pixel value are
    // all the maximum.
    EXPECT_DOUBLE_EQ(mm.NormalizeText(text), 100.0);
    EXPECT_EQ(text, u"100.0 mm");
    EXPECT_NEAR(mm.value, max100mm, 1e-9);

    UnitLength inch = Length(u"inch", max100mm);
    text = u"5";
    inch.NormalizeText(text);
    // 5 inches exceed the same 100 mm limit, shown as 100 / 25.4 = 3.937, i.e. 3.94 inch.
    EXPECT_EQ(text, u"3.94 inch");

    text = u"1.25";
    inch.NormalizeText(text);
    EXPECT_EQ(text, u"1.25 inch");
    // 1.25 inches at 96 pixels each is 120 pixels.
    EXPECT_DOUBLE_EQ(inch.value, 120.0);

    // Any length, outside the range too, as the unit shows it.
    EXPECT_EQ(mm.Text(-MMTOPIXEL96(999.9, true)), u"-999.9 mm");
    EXPECT_EQ(inch.Text(-120.0), u"-1.25 inch");
}

// A range update writes the value again in its unit: an inch value keeps its
// two decimals, as on every other path.
TEST(UnitEdit, RangeUpdateKeepsTheValueOfEachUnit) {
    const struct {
        const char16_t* unit;
        double value;  // pixels
        std::u16string shown;
    } cases[] = {{u"inch", 120.0, u"1.25 inch"},
                 {u"inch", 100.8, u"1.05 inch"},
                 {u"mm", MMTOPIXEL96(12.5, true), u"12.5 mm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.shown));
        UnitLength length = Length(c.unit, 960);
        length.value = c.value;
        std::u16string text = u"shown";
        // The text is rewritten from value alone, so "shown" is replaced: 100.8 pixels is 1.05
        // inches.
        length.UpdateRange(text);
        EXPECT_EQ(text, c.shown);
        EXPECT_NEAR(length.value, c.value, 1e-9);
    }
}

TEST(UnitEdit, SpinRangeAndSteps) {
    UnitLength inch = Length(u"inch", 960);  // 10 inches
    std::u16string empty;
    inch.UpdateRange(empty);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(inch.spin.minimum, 0);
    // The spin counts hundredths of an inch: 960 pixels is 10 inches, spin maximum 1000.
    EXPECT_EQ(inch.spin.maximum, 1000);
    // SpinText adds the step and clamps: 999 + 5 gives 1000, shown as 10.000000; 0 - 1 stays at 0;
    // 125 + 1 gives 1.26.
    EXPECT_EQ(inch.SpinText(999, 5), u"10.000000");
    EXPECT_EQ(inch.SpinText(0, -1), u"0.000000");
    EXPECT_EQ(inch.SpinText(125, 1), u"1.260000");

    UnitLength open;
    open.unit = u"mm";
    open.UpdateRange(empty);
    // With no limits set, the spin range is ±INT_MAX.
    EXPECT_EQ(open.spin.minimum, -INT_MAX);
    EXPECT_EQ(open.spin.maximum, INT_MAX);
    EXPECT_EQ(open.SpinText(INT_MAX, 1), u"2147483647.000000");
    // Scaled by 100 and rounded: 0.125 gives 13, -1.005 gives -100.
    EXPECT_EQ(inch.ScaleToSpin(-1.005), -100);
    EXPECT_EQ(inch.ScaleToSpin(0.125), 13);
}

// The handler runs once with live set; unless it answers kInvalid, it runs again with live cleared
// and the normalized text ("25" becomes "20") goes into the edit.
TEST(LiveCommit, HandlerVerdictDecidesTheSecondCommand) {
    const struct {
        const char* name;
        int verdict;
        std::vector<bool> liveFlags;  // the live flag seen by each command
        std::u16string editText;
    } cases[] = {
        {"invalid keeps the text, no second command", LiveCommit::kInvalid, {true}, u"before"},
        {"no verdict commits", LiveCommit::kNoVerdict, {true, false}, u"20"},
        {"valid commits", LiveCommit::kValid, {true, false}, u"20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveCommit commit;
        std::u16string editText = u"before";
        std::vector<bool> seen;
        commit.Commit(
            u"25", editText,
            [](std::u16string& text) {
                NormalizeWholeText(text, {1, 20});
            },
            [&] {
                seen.push_back(commit.live);
                EXPECT_EQ(commit.liveText, u"25");
                // Only the live call may set a verdict, since the second call happens only after
                // it.
                if (commit.live) commit.validState = c.verdict;
            });
        EXPECT_EQ(seen, c.liveFlags);
        EXPECT_EQ(editText, c.editText);
        EXPECT_FALSE(commit.live);
    }
}

}  // namespace
