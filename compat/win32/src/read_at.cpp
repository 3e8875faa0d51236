/*
 * Reads a full range at an offset with pread, continuing after short reads and retrying on EINTR.
 * Returns the count read, which falls short only at end of file, or -1 with errno set.
 */
#include "win32/read_at.h"

#include <unistd.h>

#include <cerrno>
#include <limits>

namespace win32 {

std::int64_t ReadAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    // The end of the range must fit in off_t: an offset at the maximum with size 1 is refused with
    // EINVAL.
    if (offset > kLargest || size > kLargest - offset) {
        errno = EINVAL;
        return -1;
    }
    auto* bytes = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace win32
