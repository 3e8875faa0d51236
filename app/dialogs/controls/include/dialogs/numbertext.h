// What the number edit does with the text typed: the characters it takes,
// the text it puts back, the text cleaned after a change and the text shown
// on gaining the focus.
#pragma once

#include <string>
#include <string_view>

namespace dialogs {

// The number the text begins with, as the edits read it: leading blanks,
// then digits, one full stop and an exponent in ASCII; nothing or not
// finite gives 0.
double ReadLeadingDecimal(std::u16string_view text);

// Whether a typed character reaches the edit.
bool NumberEditAccepts(char16_t c, int decimals);
// Whether the text after typing c must be put back to the text before it.
bool NumberEditRefuses(std::u16string_view before, std::u16string_view after, char16_t c);
// The text rebuilt from digits and, with decimals, one full stop not first.
std::u16string NumberEditClean(std::u16string_view text, int decimals);
// The text on gaining the focus: its value with the edit's decimal places.
std::u16string NumberEditFocusText(std::u16string_view text, int decimals);

}  // namespace dialogs
