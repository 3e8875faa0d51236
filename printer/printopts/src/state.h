// The library's process-wide state: the current printer and the error pair.
// No locks: callers serialise their calls.
#pragma once

#include "printopts/printopts.h"

namespace printopts {

void RecordError(DWORD category, DWORD code);
// Category 6 with the last system error.
void RecordSystemError();
_KELVO_RESULTEX TakeError();

// The current printer handle; null when none is open.
HANDLE CurrentPrinter();
void SetCurrentPrinter(HANDLE printer);

}  // namespace printopts
