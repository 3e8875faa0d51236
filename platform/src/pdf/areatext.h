// How an area of the displayed paper sheet lands on the PDF page of a mail
// page. Lengths are display pixels unless said otherwise.
#pragma once

#include <optional>

#include "vqdlib/types.h"
#include "win32/base.h"

namespace piececore {

// The sheet of letter, legal, A4 or B5 paper; none for other codes.
std::optional<DBLSIZE> DisplaySheetSize(PAPERSIZETYPE paper);

// The area moved onto a page of pageSize shown on sheet: scaled when the
// page is taller than the sheet, shifted by the centring margin when it is
// shorter. In twips, truncated (held at the range of LONG).
RECT SheetAreaToPageTwips(const RECT& area, DBLSIZE pageSize, DBLSIZE sheet);

}  // namespace piececore
