/*
 * Startup helpers: an argument-count check, a single-instance lock taken with flock on a lock
 * file, the choice and securing of that file's folder, the shared data folder, and locale checks
 * for Japanese and for the toolkit language. SingleInstanceLockPath picks the folder and, for the
 * shared fallback, relies on MakePrivateFolder. Acquire then holds the lock for as long as the
 * returned object lives.
 */
#include "fennocshell/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "win32/files.h"
#include "win32/folders.h"
#include "win32/unique_fd.h"

namespace shell {

namespace {

constexpr char kLockName[] = "Orvex Tolvane.lock";
constexpr char kDataFolder[] = "Orvex/Brisander Tool/";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

bool TooManyArguments(int argc) noexcept {
    // Only one argument beyond the program name is accepted.
    return argc > 2;
}

std::unique_ptr<SingleInstanceLock> SingleInstanceLock::Acquire(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A file that cannot be opened still yields a lock object, holding no descriptor; only a lock
    // held elsewhere makes Acquire return null.
    if (fd < 0) return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(-1));
    // LOCK_NB makes the call fail at once, instead of waiting, when another process holds the
    // lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(fd));
}

SingleInstanceLock::~SingleInstanceLock() {
    // Closing the descriptor releases the flock lock.
    if (m_fd >= 0) ::close(m_fd);
}

std::string SingleInstanceLockPath() {
    std::filesystem::path folder;
    // The folder is chosen in this order: the run folder under TOLVANE_ROOT, then XDG_RUNTIME_DIR,
    // then a per-user folder under /tmp.
    if (const std::string root = Environment("TOLVANE_ROOT"); !root.empty()) {
        folder = std::filesystem::path(root) / "run";
    } else if (const std::string runtime = Environment("XDG_RUNTIME_DIR"); !runtime.empty()) {
        folder = runtime;
    } else {
        // A shared folder: the user's own folder there is used only when
        // nobody else can reach it.
        folder = "/tmp/fennoc-" + std::to_string(::getuid());
        // An empty path is returned when the folder under /tmp fails the ownership and permission
        // checks.
        if (!MakePrivateFolder(folder.string())) return {};
        return (folder / kLockName).string();
    }
    std::error_code error;
    // create_directories reports true only when it made a folder, so only new folders are narrowed
    // to owner access; errors land in error rather than being thrown.
    if (std::filesystem::create_directories(folder, error)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    return (folder / kLockName).string();
}

bool MakePrivateFolder(const std::string& folder) {
    // An existing folder is accepted here and checked below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const win32::UniqueFd opened(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    // The folder must be a directory owned by this user with no group or other permission bits.
    return opened && ::fstat(opened.get(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

std::string EnsureDataFolder() {
    const std::string common = win32::LocationPath(win32::Location::CommonAppData);
    if (common.empty()) return {};
    std::string folder = (std::filesystem::path(common) / kDataFolder).string();
    std::error_code error;
    // A failure to create is ignored; the path is returned either way.
    if (!std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
    }
    return folder;
}

StartPackage TestStartPackage(const std::string& linuxPath) {
    StartPackage package{win32::FromLinuxPath(linuxPath)};
    package.share = win32::GetReadShare(package.path);
    return package;
}

bool IsJapaneseLocale() {
    // The first nonempty variable decides, following the usual locale precedence.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string value = Environment(name);
        if (value.empty()) continue;
        // "ja_JP.UTF-8" and "ja" match, while "jam" does not.
        return value == "ja" || value.starts_with("ja_") || value.starts_with("ja.");
    }
    return false;
}

std::string ToolkitLanguage(std::string_view messageLocale) {
    // Codeset and modifier are cut off: "de_DE.UTF-8@euro" gives "de_DE", and "C", "POSIX" and
    // empty give an empty string.
    const std::string_view language = messageLocale.substr(0, messageLocale.find_first_of(".@"));
    if (language.empty() || language == "C" || language == "POSIX") return {};
    return std::string(language);
}

bool StartsWithNewDocument(bool mailNavigation, std::size_t addressRows) noexcept {
    return !mailNavigation && addressRows == 0;
}

}  // namespace shell
