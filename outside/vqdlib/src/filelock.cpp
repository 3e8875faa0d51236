/*
 * Takes and tests exclusive flock locks on package files. Acquire opens the file read-only and
 * passes the descriptor to Adopt, which locks it without waiting and stores it in the FileLock.
 * The lock lasts until Release or the destructor closes the descriptor. IsLockedElsewhere probes
 * with a shared lock on a fresh descriptor, and VqdLibIsFileInUse wraps it for C callers.
 */
#include "filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "comobject.h"
#include "fileio.h"
#include "vqdlib/activation.h"
#include "win32/folders.h"

namespace vqd {

// The source is left at -1 so that its destructor closes nothing.
FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

HRESULT FileLock::Acquire(const std::string& path, FileLock& lock) {
    int fd = -1;
    if (const HRESULT hr = OpenRegularFile(path, O_RDONLY, fd); FAILED(hr)) {
        return Fail(hr, u"The package file cannot be opened");
    }
    const HRESULT hr = Adopt(fd, lock);
    if (hr == VQD_E_INUSE) return Fail(hr, u"The package file is in use");
    return FAILED(hr) ? Fail(hr, u"The package file cannot be locked") : hr;
}

HRESULT FileLock::Adopt(int fd, FileLock& lock) {
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting; EINTR
    // only retries.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? VQD_E_INUSE : FromErrno(err);
    }
    // Assigning an empty FileLock first releases any descriptor the lock held before.
    lock = FileLock();
    lock.m_fd = fd;
    return S_OK;
}

bool FileLock::IsOn(const struct stat& info) const {
    struct stat mine {};
    return m_fd >= 0 && ::fstat(m_fd, &mine) == 0 && mine.st_dev == info.st_dev &&
           mine.st_ino == info.st_ino;
}

void FileLock::Release() {
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

bool IsLockedElsewhere(const std::string& path) {
    int fd = -1;
    // A file that cannot be opened counts as not in use.
    if (FAILED(OpenRegularFile(path, O_RDONLY, fd))) return false;
    int rc;
    while ((rc = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // Only EWOULDBLOCK counts as locked, and any other error reads as free. flock locks belong to
    // the open file description, so a package that this same process holds also shows as locked.
    const bool locked = rc != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // drops the shared lock taken for the test
    return locked;
}

}  // namespace vqd

extern "C" VQDLIB_API BOOL VqdLibIsFileInUse(const WCHAR* path) {
    if (path == nullptr || *path == 0) return FALSE;
    try {
        return vqd::IsLockedElsewhere(win32::ToLinuxPath(path)) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}
