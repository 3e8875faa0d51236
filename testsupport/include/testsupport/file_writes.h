// Counts the writes that reach a file while the object lives, through
// inotify on its folder: each file renamed onto its name (an atomic
// replace) and each close of it after writing.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class FileWrites {
public:
    // The folder must exist; the file need not.
    explicit FileWrites(const std::filesystem::path& file);
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // The writes since the last call (or the start); -1 when the folder
    // cannot be watched.
    int Take();

private:
    int m_fd = -1;
    std::string m_name;
};

}  // namespace testsupport
