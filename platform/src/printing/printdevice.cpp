#include "printing/printdevice.h"

#include <optional>

#include "base/errorstate.h"
#include "piececore/errors.h"
#include "spooler/printdc.h"
#include "win32/debug.h"
#include "win32/text.h"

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
    // A page that the job's renderer could not draw fails as drawing it here
    // fails: the viewer's code, and its message (which names the page) in
    // the debug output.
    if (const std::optional<gdi::PartFailure> failure = gdi::TakePartFailure()) {
        OutputDebugStringW(win32::Utf8ToUtf16(failure->message + "\n").c_str());
        SetLastPlatformError(ERRCAT_PDFVIEWER, failure->code);
        return false;
    }
    const DWORD cause = GetLastError();
    if (cause != ERROR_SUCCESS) {
        SetLastPlatformError(ERRCAT_SYSTEM, cause);
    } else {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_PRINT_JOB);
    }
    return false;
}

}  // namespace piececore
