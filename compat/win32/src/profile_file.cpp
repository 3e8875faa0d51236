/*
 * Loads and replaces profile files on disk with POSIX calls. LoadProfile opens, reads and parses a
 * file. UpdateProfile opens the parent folder and takes an exclusive flock on it, loads the
 * current file through LoadExisting and runs the edit; on a change, Replace writes a temporary
 * file and renames it over the target. Errno values become Win32 codes through FromErrno.
 */
#include "profile_file.h"

#include "win32/unique_fd.h"
#include "win32/write_all.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace win32::profile {
namespace {

using Descriptor = win32::UniqueFd;

// ENOTDIR means a component of the path is a file, which is reported as a missing path.
DWORD FromErrno(int err) {
    return err == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(err);
}

// A bare file name such as profile.ini has an empty parent, which becomes the current folder.
std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Reads at most kMaxFileBytes + 1 bytes, so that Parse refuses a larger file.
DWORD ReadAll(int fd, std::string& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return FromErrno(errno);
    // A directory can be opened read-only but is no profile, so it is refused as access denied.
    if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
    char buffer[65536];
    // The loop stops once more than kMaxFileBytes bytes are held; the last read may add up to a
    // whole buffer more, and Parse refuses the result either way.
    while (bytes.size() <= kMaxFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return ERROR_SUCCESS;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FromErrno(errno);
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return ERROR_SUCCESS;
}

// Loads the file; a missing file is an empty document. mode receives the
// file's permissions (those of a new file when it is missing).
DWORD LoadExisting(const std::string& path, IniDocument& document, mode_t& mode) {
    mode = 0644;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // A missing file is no error here: the document stays empty and mode stays 0644, so the first
    // write creates the file.
    if (file.get() < 0) return errno == ENOENT ? ERROR_SUCCESS : FromErrno(errno);
    std::string bytes;
    DWORD status = ReadAll(file.get(), bytes);
    if (status != ERROR_SUCCESS) return status;
    struct stat st {};
    // The replacement gets the old file's permission bits; if fstat fails, the default stays.
    if (::fstat(file.get(), &st) == 0) mode = st.st_mode & 07777;
    return document.Parse(bytes);
}

// Writes bytes to a new file in folder and renames it over path.
DWORD Replace(const std::string& path, int folder, const std::string& bytes, mode_t mode) {
    const std::filesystem::path target(path);
    // The temporary file sits in the target's folder, so rename stays within one file system;
    // mkostemp fills in the six X characters.
    std::string temp = FolderOf(path) + "/." + target.filename().string() + ".XXXXXX";
    Descriptor file(::mkostemp(temp.data(), O_CLOEXEC));
    if (file.get() < 0) return FromErrno(errno);
    DWORD status =
        win32::WriteAll(file.get(), bytes.data(), bytes.size()) ? ERROR_SUCCESS : FromErrno(errno);
    // Permissions are set and the data flushed before the rename, so the name never points at an
    // incomplete file.
    if (status == ERROR_SUCCESS && (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0)) {
        status = FromErrno(errno);
    }
    if (status == ERROR_SUCCESS && !file.Close()) status = FromErrno(errno);
    if (status == ERROR_SUCCESS && ::rename(temp.c_str(), path.c_str()) != 0)
        status = FromErrno(errno);
    // On any failure the temporary file is removed and the original stays as it was.
    if (status != ERROR_SUCCESS) {
        ::unlink(temp.c_str());
        return status;
    }
    ::fsync(folder);  // makes the rename itself durable
    return ERROR_SUCCESS;
}

}  // namespace

DWORD LoadProfile(const std::string& path, IniDocument& document) {
    document = IniDocument();
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno != ENOENT) return FromErrno(errno);
        struct stat st {};
        // ENOENT is split by whether the folder exists: a missing file gives ERROR_FILE_NOT_FOUND,
        // and a missing folder gives ERROR_PATH_NOT_FOUND.
        return ::stat(FolderOf(path).c_str(), &st) == 0 ? ERROR_FILE_NOT_FOUND
                                                        : ERROR_PATH_NOT_FOUND;
    }
    std::string bytes;
    DWORD status = ReadAll(file.get(), bytes);
    if (status == ERROR_SUCCESS) status = document.Parse(bytes);
    // A read or parse failure leaves an empty document.
    if (status != ERROR_SUCCESS) document = IniDocument();
    return status;
}

DWORD UpdateProfile(const std::string& path, const std::function<bool(IniDocument&)>& edit) {
    Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : FromErrno(errno);
    }
    int locked;
    do {
        // The lock is on the folder rather than the file because the file is replaced by rename;
        // flock is retried when a signal interrupts it.
        locked = ::flock(folder.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) return FromErrno(errno);
    IniDocument document;
    mode_t mode = 0;
    const DWORD status = LoadExisting(path, document, mode);
    if (status != ERROR_SUCCESS) return status;
    // An edit that reports no change skips the write and succeeds.
    if (!edit(document)) return ERROR_SUCCESS;
    return Replace(path, folder.get(), document.Serialize(), mode);
}

}  // namespace win32::profile
