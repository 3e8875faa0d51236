#include "temp_folders.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "win32/folders.h"
#include "win32/unique_fd.h"

namespace win32 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRunPrefix = "tolvane-";
// A folder being made: it takes its run name once its mark is locked.
constexpr std::string_view kStagingPrefix = ".tolvane-new-";
constexpr const char* kOwnerMark = ".owner";
constexpr int kAttempts = 8;
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct RunFolder {
    std::string path;
    UniqueFd mark;  // locked while the run lives
};

struct RunFolders {
    std::mutex mutex;
    std::vector<RunFolder> folders;
    pid_t owner = 0;
    bool removed = false;
};

RunFolders& Folders() {
    static auto* folders = new RunFolders;  // used up to the last exit handler
    return *folders;
}

bool Ours(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Removes base/name when it is a run folder of this user whose run has
// ended: its mark exists and nobody holds its lock. The lock is held while
// the folder goes, so that no run can take it meanwhile. A folder without a
// mark is not judged.
void RemoveIfEnded(int base, const std::string& parent, const std::string& name) {
    const UniqueFd folder(
        ::openat(base, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder || !Ours(folder.get())) return;
    const UniqueFd mark(::openat(folder.get(), kOwnerMark, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!mark || ::flock(mark.get(), LOCK_EX | LOCK_NB) != 0) return;
    std::error_code ec;
    fs::remove_all(fs::path(parent) / name, ec);
}

void RemoveEndedRuns(const std::string& base) {
    const UniqueFd folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return;
    std::vector<std::string> runs;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(kRunPrefix) || name.starts_with(kStagingPrefix))
            runs.push_back(std::move(name));
    }
    for (const std::string& name : runs) RemoveIfEnded(folder.get(), base, name);
}

// Makes one folder under its staging name, locks its mark and gives it its
// run name; nothing when another run took the mark first or the name is in
// use.
std::optional<RunFolder> MakeOnce(const std::string& base) {
    std::string staging = base + "/" + std::string(kStagingPrefix) + "XXXXXX";
    if (::mkdtemp(staging.data()) == nullptr) return std::nullopt;
    UniqueFd mark(::open((staging + "/" + kOwnerMark).c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // A run cleaning up took the lock between creation and locking: the
    // folder is its to remove.
    if (!mark || ::flock(mark.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
    const std::string suffix = staging.substr(staging.size() - 6);
    std::string path = base + "/" + std::string(kRunPrefix) + suffix;
    if (::rename(staging.c_str(), path.c_str()) != 0) {
        std::error_code ec;
        fs::remove_all(staging, ec);
        return std::nullopt;
    }
    return RunFolder{std::move(path), std::move(mark)};
}

void RemoveAtExit() {
    RemoveTempFolders();
}

// Written by the signal handler, read by the thread that cleans up.
int g_signalWrite = -1;

void OnEndSignal(int signal) {
    const int saved = errno;
    const ssize_t written = ::write(g_signalWrite, &signal, sizeof signal);
    static_cast<void>(written);
    errno = saved;
}

void CleanUpThenEnd(int signalRead) {
    int signal = 0;
    ssize_t got = 0;
    while ((got = ::read(signalRead, &signal, sizeof signal)) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof signal)) return;
    RemoveTempFolders();
    // Ends as the signal would have ended it.
    ::signal(signal, SIG_DFL);
    ::kill(::getpid(), signal);
}

}  // namespace

namespace detail {

std::string MakeRunFolder(const std::string& base) {
    RunFolders& folders = Folders();
    std::lock_guard lock(folders.mutex);
    if (folders.removed) return {};
    RemoveEndedRuns(base);
    for (int i = 0; i < kAttempts; ++i) {
        std::optional<RunFolder> made = MakeOnce(base);
        if (!made) continue;
        if (folders.owner == 0) std::atexit(RemoveAtExit);
        folders.owner = ::getpid();
        std::string path = made->path;
        folders.folders.push_back(std::move(*made));
        return path;
    }
    return {};
}

bool RunFoldersRemoved() {
    RunFolders& folders = Folders();
    std::lock_guard lock(folders.mutex);
    return folders.removed;
}

}  // namespace detail

void RemoveTempFolders() {
    RunFolders& folders = Folders();
    std::lock_guard lock(folders.mutex);
    // A forked child does not own its parent's folders.
    if (folders.owner != ::getpid()) return;
    folders.removed = true;
    std::error_code ec;
    for (RunFolder& folder : folders.folders) fs::remove_all(folder.path, ec);
    folders.folders.clear();
}

void RemoveTempFoldersOnEndSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        g_signalWrite = fds[1];
        std::thread(CleanUpThenEnd, fds[0]).detach();
        for (const int signal : kEndSignals) {
            struct sigaction current {};
            // A signal the process was told to ignore stays ignored.
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = OnEndSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(signal, &action, nullptr);
        }
    });
}

}  // namespace win32
