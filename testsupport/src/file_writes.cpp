/*
 * Counts how often one file has been written by watching its folder with inotify for files closed
 * after writing or moved in, so a file rewritten in place and one replaced by a rename both count.
 * Take drains the queued events without blocking and counts those carrying the file's name.
 */
#include "testsupport/file_writes.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace testsupport {

FileWrites::FileWrites(const std::filesystem::path& file)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_name(file.filename().string()) {
    // A failed watch leaves m_fd at -1, which Take reports as -1 rather than as zero writes.
    if (m_fd >= 0 &&
        ::inotify_add_watch(m_fd, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileWrites::~FileWrites() {
    if (m_fd >= 0) ::close(m_fd);
}

int FileWrites::Take() {
    if (m_fd < 0) return -1;
    int count = 0;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
        if (n <= 0) break;  // EAGAIN: every event queued so far is read
        // Each record is the fixed header followed by len bytes of name, so the next one starts
        // sizeof event + len further on.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            if (event.len > 0 && m_name == name) ++count;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    return count;
}

}  // namespace testsupport
