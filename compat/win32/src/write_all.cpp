/*
 * Writes a whole buffer to a file descriptor, resuming after short writes and after interrupted
 * writes, and reports how many bytes got through, even on failure.
 */
#include "win32/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace win32 {

bool WriteAll(int fd, const void* data, std::size_t size, std::size_t* done) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    bool complete = true;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes counts as a failure with ENOSPC, so the loop cannot spin.
            if (n == 0) errno = ENOSPC;
            complete = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (done != nullptr) *done = written;
    return complete;
}

}  // namespace win32
