// Test seams (absent from release builds, where TOLVANE_RELEASE is
// defined): a busy profile and a short time-out, without touching the
// installed settings file.
#pragma once

#include "pdfdriver/export.h"

#ifndef TOLVANE_RELEASE
extern "C" {
// The next count calls of convertFile throw PTLDRV_ERR_BUSY before
// converting; 0 disarms.
PDFDRIVER_API void PdfDrvInjectBusy(int count);
// Every conversion uses this time-out in seconds, whatever its settings
// say; 0 disarms.
PDFDRIVER_API void PdfDrvInjectTimeout(int seconds);
}
#endif
