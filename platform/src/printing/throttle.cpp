/*
 * Turns memory figures into the pause after a printed page. ComputeSleepTime reads the available
 * memory and the modified page list through a reader the caller supplies. It skips the throttle
 * when a figure is missing or memory is scarce, and otherwise maps their ratio through the
 * piecewise line of SleepTimeForRatio, tracing each step to the debugger. PagePauses reuses a
 * result between reads. ReadPrintThrottleSettings takes the millisecond figures from the profile.
 */
#include "printing/throttle.h"

#include <cmath>
#include <limits>

#include "win32/debug.h"
#include "win32/profile.h"
#include "win32/text.h"

namespace piececore {

namespace {

// A pause figure cut toward zero, kept within the range of an int.
int CutToInt(double value) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    // Converting NaN or an out-of-range double to int is undefined, so both cases are handled
    // before the cast.
    if (std::isnan(value)) return 0;
    if (value >= kMax) return std::numeric_limits<int>::max();
    if (value <= kMin) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

long MBytes(LONGLONG bytes) {
    // Whole mebibytes, cut toward zero: a failed read of -1 traces as 0.
    return static_cast<long>(bytes / 1048576);
}

void Trace(const WCHAR* format, long value) {
    OutputDebugStringW(win32::Format(format, value).c_str());
}

int SettingOf(const WCHAR* key, int defaultValue) {
    return static_cast<int>(GetProfileIntW(kPrintingProfileSection, key, defaultValue));
}

}  // namespace

PrintThrottleSettings ReadPrintThrottleSettings() {
    const PrintThrottleSettings defaults;
    return {SettingOf(u"SleepTime50Percent", defaults.sleepTime50Percent),
            SettingOf(u"SleepTime100Percent", defaults.sleepTime100Percent),
            SettingOf(u"SleepTime200Percent", defaults.sleepTime200Percent),
            SettingOf(u"SleepTimeLimit", defaults.sleepTimeLimit)};
}

int SleepTimeForRatio(double ratio, const PrintThrottleSettings& s) {
    // The negated test also sends a NaN ratio to no pause.
    if (!(ratio > 0.5)) return 0;
    if (ratio <= 1.0) {
        const double steps = static_cast<double>(s.sleepTime100Percent) - s.sleepTime50Percent;
        // From 0.5 to 1.0 the pause rises linearly from the 50 % figure to the 100 % figure. With
        // the defaults, a ratio of 0.75 gives 200 + 100·2·0.25 = 250.
        return CutToInt(s.sleepTime50Percent + steps * 2.0 * (ratio - 0.5));
    }
    const double steps = static_cast<double>(s.sleepTime200Percent) - s.sleepTime100Percent;
    // Above 1.0, one unit of ratio spans the step from the 100 % figure to the 200 % figure. A
    // ratio of 2.0 gives 300 + 200 = 500, and 3.0 gives 700.
    const int linear = CutToInt(s.sleepTime100Percent + steps * (ratio - 1.0));
    if (ratio <= 3.0) return linear;
    // Past 3.0 the linear value is doubled and capped at the limit. A ratio of 4.0 gives 2·900 =
    // 1800; a ratio of 13 gives 2·2700 = 5400, which becomes 5000.
    const double doubled = 2.0 * linear;
    return doubled >= s.sleepTimeLimit ? s.sleepTimeLimit : CutToInt(doubled);
}

int ComputeSleepTime(const MemoryCounterReader& read, ULONGLONG totalPhys,
                     const PrintThrottleSettings& settings) {
    const LONGLONG available = read(u"Memory", u"Available Bytes").value_or(-1);
    Trace(u"[Memory]Available MBytes=%ld\n", MBytes(available));
    Trace(u"[Memory]TotalPhys MBytes=%ld\n", static_cast<long>(totalPhys / 1048576));
    // A failed read of available memory comes in as -1 and ends here with no pause.
    if (available <= 0 || totalPhys == 0) return 0;
    // The throttle works only while 5 % of the physical memory is available.
    if (static_cast<double>(available) < static_cast<double>(totalPhys) * 0.05) return 0;

    const std::optional<LONGLONG> modified = read(u"Memory", u"Modified Page List Bytes");
    Trace(u"[Memory]ModifiedPageListMBytes=%ld\n", modified ? MBytes(*modified) : 0L);
    // A missing or zero modified list gives a ratio of 0, and so no pause.
    const double ratio = modified && *modified > 0
                             ? static_cast<double>(*modified) / static_cast<double>(available)
                             : 0.0;
    const int sleepTime = SleepTimeForRatio(ratio, settings);
    OutputDebugStringW(
        win32::Format(u"[Sleep]sleepTime:%d, dRatio= %d\n", sleepTime, CutToInt(ratio * 100.0))
            .c_str());
    return sleepTime;
}

int PagePauses::After(Clock::time_point now, const std::function<int()>& compute) {
    // A positive pause is always computed again. A pause of zero or less is reused until kReadStep
    // has passed, so a job that does not pause reads the counters at most every 100 ms.
    if (m_pause <= 0 && m_computedAt && now - *m_computedAt < kReadStep) return m_pause;
    m_pause = compute();
    m_computedAt = now;
    return m_pause;
}

}  // namespace piececore
