// The text of an area of a page as the package reads it, in the form the
// splits compare with their keyword and the address list keeps.
#pragma once

#include <optional>
#include <string>

#include "vqdlib/types.h"
#include "win32/base.h"

namespace docjobs {

// A text without line feeds and without white space at either end.
std::u16string NormaliseAreaText(std::u16string text);

// The text of an area of a page (an enclosure page of the mail, or pdfPage's
// page page) on paper, normalised; none when the page has no
// text there or cannot be read.
std::optional<std::u16string> ReadAreaText(unsigned int pdfPage, unsigned int page, RECT area,
                                           PAPERSIZETYPE paper, int mail);

}  // namespace docjobs
