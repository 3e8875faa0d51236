/*
 * Test seam: FailAllocation arms a shared atomic countdown, and AllocationFails returns true once,
 * on the call that takes it to zero.
 */
#include "allocation.h"

#ifndef TOLVANE_RELEASE

#include <atomic>

namespace asyncbridge {
namespace {

std::atomic<int> g_countdown{0};  // 0: disarmed

}  // namespace

bool AllocationFails() {
    int left = g_countdown.load();
    while (left > 0) {
        // A failed exchange reloads left and retries. With a countdown of 2, the second call takes
        // 1 to 0 and returns true; later calls see 0.
        if (g_countdown.compare_exchange_weak(left, left - 1)) return left == 1;
    }
    return false;
}

void FailAllocation(int countdown) {
    g_countdown = countdown;
}

}  // namespace asyncbridge

#endif
