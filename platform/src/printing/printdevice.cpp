#include "printing/printdevice.h"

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

}  // namespace piececore
