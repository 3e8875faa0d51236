// A folder that holds only a few bytes, for tests of a full disk. Where the
// process may mount (as root, or as root of a user namespace of its own) a
// tmpfs of that size is mounted on the folder, in a mount namespace of the
// calling thread only, so that writes into it fail as on a full disk
// (ENOSPC). Elsewhere the process's file size limit (ulimit -f) stands in:
// a write past the size then fails (EFBIG), SIGXFSZ being ignored. A
// read-only folder is a tmpfs mounted read-only, or else the folder's mode
// without write access (which holds for a user other than root).
#pragma once

#include <cstddef>
#include <filesystem>

namespace testsupport {

class SmallFolder {
public:
    // Makes the folder when missing.
    SmallFolder(const std::filesystem::path& folder, std::size_t bytes, bool readOnly = false);
    ~SmallFolder();
    SmallFolder(const SmallFolder&) = delete;
    SmallFolder& operator=(const SmallFolder&) = delete;

    // True for a tmpfs of its own, false for the file size limit.
    bool Mounted() const { return m_mounted; }
    // What stands for the full disk, for test messages.
    const char* Kind() const { return m_mounted ? "a tmpfs" : "the file size limit"; }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
    bool m_readOnly = false;
    bool m_limited = false;
    unsigned long long m_limit = 0;  // the soft file size limit before, when it was set
    void (*m_xfsz)(int) = nullptr;
};

}  // namespace testsupport
