// The font sizes: a mark's size as the size list spells it, and a typed size.
#include "fennocshell/commands/fontsizes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace commands_test {
namespace {

TEST(FontSizes, SizesSpellPointsAsTheSizeList) {
    const std::pair<double, const char16_t*> cases[] = {
        {14.0, u"10.5"}, {16.0, u"12"},           {11.0 * 96 / 72, u"11"},
        {32.0, u"24"},   {10.6 * 96 / 72, u"11"}, {10.52 * 96 / 72, u"10.5"},
    };
    for (const auto& [pixels, text] : cases) {
        SCOPED_TRACE(pixels);
        EXPECT_EQ(commands::FontSizeText(pixels), text);
    }
}

TEST(FontSizes, TypedSizesAreWholePointsOrTheListsFraction) {
    const std::pair<const char16_t*, std::optional<double>> cases[] = {
        {u"10.5", 10.5},
        {u"12", 12.0},
        {u"007", 7.0},
        {u"0", 1.0},  // one point at least
        {u"", std::nullopt},
        {u"10.50", std::nullopt},
        {u"11.5", std::nullopt},
        {u"12pt", std::nullopt},
        {u" 12", std::nullopt},
        {u"-3", std::nullopt},
        {u"+3", std::nullopt},
        {u"\uFF11\uFF12", std::nullopt},             // full-width digits
        {u"99999999999999999999999", std::nullopt},  // beyond a number
    };
    for (const auto& [text, points] : cases) {
        SCOPED_TRACE(testing::Message() << std::u16string(text).size() << " characters");
        EXPECT_EQ(commands::ReadFontSize(text), points);
    }
}

// Every entry of the list reads as a size that is shown as that entry again.
TEST(FontSizes, TheListsEntriesReadAndShowAsThemselves) {
    for (const std::u16string_view entry : commands::kFontSizes) {
        const std::optional<double> points = commands::ReadFontSize(entry);
        ASSERT_TRUE(points.has_value());
        EXPECT_EQ(commands::FontSizeText(*points * 96 / 72), entry);
    }
}

}  // namespace
}  // namespace commands_test
