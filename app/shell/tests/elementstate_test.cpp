/*
 * Checks the state that ribbon elements keep or compute without a window. One part is a shared
 * record that passes text changes to its listeners and tracks which copy is active. The rest are
 * the rules numeric edits apply to keys and to their text while editing and after, plus list item
 * and panel caption geometry and history items. Every check is a direct call with literal inputs,
 * so each expected value can be traced by hand. No test shares state with another.
 */
#include "fennocshell/ribbon/elementstate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/text.h"

namespace {

using namespace shell;

// Listen returns the id that Forget takes. Setting equal text notifies no one, so the first
// listener hears only "12" and the second hears "12" and then "13".
TEST(ElementState, ElementsOfOneIdHearEachTextChangeOnce) {
    NumEditShared shared;
    std::vector<std::u16string> first, second;
    const int a = shared.Listen([&](const std::u16string& t) { first.push_back(t); });
    shared.Listen([&](const std::u16string& t) { second.push_back(t); });
    shared.SetText(u"12");
    shared.SetText(u"12");  // no change, nothing heard
    shared.Forget(a);
    shared.SetText(u"13");
    EXPECT_EQ(first, std::vector<std::u16string>{u"12"});
    EXPECT_EQ(second, (std::vector<std::u16string>{u"12", u"13"}));

    // ClearActiveCopy resets only when its id matches the active copy, and 0 means no copy is
    // active.
    shared.SetActiveCopy(7);
    shared.ClearActiveCopy(8);  // another element going away leaves it
    EXPECT_EQ(shared.ActiveCopy(), 7);
    shared.ClearActiveCopy(7);
    EXPECT_EQ(shared.ActiveCopy(), 0);
}

TEST(ElementState, KeysReachingTheEdits) {
    for (const char16_t key : {u'0', u'9', u'\b'}) {
        EXPECT_TRUE(AcceptsKey(NumEditKind::Whole, key));
        EXPECT_TRUE(AcceptsKey(NumEditKind::Length, key));
    }
    // Length rejects letters, signs, space and one control character. The stop is the only
    // non-digit it accepts.
    for (const char16_t key : {u'a', u'-', u'+', u' ', u'\x16'}) {
        EXPECT_FALSE(AcceptsKey(NumEditKind::Length, key)) << int(key);
    }
    EXPECT_FALSE(AcceptsKey(NumEditKind::Whole, u'.'));
    EXPECT_FALSE(AcceptsKey(NumEditKind::Angle, u'.'));
    EXPECT_TRUE(AcceptsKey(NumEditKind::Length, u'.'));

    // KeepsLengthResult is given the old text, the key and the text that would result. A stop as
    // the first character, a second stop and a Backspace leaving a stop first are all refused.
    EXPECT_FALSE(KeepsLengthResult(u"", u'.', u"."));          // first character
    EXPECT_FALSE(KeepsLengthResult(u"12.5", u'.', u"12.5."));  // a second stop
    EXPECT_FALSE(KeepsLengthResult(u"5", u'\b', u".5"));       // Backspace leaving one first
    EXPECT_TRUE(KeepsLengthResult(u"12", u'.', u"12."));
    EXPECT_TRUE(KeepsLengthResult(u"12.", u'5', u"12.5"));

    // The arguments are text, selection start, selection end and key. Backspace at 4..4 deletes
    // the character before the caret, typing over 0..2 replaces "12", and Backspace at 0 changes
    // nothing. A selection past the end is taken as the end, so "1" with 9..9 appends.
    EXPECT_EQ(TextAfterKey(u"12.5", 4, 4, u'\b'), u"12.");
    EXPECT_EQ(TextAfterKey(u"12.5", 0, 2, u'7'), u"7.5");
    EXPECT_EQ(TextAfterKey(u"12.5", 0, 0, u'\b'), u"12.5");
    EXPECT_EQ(TextAfterKey(u"1", 9, 9, u'.'), u"1.");  // a selection past the end
}

TEST(ElementState, TextsWhileEditingAndAfter) {
    const struct {
        NumEditKind kind;
        std::u16string_view shown, unit, editing;
    } editing[] = {
        {NumEditKind::Angle, u"270 deg", u"", u"270"},
        {NumEditKind::Length, u"12.5 mm", u"mm", u"12.5"},
        {NumEditKind::Length, u"1.25 inch", u"inch", u"1.25"},
        {NumEditKind::Length, u"3.7 pt", u"pt", u"4"},
        {NumEditKind::Length, u"", u"mm", u""},
        {NumEditKind::Whole, u"20", u"", u"20"},
    };
    // EditingText strips the unit. For pt it gives a whole number, so 3.7 shows as 4, and empty
    // text stays empty.
    for (const auto& c : editing) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.shown));
        EXPECT_EQ(EditingText(c.kind, c.shown, c.unit), c.editing);
    }
    const struct {
        NumEditKind kind;
        std::u16string_view pending, unit, applied;
    } applied[] = {
        // No number reads as 0, which the element then clamps; only an
        // empty text stays empty.
        {NumEditKind::Whole, u"0", u"", u"0"},
        {NumEditKind::Whole, u"abc", u"", u"0"},
        {NumEditKind::Whole, u"", u"", u""},
        {NumEditKind::Length, u"0", u"mm", u"0.0 mm"},
        {NumEditKind::Angle, u"0", u"", u"0 deg"},
        {NumEditKind::MailNumber, u"7.9", u"", u"7"},
        {NumEditKind::Angle, u"45", u"", u"45 deg"},
        {NumEditKind::Length, u"12.54", u"mm", u"12.5 mm"},
        {NumEditKind::Length, u"1.256", u"inch", u"1.26 inch"},
    };
    // Decimals follow the unit: mm keeps one (12.54 gives 12.5) and inch keeps two (1.256 gives
    // 1.26). Angles are whole, with the suffix from the last argument. MailNumber drops the
    // fraction, so 7.9 gives 7.
    for (const auto& c : applied) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.pending));
        EXPECT_EQ(AppliedText(c.kind, c.pending, c.unit, u"deg"), c.applied);
    }
}

