// The progress callbacks that the platform's long operations take. Neither
// carries a user argument.
#pragma once

#include "pkghost/progress.h"
#include "win32/base.h"

// ProgressCallback (from the package host, which relays the package library's
// progress to it): the percentage done; 1 asks the operation to stop.

// Pages done and pages in total; 1 asks the print loop to stop.
using PrintProgressCallback = ULONG (*)(int done, int total);
