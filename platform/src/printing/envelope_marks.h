// The marks printed over an envelope page, for the mail being printed.
#pragma once

#include "printing/printcontext.h"
#include "win32/base.h"

namespace piececore {

// True for the marks that show a column of the mail's address row (address
// blocks and watermarks); the other marks show their own text.
bool ShowsAddressColumn(const GRAPHICSOBJECTATTRIBUTE& mark);

// Draws every mark of the print attribute, in order, over the envelope page
// of the mail with this 0-based index (its address row). Each mark is drawn
// from a copy of its record, so no mail's text stays behind for the next: an
// address mark shows the mail's text of its column, or no text when the mail
// has none. False at the first mark that fails, with (1, 4) for an alignment
// outside 0 to 2, else (1, 0).
bool DrawEnvelopeMarks(HDC dc, const PrintContext& context, int mailIndex);

}  // namespace piececore
