// Numbers read from the text of an edit, as the edits read them: leading
// blanks, then as much of a number as there is; nothing gives 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogs/numbertext.h"

namespace shell {

// A whole number, held at +-2^62 so that no digit string wraps.
std::int64_t ReadLeadingWhole(std::u16string_view text);
using dialogs::ReadLeadingDecimal;

}  // namespace shell
