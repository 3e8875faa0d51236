// The font sizes of the context category: the size list's entries, how a
// mark's size is shown in it and how a typed size is read. Whole points,
// and the list's one fraction, 10.5.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace commands {

// Points in a 96-DPI pixel.
inline constexpr double kPointsPerPixel = 72.0 / 96.0;

// The size list's entries, in points.
inline constexpr std::array<std::u16string_view, 17> kFontSizes{
    u"8",  u"9",  u"10", u"10.5", u"11", u"12", u"14", u"16", u"18",
    u"20", u"22", u"24", u"26",   u"28", u"36", u"48", u"72"};

// A font size in 96-DPI pixels as the size list spells it in points.
std::u16string FontSizeText(double pixels);
// A typed size in points: all digits (1 point at least) or "10.5"; none for
// any other text.
std::optional<double> ReadFontSize(std::u16string_view text);

}  // namespace commands
