// The job calls of the print paths on a printer device context. The paths
// make every such call through these pointers, so that a test can put a
// recorder in their place and see each call, in order, with the DEVMODE that
// each ResetDCW handed over.
#pragma once

#include "gdi/printdc.h"
#include "spooler/devmode.h"
#include "win32/base.h"

namespace piececore {

struct PrintJobCalls {
    HDC (*resetDc)(HDC dc, const DEVMODEW* devMode);
    int (*startDoc)(HDC dc, const DOCINFOW* info);
    int (*startPage)(HDC dc);
    int (*endPage)(HDC dc);
    int (*endDoc)(HDC dc);
    int (*abortDoc)(HDC dc);
};

// The calls in force: the spooler's and the drawing layer's own unless a
// test replaced them.
const PrintJobCalls& JobCalls();
// Replaces the calls (null: the real ones again). Not for concurrent use.
void SetJobCallsForTest(const PrintJobCalls* calls);

// The real calls, for a recorder to pass on to.
const PrintJobCalls& RealJobCalls();

// The error pair of a failed job call: a page the job's renderer could not
// draw as the viewer's error (as a page drawn here fails), else the system
// error the call left (a full disk, a folder that refuses the file, a
// printer that is gone) when it left one, else (1, 6). Clear the last error
// before the call. False.
bool JobCallFailed();

}  // namespace piececore
