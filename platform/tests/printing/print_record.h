// Print attribute records and print settings for the print path tests.
#pragma once

#include <string_view>
#include <vector>

#include "piececore/printattribute.h"

namespace piececore_test {

// A name field: the name and zeros after it.
void CopyName(WCHAR (&field)[260], std::u16string_view name);

// A record of these jobs, each a list of mails given by their page counts
// (the envelope page included), the mails numbered 1, 2, ... across the
// jobs in print order; one copy of A4 enclosures with 233 x 296 envelopes,
// printed on printer with driver (which chooses the print path).
PrintAttribute JobsRecord(std::u16string_view document, std::u16string_view printer,
                          std::u16string_view driver, const std::vector<std::vector<int>>& jobs);

// Turns the pause between printed pages off (true) or back to its default.
void SkipPagePauses(bool skip);

}  // namespace piececore_test
