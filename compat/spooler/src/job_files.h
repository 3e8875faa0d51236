// The files a print job leaves in an output folder. Each is written as an
// unnamed file in the folder (O_TMPFILE), so that a job that is killed
// leaves nothing, and all are linked in place together at the end of the
// job; a job that is dropped, or whose files cannot all be placed, leaves
// none of them. On a file system without unnamed files a file is written
// under a hidden name beside its target (".<target>.<random>") instead; the
// first file a job opens in a folder removes there the hidden files of jobs
// that were killed (unlocked and untouched for a minute), and each job locks
// its own files while it lives.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "win32/unique_fd.h"

namespace spooler {

// Longest job file name (UTF-8 bytes, before a free-name number and the
// extension).
constexpr std::size_t kMaxJobNameBytes = 200;

// A document or printer name as a file name: '/', NUL and other control
// characters become '_', as does a leading '.' (so no "." or ".." and no
// hidden file); cut to kMaxJobNameBytes at a character boundary. An empty
// name gives "Document".
std::string JobFileName(std::u16string_view name);

class JobFiles {
public:
    static constexpr off_t kWritebackStep = off_t{1} << 20;

    // name: a file name made by JobFileName, without extension. With
    // replace, files of the same names are replaced; else the job takes the
    // first free name of "name", "name (2)", "name (3)", ...
    JobFiles(std::string folder, std::string name, bool replace);
    ~JobFiles();
    JobFiles(const JobFiles&) = delete;
    JobFiles& operator=(const JobFiles&) = delete;

    // Makes the folder when missing and opens the temporary file of
    // "<name><extension>". The descriptor stays owned; -1 with the last
    // error set.
    int Open(std::string_view extension);
    // Starts writing to the disk what each file holds beyond what was
    // started before, once that is kWritebackStep or more, so that Place
    // waits for less; a failure here is Place's to report.
    void StartWriting();
    // Writes every opened file through to the disk and puts it in place
    // under one name (the first opened file decides a free name). The
    // placed path of the first file, or empty with the last error set and
    // nothing left behind.
    std::string Place();
    // Removes every temporary file.
    void Discard();

private:
    struct File {
        std::string extension;
        std::string temporary;  // empty for an unnamed file
        win32::UniqueFd fd;
        off_t started = 0;  // bytes whose writing has started
    };

    std::string Target(std::string_view stem, const File& file) const;
    std::string HiddenName(const File& file) const;
    bool OpenHidden(File& file);
    bool LinkNoReplace(const File& file, const std::string& target);
    bool LinkReplacing(File& file, const std::string& target);
    bool PlaceFirst(std::string& stem);
    bool PlaceRest(const std::string& stem);

    std::string m_folder;
    std::string m_name;
    bool m_replace;
    std::vector<File> m_files;
};

}  // namespace spooler
