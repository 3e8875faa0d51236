/*
 * Feeds the throttle on Linux from the text of /proc/meminfo. Available memory comes from
 * MemAvailable, and the modified page list is Dirty plus Writeback. GetCounterValue reads the text
 * afresh on every call. GetSleepTime reads it through the object's open file, once per computation
 * and only when PagePauses asks for a new figure. The tick and rest helpers time a page in
 * milliseconds on the monotonic clock and sleep for whatever remains of the pause.
 */
#include <time.h>

#include <chrono>
#include <limits>
#include <string>
#include <string_view>
#include <thread>

#include "printing/throttle.h"
#include "win32/memory.h"
#include "win32/text.h"

namespace piececore {

namespace {

std::optional<LONGLONG> AsCounter(std::optional<ULONGLONG> bytes) {
    // A byte count above the maximum of LONGLONG cannot be a counter value, so it counts as a
    // failed read.
    if (!bytes || *bytes > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max()))
        return std::nullopt;
    return static_cast<LONGLONG>(*bytes);
}

// The memory counters on Linux, from one reading of /proc/meminfo: the
// available memory, and as the modified page list the memory waiting to be
// written back and being written.
std::optional<LONGLONG> CounterIn(std::string_view meminfo, const WCHAR* object,
                                  const WCHAR* counter) {
    if (win32::WideView(object) != u"Memory") return std::nullopt;
    const std::u16string_view name = win32::WideView(counter);
    if (name == u"Available Bytes") {
        return AsCounter(win32::ParseMemInfoBytes(meminfo, "MemAvailable"));
    }
    if (name != u"Modified Page List Bytes") return std::nullopt;
    const auto dirty = win32::ParseMemInfoBytes(meminfo, "Dirty");
    const auto writeback = win32::ParseMemInfoBytes(meminfo, "Writeback");
    // The sum is refused when it would wrap past the maximum of ULONGLONG, so the modified list is
    // never understated.
    if (!dirty || !writeback || *dirty > std::numeric_limits<ULONGLONG>::max() - *writeback)
        return std::nullopt;
    return AsCounter(*dirty + *writeback);
}

}  // namespace

bool CPerformance::GetCounterValue(const WCHAR* object, const WCHAR* counter,
                                   LONGLONG* value) const {
    const std::optional<std::string> meminfo = win32::MemInfoText();
    const std::optional<LONGLONG> read =
        meminfo ? CounterIn(*meminfo, object, counter) : std::nullopt;
    // A null value pointer fails even when the figure was read.
    if (!read || value == nullptr) return false;
    *value = *read;
    return true;
}

// The counters of one computation come from one reading.
int CPerformance::GetSleepTime(ULONGLONG totalPhys, const PrintThrottleSettings& settings) const {
    return m_pauses.After(PagePauses::Clock::now(), [&] {
        const std::optional<std::string_view> meminfo = m_meminfo.Read();
        // When the file cannot be read, every counter is empty; available memory then becomes -1
        // and ComputeSleepTime returns 0.
        const auto read = [&meminfo](const WCHAR* object,
                                     const WCHAR* counter) -> std::optional<LONGLONG> {
            return meminfo ? CounterIn(*meminfo, object, counter) : std::nullopt;
        };
        return ComputeSleepTime(read, totalPhys, settings);
    });
}

DWORD PageStartTick() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms =
        static_cast<ULONGLONG>(now.tv_sec) * 1000u + static_cast<ULONGLONG>(now.tv_nsec) / 1000000u;
    // Only the low 32 bits are kept, so the tick wraps about every 49.7 days, which PageRest
    // allows for.
    return static_cast<DWORD>(ms);
}

DWORD PageRest(DWORD start, int sleepTime, DWORD now) {
    if (sleepTime <= 0) return 0;
    const auto pause = static_cast<DWORD>(sleepTime);
    // Tick arithmetic wraps: a page longer than the pause gives a rest far
    // above it.
    const DWORD rest = start + pause - now;
    // For a pause of 300 and a start of 1000: now 1100 gives 200. Now 1300 gives 0. Now 1400 wraps
    // close to 2^32 and gives 0. Now 1000 gives 0 too, because the rest would equal the pause.
    return rest > 0 && rest < pause ? rest : 0;
}

void RestAfterPage(DWORD start, int sleepTime) {
    const DWORD rest = PageRest(start, sleepTime, PageStartTick());
    if (rest > 0) std::this_thread::sleep_for(std::chrono::milliseconds(rest));
}

}  // namespace piececore
