/*
 * Creates the locked temporary file that a save writes beside its target, and clears such files
 * left by saves that died. A name is a prefix taken from the target, then 16 random hex digits,
 * then .tmp. RemoveStaleTempFiles uses the same prefix and pattern to find them. A file counts as
 * stale only when this user owns it and its lock can be taken, because a running save holds the
 * lock until its file is placed or removed.
 */
#include "store/tempfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>
#include <utility>

#include "fileio.h"
#include "store/sqlite.h"

namespace vqd::store {
namespace {

constexpr std::size_t kTagDigits = 16;
constexpr std::string_view kSuffix = ".tmp";

// "." + the target's name (at most 200 bytes of it) + ".".
std::string NamePrefix(const std::filesystem::path& target) {
    // The whole temporary name is then at most 1 + 200 + 1 + 16 + 4 = 222 bytes.
    return "." + target.filename().string().substr(0, 200) + ".";
}

bool IsTempFileName(std::string_view name, std::string_view prefix) {
    // For target a.vqd the prefix is .a.vqd., and a match looks like .a.vqd.0123456789abcdef.tmp.
    // Length, prefix, suffix and lowercase hex digits must all fit.
    if (name.size() != prefix.size() + kTagDigits + kSuffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(kSuffix)) {
        return false;
    }
    const std::string_view tag = name.substr(prefix.size(), kTagDigits);
    return tag.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string Folder(const std::filesystem::path& target) {
    const auto folder = target.parent_path();
    // A bare file name lives in the current folder.
    return folder.empty() ? std::string(".") : folder.string();
}

// Held (by us, for the removal) so that a save starting on that name at the
// same moment sees it taken.
void RemoveIfStale(const std::string& path) {
    int fd = -1;
    // O_NOFOLLOW keeps a symbolic link from being opened in the file's place.
    if (FAILED(OpenRegularFile(path, O_RDONLY | O_NOFOLLOW, fd))) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return;
    }
    FileLock held;
    // Adopt fails while a live save holds the lock, which leaves that save's file alone.
    if (SUCCEEDED(FileLock::Adopt(fd, held))) ::unlink(path.c_str());
}

}  // namespace

TempFile::TempFile(const std::string& target) {
    // A replaced package keeps its permissions (it may hold private
    // addresses).
    struct stat info {};
    const bool replaces = ::stat(target.c_str(), &info) == 0;
    if (replaces && !S_ISREG(info.st_mode)) Throw(E_ACCESSDENIED, u"The path is not a file");
    const std::filesystem::path path(target);
    const std::string prefix = (path.parent_path() / NamePrefix(path)).string();
    std::random_device random;
    int err = 0;
    // Up to 16 names are tried. A taken name moves on to the next attempt, while any other open
    // error stops the loop.
    for (int attempt = 0; attempt < 16 && !m_lock.held(); ++attempt) {
        char tag[kTagDigits + 1];
        std::snprintf(tag, sizeof tag, "%08x%08x", random(), random());
        m_path = prefix + tag + std::string(kSuffix);
        // O_EXCL makes the name ours alone. The umask narrows 0666 until the fchmod below.
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            err = errno;
            if (err != EEXIST) break;
            continue;
        }
        // Another process may have taken it for a dead save's file (and
        // removed it) before it was locked: then another name.
        struct stat made {};
        // A file that already has no links was removed between open and lock, so its name is given
        // up and another is drawn.
        if (FAILED(FileLock::Adopt(fd, m_lock)) ||
            (::fstat(m_lock.fd(), &made) == 0 && made.st_nlink == 0)) {
            m_lock.Release();
            err = EEXIST;
        }
    }
    if (!m_lock.held()) Throw(FromErrno(err), u"The package file cannot be created");
    // Masking with 07777 keeps the replaced file's permission, setuid, setgid and sticky bits.
    if (replaces && ::fchmod(m_lock.fd(), info.st_mode & 07777) != 0) {
        err = errno;
        ::unlink(m_path.c_str());
        m_lock.Release();
        Throw(FromErrno(err), u"The package file cannot be created");
    }
}

TempFile::~TempFile() {
    // A file that was never placed is removed. Once placed, the name belongs to the package.
    if (m_lock.held() && !m_placed) ::unlink(m_path.c_str());
}

FileLock TempFile::Placed() {
    m_placed = true;
    return std::move(m_lock);
}

void RemoveStaleTempFiles(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string folder = Folder(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const std::string prefix = NamePrefix(path);
    while (const dirent* entry = ::readdir(dir.get())) {
        if (IsTempFileName(entry->d_name, prefix)) RemoveIfStale(folder + "/" + entry->d_name);
    }
}

}  // namespace vqd::store
