// Counts the page faults the calling thread takes from its making on that
// read no disk, as the processor raises them (pages the kernel maps in one
// step, asked, are not counted, as they cost no fault each); not open where
// the system lets no process count its own.
#pragma once

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

#include "win32/unique_fd.h"

namespace testsupport {

class FaultCount {
public:
    FaultCount() {
        perf_event_attr attributes{};
        attributes.size = sizeof attributes;
        attributes.type = PERF_TYPE_SOFTWARE;
        attributes.config = PERF_COUNT_SW_PAGE_FAULTS_MIN;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        m_counter = win32::UniqueFd(
            static_cast<int>(::syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0)));
    }
    bool IsOpen() const { return static_cast<bool>(m_counter); }
    // The faults so far; -1 when they cannot be read.
    long Taken() const {
        std::uint64_t count = 0;
        return ::read(m_counter.get(), &count, sizeof count) == sizeof count
                   ? static_cast<long>(count)
                   : -1;
    }

private:
    win32::UniqueFd m_counter;
};

}  // namespace testsupport
