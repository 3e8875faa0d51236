/*
 * Reads clocks for benchmarks: wall time from the monotonic clock, and processor time of this
 * process alone or together with the child processes it currently has. A clock that cannot be read
 * counts as 0 seconds.
 */
#include "testsupport/bench_clock.h"

#include <sys/types.h>
#include <time.h>

#include <filesystem>
#include <fstream>

namespace testsupport::bench {
namespace {

double Seconds(clockid_t clock) {
    timespec now{};
    if (::clock_gettime(clock, &now) != 0) return 0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

double WallSeconds() {
    return Seconds(CLOCK_MONOTONIC);
}

double OwnCpuSeconds() {
    return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double CpuSeconds() {
    double total = OwnCpuSeconds();
    std::error_code ec;
    // Each thread's children file lists the children it started, so only processes alive now are
    // counted. When /proc cannot be listed, ec takes the error and only the process's own time is
    // returned.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;) {
            clockid_t clock{};
            if (::clock_getcpuclockid(child, &clock) == 0) total += Seconds(clock);
        }
    }
    return total;
}

}  // namespace testsupport::bench