TEST(ElementState, SpinPositionFollowsTheShownDecimals) {
    // The position is the number times ten to the given decimals: 12.5 with 1 gives 125, and 1.25
    // with 2 gives 125. Empty text gives 0, and a value too large for int gives INT_MAX.
    EXPECT_EQ(SpinPositionFromText(u"", 1), 0);
    EXPECT_EQ(SpinPositionFromText(u"12.5 mm", 1), 125);
    EXPECT_EQ(SpinPositionFromText(u"1.25 inch", 2), 125);
    EXPECT_EQ(SpinPositionFromText(u"7", 0), 7);
    EXPECT_EQ(SpinPositionFromText(u"1e300", 2), INT_MAX);
}

TEST(ElementState, ListItemSizeByPicturePlace) {
    ListItemMetrics beside{.pictureWidth = 96,
                           .pictureHeight = 20,
                           .textWidth = 40,
                           .textHeight = 14,
                           .pictureBeside = true};
    // With the picture beside the text: width 40+96+4+11 = 151 and height 20. Without a picture
    // the sizes are 70 by 18, and with the picture above they are 32 by 48.
    EXPECT_EQ(ListItemSize(beside).width, 40 + 96 + 4 + 11);
    EXPECT_EQ(ListItemSize(beside).height, 20 + 4 - 4);
    beside.pictureWidth = 0;
    beside.pictureHeight = 0;
    EXPECT_EQ(ListItemSize(beside).width, 40 + 4 + 26);
    EXPECT_EQ(ListItemSize(beside).height, 4 + 14);
    ListItemMetrics above{
        .pictureWidth = 32, .pictureHeight = 32, .textWidth = 40, .textHeight = 14};
    EXPECT_EQ(ListItemSize(above).width, 32);
    EXPECT_EQ(ListItemSize(above).height, 32 + 14 + 2);
}

TEST(ElementState, PanelCaptionEndsAtTheLauncher) {
    // With the launcher at 95, the text ends so that x+width+1 is 94, which makes the width 83.
    // Without a launcher (-1), the rectangle is inset to x 11 and height 14. Widths 102 and 101
    // both give 99.
    const Rect withLauncher = PanelCaptionTextRect({10, 80, 100, 16}, 95);
    EXPECT_EQ(withLauncher.x, 10);
    EXPECT_EQ(withLauncher.y, 80);
    EXPECT_EQ(withLauncher.x + withLauncher.width + 1, 95 - 1);
    const Rect even = PanelCaptionTextRect({10, 80, 102, 16}, -1);
    EXPECT_EQ(even.x, 11);
    EXPECT_EQ(even.width, 99);
    EXPECT_EQ(even.height, 14);
    EXPECT_EQ(PanelCaptionTextRect({10, 80, 101, 16}, -1).width, 99);
}

TEST(ElementState, HistoryItemsStartEmptyAndSkipBlanks) {
    // Blank entries are dropped and an empty item is put first. An empty input gives a single
    // empty item.
    EXPECT_EQ(HistoryItems({u"Mr.", u"", u"Dr."}),
              (std::vector<std::u16string>{u"", u"Mr.", u"Dr."}));
    EXPECT_EQ(HistoryItems({}), std::vector<std::u16string>{u""});
}

}  // namespace
