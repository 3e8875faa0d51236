#include "printing/printdevice.h"

#include "base/errorstate.h"
#include "piececore/errors.h"
#include "spooler/printdc.h"

namespace piececore {
namespace {

const PrintJobCalls kRealCalls{ResetDCW, StartDocW, StartPage, EndPage, EndDoc, AbortDoc};
const PrintJobCalls* g_calls = &kRealCalls;

}  // namespace

const PrintJobCalls& JobCalls() {
    return *g_calls;
}

void SetJobCallsForTest(const PrintJobCalls* calls) {
    g_calls = calls != nullptr ? calls : &kRealCalls;
}

const PrintJobCalls& RealJobCalls() {
    return kRealCalls;
}

bool JobCallFailed() {
    const DWORD cause = GetLastError();
    if (cause != ERROR_SUCCESS) {
        SetLastPlatformError(ERRCAT_SYSTEM, cause);
    } else {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_PRINT_JOB);
    }
    return false;
}

}  // namespace piececore
