/*
 * Implements the Win32 file-handle calls on top of POSIX descriptors. CreateFileW opens a regular
 * file and registers its descriptor in the process-wide FileTable, which hands back a numeric
 * HANDLE. ReadFile, WriteFile and GetFileSizeEx look the descriptor up by that handle, and
 * CloseHandle drops the entry before closing the descriptor. C library failures reach the caller
 * as Win32 codes through SetLastError. GetReadShare, on its own, checks whether a path can be
 * opened and share-locked without blocking.
 */
#include "win32/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "win32/folders.h"
#include "win32/guarded.h"
#include "win32/regular_file.h"
#include "win32/unique_fd.h"
#include "win32/write_all.h"

namespace {

// A file handle is a number from a process-wide table (never reused), so a
// closed or foreign handle is refused instead of followed.
class FileTable {
public:
    static FileTable& Instance() {
        static FileTable table;
        return table;
    }
    // Numbers only grow, and only under the mutex, so two calls never get the same handle and a
    // closed handle's number is never handed out again.
    HANDLE Add(int fd) {
        std::lock_guard lock(m_mutex);
        const std::uintptr_t number = m_next++;
        m_files.emplace(number, fd);
        return reinterpret_cast<HANDLE>(number);
    }
    // The descriptor of an open handle, or -1 with ERROR_INVALID_HANDLE.
    int Find(HANDLE handle) {
        std::lock_guard lock(m_mutex);
        const auto found = m_files.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found != m_files.end()) return found->second;
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    // Forgets the handle and hands back its descriptor (-1 when not open).
    int Remove(HANDLE handle) {
        std::lock_guard lock(m_mutex);
        const auto found = m_files.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == m_files.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return -1;
        }
        // Copied out before erase, because the iterator is invalid afterwards.
        const int fd = found->second;
        m_files.erase(found);
        return fd;
    }

private:
    std::mutex m_mutex;  // guards m_next and m_files
    // Clear of null, of INVALID_HANDLE_VALUE and of the other layers' small numbers.
    std::uintptr_t m_next = std::uintptr_t{1} << 33;
    std::unordered_map<std::uintptr_t, int> m_files;
};

// Neither GENERIC_READ nor GENERIC_WRITE falls through to O_RDONLY, so access 0 opens read-only.
// OPEN_EXISTING and any other disposition add no create or truncate flag. O_CLOEXEC keeps the
// descriptor out of programs started with exec.
int OpenFlags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC;
    const bool read = access & GENERIC_READ;
    const bool write = access & GENERIC_WRITE;
    flags |= (read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    switch (disposition) {
        case CREATE_NEW:
            return flags | O_CREAT | O_EXCL;
        case CREATE_ALWAYS:
            return flags | O_CREAT | O_TRUNC;
        case OPEN_ALWAYS:
            return flags | O_CREAT;
        case TRUNCATE_EXISTING:
            return flags | O_TRUNC;
        default:
            return flags;
    }
}

// ENOENT is split by whether the parent folder exists. For "/a/b.txt" it stats "/a". For "/b.txt"
// the slash sits at 0, so one character, "/", is kept. A path with no slash stats ".". An existing
// parent means only the file is missing.
DWORD OpenError(int err, const std::string& path) {
    if (err == EEXIST) return ERROR_FILE_EXISTS;
    if (err == ENOENT) {
        const auto slash = path.rfind('/');
        struct stat st {};
        const std::string folder =
            slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
        return ::stat(folder.c_str(), &st) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    return Win32ErrorFromErrno(err);
}

}  // namespace

extern "C" {

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    return win32::Guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
        // The range check relies on the five creation dispositions being consecutive values,
        // CREATE_NEW first and TRUNCATE_EXISTING last.
        if (path == nullptr || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        const std::string linux_path = win32::ToLinuxPath(path);
        // A folder, a FIFO or a device is refused, without waiting in open.
        win32::UniqueFd fd =
            win32::OpenRegularFile(linux_path, OpenFlags(access, disposition), 0644);
        if (!fd) {
            // errno must still hold the open failure here, so no call may be placed between
            // OpenRegularFile and this line.
            SetLastError(OpenError(errno, linux_path));
            return INVALID_HANDLE_VALUE;
        }
        // The table now owns the descriptor, so the UniqueFd lets go of it instead of closing it
        // when it leaves scope.
        HANDLE file = FileTable::Instance().Add(fd.get());
        fd.Release();
        SetLastError(ERROR_SUCCESS);
        return file;
    });
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD toRead, DWORD* read, void*) {
    const int fd = FileTable::Instance().Find(handle);
    if (fd < 0) return FALSE;
    ssize_t n;
    // Retried only on EINTR. A short read is passed on as it is, and 0 at end of file still
    // returns TRUE with *read set to 0.
    do {
        n = ::read(fd, buffer, toRead);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    if (read != nullptr) *read = static_cast<DWORD>(n);
    return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written, void*) {
    const int fd = FileTable::Instance().Find(handle);
    if (fd < 0) return FALSE;
    std::size_t done = 0;
    // done counts the bytes that went out even when WriteAll fails partway, so *written reports a
    // partial write.
    const bool complete = win32::WriteAll(fd, buffer, toWrite, &done);
    if (written != nullptr) *written = static_cast<DWORD>(done);
    if (!complete) SetLastError(Win32ErrorFromErrno(errno));
    return complete ? TRUE : FALSE;
}

BOOL GetFileSizeEx(HANDLE handle, LONGLONG* size) {
    const int fd = FileTable::Instance().Find(handle);
    if (fd < 0) return FALSE;
    struct stat st {};
    // The handle is checked first, so a bad handle wins over a null size pointer.
    if (size == nullptr || ::fstat(fd, &st) != 0) {
        SetLastError(size == nullptr ? ERROR_INVALID_PARAMETER : Win32ErrorFromErrno(errno));
        return FALSE;
    }
    *size = st.st_size;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    // The entry is removed before the close, so no other thread can look up a descriptor number
    // that the close frees for reuse.
    const int fd = FileTable::Instance().Remove(handle);
    if (fd < 0) return FALSE;
    ::close(fd);
    return TRUE;
}

}  // extern "C"

namespace win32 {

// O_NONBLOCK keeps a FIFO from blocking the open, and folders are refused. A non-blocking shared
// flock then decides: success gives Readable, EWOULDBLOCK (another holder has an exclusive lock)
// gives HeldElsewhere, and anything else gives Unopenable. The lock goes away when the UniqueFd
// closes the descriptor.
ReadShare GetReadShare(std::u16string_view path) {
    const std::string linuxPath = ToLinuxPath(path);
    if (linuxPath.empty()) return ReadShare::Unopenable;
    const UniqueFd file(::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode))
        return ReadShare::Unopenable;
    int rc = 0;
    while ((rc = ::flock(file.get(), LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) return ReadShare::Readable;
    return errno == EWOULDBLOCK ? ReadShare::HeldElsewhere : ReadShare::Unopenable;
}

}  // namespace win32
