/*
 * Reads the whole number at the start of an edit's text, after spaces and tabs and an optional
 * sign.
 */
#include "numtext.h"

#include <string>

namespace shell {

namespace {

constexpr std::int64_t kWholeLimit = std::int64_t{1} << 62;

std::u16string_view SkipBlanks(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    return text;
}

}  // namespace

std::int64_t ReadLeadingWhole(std::u16string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        // Once the value reaches 2^62 / 10 it saturates at 2^62 and stays there. For example, "
        // -12a" gives -12, and "+" alone gives 0.
        value = value >= kWholeLimit / 10 ? kWholeLimit : value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

}  // namespace shell
