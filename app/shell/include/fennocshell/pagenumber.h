// What the page-number dialogs do with the text typed:
// whole numbers read with saturation, the limit applied on focus loss and on
// OK alike, and the split page count checked against the pages of all mails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// The leading whole number of the text (blanks, a sign, digits), 0 without
// one; a number beyond the int range stays at the range's end.
int ReadWholeNumber(std::u16string_view text);

// The edit's value and the text it shows after a correction.
struct NumberEntry {
    int value = 0;
    std::u16string text;
};

// Leaving the edit: 0 shows 1 and a number above the limit shows the limit
// (both compared unsigned); the value is the number as read.
NumberEntry CorrectOnFocusLoss(std::u16string_view text, int limit);

enum class OkOutcome { Close, StayEmptied, StayRefused };

struct OkResult {
    OkOutcome outcome = OkOutcome::StayEmptied;
    // The number the caller reads, within 1 to the limit when closing.
    int value = 0;
    std::u16string text;
};

// OK of the move-to and add-to dialogs.
OkResult PagePositionOk(std::u16string_view text, int limit);

// OK of the page-count dialog: refused (message 1204) when the pages of all
// mails do not split into mails of value + 1 pages.
OkResult PageSpecifyOk(std::u16string_view text, int limit, int totalPages);

}  // namespace shell
