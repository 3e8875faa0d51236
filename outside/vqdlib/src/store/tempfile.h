// The temporary file of a save or an export, beside the file it replaces:
// "." + that file's name + "." + 16 hex digits + ".tmp". A save locks it from
// the start and keeps the lock as the package's once it is put in place, so
// a file of that name that no one holds is left by a save that died.
#pragma once

#include <string>

#include "filelock.h"

namespace vqd::store {

class TempFile {
public:
    // Made (empty, with the mode of the file it will replace) and locked.
    // Only a regular file is replaced: E_ACCESSDENIED for anything else.
    explicit TempFile(const std::string& target);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return m_path; }
    int fd() const { return m_lock.fd(); }
    // Renamed over the target: kept, and its lock is the package's.
    FileLock Placed();

private:
    std::string m_path;
    FileLock m_lock;
    bool m_placed = false;
};

// Removes the temporary files of saves of target that died: ours by name, of
// this user, regular files that no save holds.
void RemoveStaleTempFiles(const std::string& target);

}  // namespace vqd::store
