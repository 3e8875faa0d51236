// The size list's spelling of font sizes.
#include "fennocshell/commands/fontsizes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "win32/text.h"

namespace commands {
namespace {

// The one size the list spells with a fraction.
constexpr double kFractionalSize = 10.5;
constexpr std::u16string_view kFractionalText = u"10.5";

}  // namespace

std::u16string FontSizeText(double pixels) {
    const double points = pixels * kPointsPerPixel;
    if (std::round(points * 10) / 10 == kFractionalSize) return win32::Format(u"%.1f", points);
    return win32::Format(u"%0.f", points);
}

// Accepts the exact text 10.5 or plain ASCII digits; signs, spaces, other fractions and values
// beyond long give nothing, and 0 reads as 1.
std::optional<double> ReadFontSize(std::u16string_view text) {
    if (text == kFractionalText) return kFractionalSize;
    if (text.empty()) return std::nullopt;
    std::string digits;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        digits += static_cast<char>(c);
    }
    long points = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), points);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<double>(std::max(points, 1L));
}

}  // namespace commands
