// The office converter's profile: a folder of the driver's own in its
// private folder, made ready on first use with macros off. One conversion
// holds it at a time.
#pragma once

#include <chrono>
#include <string>

#include "win32/unique_fd.h"

namespace PdfDrv::detail {

class ProfileHold {
public:
    ProfileHold() = default;
    ~ProfileHold();
    ProfileHold(const ProfileHold&) = delete;
    ProfileHold& operator=(const ProfileHold&) = delete;

    // Takes the profile under privateFolder, waiting up to wait while another
    // conversion holds it or an office instance of its own runs on it.
    // 0, PTLDRV_ERR_BUSY, or PTLDRV_ERR_SYSTEM.
    int Acquire(const std::string& privateFolder, std::chrono::seconds wait);
    // The profile folder, as a file URL for the converter's command line.
    std::string Url() const;
    // After a converter run: a lock file its killed instance left behind
    // would keep every later conversion out.
    void ClearStaleLock() const;

private:
    std::string m_folder;
    win32::UniqueFd m_lock;
};

// The profile folder under a private folder.
std::string ProfileFolder(const std::string& privateFolder);

}  // namespace PdfDrv::detail
