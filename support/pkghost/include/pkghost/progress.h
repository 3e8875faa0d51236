// The progress callback that the platform's long operations take: the
// percentage done (0.0 to 100.0); a result of 1 asks the operation to stop.
#pragma once

#include "win32/base.h"

using ProgressCallback = ULONG (*)(double percent);
