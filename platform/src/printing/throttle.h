// The pause of the print loops after each finished page: while the system's
// modified page list is large compared with the available memory, the loop
// rests so that the spooler and the memory manager catch up. On Linux the
// modified page list is the dirty memory and the memory under writeback.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "win32/base.h"
#include "win32/memory.h"

namespace piececore {

// The profile section of the print settings (the throttle and the page
// cache limit).
inline constexpr WCHAR kPrintingProfileSection[] = u"Printing";

// Milliseconds, read once at the start of each print job.
struct PrintThrottleSettings {
    int sleepTime50Percent = 200;   // the modified list is half the available memory
    int sleepTime100Percent = 300;  // both are equal
    int sleepTime200Percent = 500;  // the modified list is twice the available memory
    int sleepTimeLimit = 5000;      // upper bound in the steepest range
};

// The settings from the Printing section of the Windows profile; a missing
// key keeps its default.
PrintThrottleSettings ReadPrintThrottleSettings();

// Reads a counter of an object: the value, or nothing when the read fails.
using MemoryCounterReader =
    std::function<std::optional<LONGLONG>(const WCHAR* object, const WCHAR* counter)>;

// The pause for a ratio of modified list to available memory.
int SleepTimeForRatio(double ratio, const PrintThrottleSettings& settings);

// The pause after a page, from the counters that read gives and the total
// physical memory; the steps are written to the debugger output.
int ComputeSleepTime(const MemoryCounterReader& read, ULONGLONG totalPhys,
                     const PrintThrottleSettings& settings);

// The pauses of a job's pages. A page's pause is computed again (the
// counters read, the steps written) while the job pauses, and otherwise once
// kReadStep has passed since it was last computed; between those the last
// pause holds. Reading the counters costs the kernel the whole memory
// report, which after every page of a fast job weighs on its time.
class PagePauses {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kReadStep = std::chrono::milliseconds(100);

    // The pause after a page that ended at now; compute gives it afresh.
    int After(Clock::time_point now, const std::function<int()>& compute);

private:
    std::optional<Clock::time_point> m_computedAt;
    int m_pause = 0;
};

// The throttle of one print job: the print loop creates it with new before
// its first page and deletes it after its last.
class CPerformance {
public:
    CPerformance() = default;
    virtual ~CPerformance() = default;
    CPerformance(const CPerformance&) = delete;
    CPerformance& operator=(const CPerformance&) = delete;

    // object "Memory", counter "Available Bytes" or "Modified Page List
    // Bytes"; false for any other name or when the figures cannot be read.
    bool GetCounterValue(const WCHAR* object, const WCHAR* counter, LONGLONG* value) const;
    // The pause after a page, in milliseconds (0 or less: no pause), as
    // PagePauses keeps it.
    int GetSleepTime(ULONGLONG totalPhys, const PrintThrottleSettings& settings) const;

private:
    // The figures of the pages, read through one open file.
    mutable win32::MemInfoFile m_meminfo;
    mutable PagePauses m_pauses;
};

// The tick count that starts a page (milliseconds, low 32 bits).
DWORD PageStartTick();
// How long to rest after a page that started at start and ended at now: the
// rest of the pause, or 0 when the page took the pause or longer, or ended
// within its starting tick, or the pause is not above 0.
DWORD PageRest(DWORD start, int sleepTime, DWORD now);
// Rests after a page for what PageRest gives.
void RestAfterPage(DWORD start, int sleepTime);

}  // namespace piececore
