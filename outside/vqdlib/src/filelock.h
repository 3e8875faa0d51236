// The advisory lock of an open package file: an exclusive flock(2) on an
// open descriptor, held as long as the descriptor. flock locks are apart
// from the fcntl locks SQLite takes, and another process (or another open
// of the file) sees them.
#pragma once

#include <sys/stat.h>

#include <string>

#include "com/guid.h"

namespace vqd {

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file at path for reading and locks it; VQD_E_INUSE when it is
    // locked elsewhere.
    static HRESULT Acquire(const std::string& path, FileLock& lock);
    // Locks an open descriptor and takes it over (closed on failure);
    // VQD_E_INUSE when it is locked elsewhere. Sets no error description.
    static HRESULT Adopt(int fd, FileLock& lock);

    bool held() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Whether this lock is on the file that info describes.
    bool IsOn(const struct stat& info) const;
    void Release();

private:
    int m_fd = -1;
};

// Whether an open package (of any process) holds the file at path.
bool IsLockedElsewhere(const std::string& path);

}  // namespace vqd
