/*
 * Checks page-number entries the way the page dialogs do. A text is read as a whole number and
 * corrected on focus loss to 1 or to the limit. On OK the same correction decides whether the
 * dialog closes or stays; when specifying pages, the page total must also divide evenly.
 */
#include "fennocshell/pagenumber.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "numtext.h"
#include "win32/text.h"

namespace shell {

namespace {

std::u16string DecimalText(int value) {
    return win32::Format(u"%d", value);
}

// The unsigned comparison of the dialogs: a negative number counts as above.
bool AboveLimit(int value, int limit) {
    return static_cast<unsigned int>(value) > static_cast<unsigned int>(limit);
}

// The limit enforced on OK as on focus loss.
OkResult Accepted(std::u16string_view text, int limit) {
    const NumberEntry entry = CorrectOnFocusLoss(text, limit);
    // A zero, from empty or numberless text, keeps the dialog open.
    if (entry.value == 0) return {OkOutcome::StayEmptied, 0, {}};
    // A negative value counts as above the limit, so it becomes the limit.
    const int value = AboveLimit(entry.value, limit) ? limit : entry.value;
    return {OkOutcome::Close, value, entry.text};
}

}  // namespace

int ReadWholeNumber(std::u16string_view text) {
    const std::int64_t value = ReadLeadingWhole(text);
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

NumberEntry CorrectOnFocusLoss(std::u16string_view text, int limit) {
    const int value = ReadWholeNumber(text);
    // The returned value is the number as read; only the text is corrected, zero becoming "1".
    if (value == 0) return {value, u"1"};
    if (AboveLimit(value, limit)) return {value, DecimalText(limit)};
    return {value, std::u16string(text)};
}

OkResult PagePositionOk(std::u16string_view text, int limit) {
    return Accepted(text, limit);
}

OkResult PageSpecifyOk(std::u16string_view text, int limit, int totalPages) {
    OkResult result = Accepted(text, limit);
    if (result.outcome != OkOutcome::Close) return result;
    // Each mail takes value + 1 pages, so the total must be a multiple of it. For example, value 2
    // passes a total of 9 but refuses 10, keeping the typed text.
    const auto mailPages = static_cast<std::uint64_t>(static_cast<unsigned int>(result.value)) + 1;
    if (static_cast<unsigned int>(totalPages) % mailPages != 0) {
        return {OkOutcome::StayRefused, result.value, std::u16string(text)};
    }
    return result;
}

}  // namespace shell
