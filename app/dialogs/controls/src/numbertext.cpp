/*
 * Keystroke filter, undo check, rebuild after each change and focus text behind the number edit,
 * all working on UTF-16 text without the toolkit.
 */
#include "dialogs/numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "win32/text.h"

namespace dialogs {

double ReadLeadingDecimal(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) {
        // Only the ASCII prefix reaches strtod; the first wider character ends the number.
        if (c > 0x7F) break;
        narrow.push_back(static_cast<char>(c));
    }
    const double value = std::strtod(narrow.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

bool NumberEditAccepts(char16_t c, int decimals) {
    // 8 is Backspace, let through so the edit can delete with it.
    return (c >= u'0' && c <= u'9') || c == 8 || (decimals > 0 && c == u'.');
}

bool NumberEditRefuses(std::u16string_view before, std::u16string_view after, char16_t c) {
    if (!after.empty() && after.front() == u'.') return true;
    return c == u'.' && before.find(u'.') != std::u16string_view::npos;
}

std::u16string NumberEditClean(std::u16string_view text, int decimals) {
    std::u16string clean;
    bool stopSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            clean.push_back(c);
        } else if (c == u'.') {
            // A stop counts as seen even when it is dropped, so ".5.2" loses both stops and gives
            // "52".
            if (decimals > 0 && i != 0 && !stopSeen) clean.push_back(c);
            stopSeen = true;
        }
    }
    return clean;
}

std::u16string NumberEditFocusText(std::u16string_view text, int decimals) {
    if (text.empty()) return {};
    // Places are clamped to 0..9; "1.7" with 0 places prints "2" because %.*f rounds.
    return win32::Format(u"%.*f", std::clamp(decimals, 0, 9), ReadLeadingDecimal(text));
}

}  // namespace dialogs
