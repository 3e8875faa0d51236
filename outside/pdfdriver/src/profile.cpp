/*
 * Prepares and guards the converter's profile folder. Acquire takes an exclusive flock on a lock
 * file in the private folder, waits while an office instance still runs on the profile, then
 * writes a settings file that turns macros off. Url hands the folder to the converter as a file
 * URL, and ClearStaleLock removes the office lock file after a run. The flock lasts as long as the
 * held descriptor stays open.
 */
#include "profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pdfdriver/exception.h"

namespace PdfDrv::detail {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The office instance's own lock file in its profile, present while one runs.
constexpr const char* kOfficeLock = "/.lock";

// Macros never run, whatever a document asks.
constexpr const char* kSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
</oor:items>
)";

bool PrepareFolder(const std::string& folder) {
    const std::string user = folder + "/user";
    const std::string settings = user + "/registrymodifications.xcu";
    std::error_code ec;
    // An existing settings file means the profile was made before, so it is not rewritten.
    if (fs::exists(settings, ec)) return true;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (::mkdir(user.c_str(), 0700) != 0 && errno != EEXIST) return false;
    std::ofstream out(settings, std::ios::binary | std::ios::trunc);
    out << kSettings;
    // The result reports whether writing and flushing the settings succeeded.
    return static_cast<bool>(out.flush());
}

bool OfficeRunning(const std::string& folder) {
    struct stat st {};
    // lstat finds the lock file even when it is a dangling link.
    return ::lstat((folder + kOfficeLock).c_str(), &st) == 0;
}

// A file URL of an absolute path: every byte outside the unreserved set and
// '/' is percent-encoded.
std::string FileUrl(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

}  // namespace

std::string ProfileFolder(const std::string& privateFolder) {
    return privateFolder + "/profile";
}

ProfileHold::~ProfileHold() = default;

int ProfileHold::Acquire(const std::string& privateFolder, std::chrono::seconds wait) {
    const std::string folder = ProfileFolder(privateFolder);
    m_lock = win32::UniqueFd(
        ::open((privateFolder + "/profile.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_lock) return PTLDRV_ERR_SYSTEM;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        if (::flock(m_lock.get(), LOCK_EX | LOCK_NB) == 0) {
            // Holding the flock is not enough while the office lock file exists, so it is let go
            // and the wait goes on.
            if (!OfficeRunning(folder)) break;
            ::flock(m_lock.get(), LOCK_UN);
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            return PTLDRV_ERR_SYSTEM;
        }
        if (Clock::now() >= deadline) {
            // Dropping the descriptor on time-out leaves nothing held.
            m_lock = win32::UniqueFd();
            return PTLDRV_ERR_BUSY;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{50});
    }
    // The folder is made ready only while the lock is held, so conversions sharing the lock never
    // write it together.
    if (!PrepareFolder(folder)) return PTLDRV_ERR_SYSTEM;
    m_folder = folder;
    return PTLDRV_OK;
}

std::string ProfileHold::Url() const {
    return FileUrl(m_folder);
}

void ProfileHold::ClearStaleLock() const {
    // Does nothing before a successful Acquire, when no folder is known.
    if (!m_folder.empty()) ::unlink((m_folder + kOfficeLock).c_str());
}

}  // namespace PdfDrv::detail
