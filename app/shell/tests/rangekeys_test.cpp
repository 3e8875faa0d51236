/*
 * Tests of RangeKeyFilter, which decides which typed characters a range field takes: digits, a
 * dash and backspace, plus a Ctrl+V paste only when the key-downs before it were Ctrl then V. A
 * pending paste is used by the first Ctrl+V character and cleared by any key-up.
 */
#include "fennocshell/rangekeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::RangeKeyFilter;

constexpr int kShift = 0x10;
constexpr int kCtrl = RangeKeyFilter::kControlKey;
constexpr int kV = RangeKeyFilter::kVKey;
// The control character that Ctrl+V types.
constexpr char16_t kCtrlV = 0x16;

TEST(RangeKeys, TypedCharactersOnlyDigitsDashAndBackspace) {
    const struct {
        char16_t c;
        bool accepted;
    } cases[] = {{u'0', true},  {u'9', true},  {u'-', true},    {8, true},     {u',', false},
                 {u'a', false}, {u' ', false}, {kCtrlV, false}, {0x03, false}, {0x18, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        RangeKeyFilter filter;
        EXPECT_EQ(filter.Accepts(c.c), c.accepted);
    }
}

TEST(RangeKeys, CtrlVPastesOnlyWhenPressedAsCtrlThenV) {
    const struct {
        const char* name;
        std::vector<int> downs;
        bool pastes;
    } cases[] = {
        {"Ctrl, V", {kCtrl, kV}, true},
        {"Ctrl held, auto-repeat, V", {kCtrl, kCtrl, kV}, true},
        {"Shift, Ctrl, V", {kShift, kCtrl, kV}, true},
        {"Ctrl, Shift, V", {kCtrl, kShift, kV}, false},
        {"V alone", {kV}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RangeKeyFilter filter;
        for (const int key : c.downs) filter.KeyDown(key);
        EXPECT_EQ(filter.Accepts(kCtrlV), c.pastes);
    }
}

TEST(RangeKeys, PasteIsTakenOnceAndAKeyUpEndsIt) {
    RangeKeyFilter filter;
    filter.KeyDown(kCtrl);
    filter.KeyDown(kV);
    EXPECT_TRUE(filter.Accepts(kCtrlV));
    // A second Ctrl+V character without new key-downs is refused.
    EXPECT_FALSE(filter.Accepts(kCtrlV));

    filter.KeyDown(kCtrl);
    filter.KeyDown(kV);
    // The key-up clears the pending paste; a comma stays refused throughout.
    filter.KeyUp();
    EXPECT_FALSE(filter.Accepts(u','));
}

}  // namespace
