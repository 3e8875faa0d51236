// A test seam (absent from release builds, where TOLVANE_RELEASE is
// defined): the next conversions report the profile as busy.
#pragma once

#include "pdfdriver/export.h"

#ifndef TOLVANE_RELEASE
extern "C" {
// The next count calls of convertFile throw PTLDRV_ERR_BUSY before
// converting; 0 disarms.
PDFDRIVER_API void PdfDrvInjectBusy(int count);
}
#endif
