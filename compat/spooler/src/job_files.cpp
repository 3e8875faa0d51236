#include "job_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "win32/base.h"
#include "win32/text.h"

namespace spooler {
namespace {

constexpr int kMaxFreeNames = 9999;
constexpr int kTemporaryTries = 64;
constexpr std::size_t kSuffixLength = 16;
// A hidden job file left alone this long, unlocked, belongs to no live job.
constexpr std::time_t kLeftoverSeconds = 60;

bool Fail(int error) {
    SetLastError(Win32ErrorFromErrno(error));
    return false;
}

// A file that cannot be put in place: a missing name there means that its
// folder is gone.
bool FailPlacing(int error) {
    if (error == ENOENT) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    return Fail(error);
}

std::string RandomSuffix() {
    unsigned long long value = 0;
    if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
        static std::atomic<unsigned long long> counter{0};
        value = (static_cast<unsigned long long>(::getpid()) << 32) ^ ++counter;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", value);
    return text;
}

// A hidden job file's name: ".<name>.pdf.<suffix>" or ".<name>.log.<suffix>".
bool IsHiddenJobName(std::string_view name) {
    if (name.size() < 1 + 4 + 1 + kSuffixLength || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - kSuffixLength);
    for (const char c : suffix) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0 || std::isupper(c) != 0) return false;
    }
    const std::string_view kind = name.substr(name.size() - kSuffixLength - 5, 5);
    return kind == ".pdf." || kind == ".log.";
}

// Removes the hidden job files of jobs that were killed (written where a
// file system has no unnamed files, or by an earlier version): a live job
// holds a lock on its files and writes them.
void RemoveLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsHiddenJobName(entry->d_name)) continue;
        const win32::UniqueFd fd(
            ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < kLeftoverSeconds || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Renames without replacing an existing file (errno EEXIST then); file
// systems without that rename get a link and an unlink.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// The length of the longest prefix of at most limit bytes that ends at a
// character boundary of UTF-8 text.
std::size_t CutAtCharacter(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

std::string JobFileName(std::u16string_view name) {
    std::string text = win32::Utf16ToUtf8(name);
    for (char& c : text) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    }
    text.resize(CutAtCharacter(text, kMaxJobNameBytes));
    if (text.empty()) return "Document";
    if (text.front() == '.') text.front() = '_';
    return text;
}

JobFiles::JobFiles(std::string folder, std::string name, bool replace)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_replace(replace) {}

JobFiles::~JobFiles() {
    Discard();
}

std::string JobFiles::Target(std::string_view stem, const File& file) const {
    return m_folder + "/" + std::string(stem) + file.extension;
}

int JobFiles::Open(std::string_view extension) {
    // The folder is made for the job's first file only: one removed while
    // the job runs fails the job instead of coming back.
    if (m_files.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(m_folder, ec);
        if (ec) {
            Fail(ec.value());
            return -1;
        }
        RemoveLeftovers(m_folder);
    }
    File file{std::string(extension), {}, win32::UniqueFd()};
    file.fd = win32::UniqueFd(::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file.fd && (errno != EOPNOTSUPP && errno != EISDIR)) {
        Fail(errno);
        return -1;
    }
    if (!file.fd && !OpenHidden(file)) return -1;
    // Held until the job ends: the file of a live job is no leftover.
    static_cast<void>(::flock(file.fd.get(), LOCK_EX | LOCK_NB));
    m_files.push_back(std::move(file));
    return m_files.back().fd.get();
}

std::string JobFiles::HiddenName(const File& file) const {
    return m_folder + "/." + m_name + file.extension + "." + RandomSuffix();
}

bool JobFiles::OpenHidden(File& file) {
    for (int i = 0; i < kTemporaryTries && !file.fd; ++i) {
        file.temporary = HiddenName(file);
        file.fd = win32::UniqueFd(
            ::open(file.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.fd && errno != EEXIST) break;
    }
    return file.fd || Fail(errno);
}

// An unnamed file is linked under the target, a named one renamed there;
// errno EEXIST when the target exists.
bool JobFiles::LinkNoReplace(const File& file, const std::string& target) {
    if (!file.temporary.empty()) return RenameNoReplace(file.temporary, target);
    const std::string open = "/proc/self/fd/" + std::to_string(file.fd.get());
    return ::linkat(AT_FDCWD, open.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// An unnamed file gets a hidden name first, which is then renamed over the
// target.
bool JobFiles::LinkReplacing(File& file, const std::string& target) {
    for (int i = 0; i < kTemporaryTries && file.temporary.empty(); ++i) {
        const std::string hidden = HiddenName(file);
        if (LinkNoReplace(file, hidden)) {
            file.temporary = hidden;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    if (file.temporary.empty() || std::rename(file.temporary.c_str(), target.c_str()) != 0)
        return false;
    file.temporary.clear();
    return true;
}

bool JobFiles::PlaceFirst(std::string& stem) {
    File& first = m_files.front();
    if (m_replace) return LinkReplacing(first, Target(m_name, first)) || FailPlacing(errno);
    for (int n = 1; n <= kMaxFreeNames; ++n) {
        stem = n == 1 ? m_name : m_name + " (" + std::to_string(n) + ")";
        if (LinkNoReplace(first, Target(stem, first))) {
            first.temporary.clear();
            return true;
        }
        if (errno != EEXIST) return FailPlacing(errno);
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

bool JobFiles::PlaceRest(const std::string& stem) {
    for (std::size_t i = 1; i < m_files.size(); ++i) {
        if (!LinkReplacing(m_files[i], Target(stem, m_files[i]))) {
            const int error = errno;
            for (std::size_t j = 0; j < i; ++j) ::unlink(Target(stem, m_files[j]).c_str());
            return FailPlacing(error);
        }
    }
    return true;
}

void JobFiles::StartWriting() {
    for (File& file : m_files) {
        struct stat st {};
        if (::fstat(file.fd.get(), &st) != 0 || st.st_size - file.started < kWritebackStep)
            continue;
        if (::sync_file_range(file.fd.get(), file.started, st.st_size - file.started,
                              SYNC_FILE_RANGE_WRITE) == 0) {
            file.started = st.st_size;
        }
    }
}

std::string JobFiles::Place() {
    if (m_files.empty()) return {};
    for (File& file : m_files) {
        if (::fsync(file.fd.get()) != 0) {
            Fail(errno);
            Discard();
            return {};
        }
    }
    std::string stem = m_name;
    if (!PlaceFirst(stem) || !PlaceRest(stem)) {
        Discard();
        return {};
    }
    std::string placed = Target(stem, m_files.front());
    m_files.clear();
    return placed;
}

void JobFiles::Discard() {
    for (File& file : m_files) {
        file.fd = win32::UniqueFd();
        if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
    }
    m_files.clear();
}

}  // namespace spooler
