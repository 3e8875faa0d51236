// A seam for the tests: the invoker's allocations for queued work can be made
// to fail, so that the paths of a full heap are reached. Release builds leave
// the seam out.
#pragma once

namespace asyncbridge {

#ifdef TOLVANE_RELEASE
inline bool AllocationFails() {
    return false;
}
#else
// True when the allocation about to be made is to fail.
bool AllocationFails();
// Makes the countdown-th allocation from now fail (1: the next one), once;
// 0 disarms.
void FailAllocation(int countdown);
#endif

}  // namespace asyncbridge
