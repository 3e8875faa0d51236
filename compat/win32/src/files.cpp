#include "win32/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win32/folders.h"

namespace {

// A file handle is a heap record, so a stale or foreign handle can be told
// apart from a descriptor number.
struct FileHandle {
    static constexpr std::uint32_t kMagic = 0x46494C45;  // "FILE"
    std::uint32_t magic = kMagic;
    int fd = -1;
};

FileHandle* AsFile(HANDLE handle) {
    auto* file = static_cast<FileHandle*>(handle);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || file->magic != FileHandle::kMagic) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return file;
}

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
    if (path == nullptr || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string linux_path = win32::ToLinuxPath(path);
    const int fd = ::open(linux_path.c_str(), OpenFlags(access, disposition), 0644);
    if (fd < 0) {
        SetLastError(OpenError(errno, linux_path));
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto* file = new FileHandle;
    file->fd = fd;
    SetLastError(ERROR_SUCCESS);
    return file;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD toRead, DWORD* read, void*) {
    FileHandle* file = AsFile(handle);
    if (file == nullptr) return FALSE;
    ssize_t n;
    do {
        n = ::read(file->fd, buffer, toRead);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    if (read != nullptr) *read = static_cast<DWORD>(n);
    return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written, void*) {
    FileHandle* file = AsFile(handle);
    if (file == nullptr) return FALSE;
    const auto* bytes = static_cast<const char*>(buffer);
    DWORD done = 0;
    while (done < toWrite) {
        const ssize_t n = ::write(file->fd, bytes + done, toWrite - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SetLastError(n < 0 ? Win32ErrorFromErrno(errno) : ERROR_DISK_FULL);
            if (written != nullptr) *written = done;
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written != nullptr) *written = done;
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE handle, LONGLONG* size) {
    FileHandle* file = AsFile(handle);
    struct stat st {};
    if (file == nullptr || size == nullptr || ::fstat(file->fd, &st) != 0) {
        if (file != nullptr)
            SetLastError(size == nullptr ? ERROR_INVALID_PARAMETER : Win32ErrorFromErrno(errno));
        return FALSE;
    }
    *size = st.st_size;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    FileHandle* file = AsFile(handle);
    if (file == nullptr) return FALSE;
    ::close(file->fd);
    file->magic = 0;
    delete file;
    return TRUE;
}

}  // extern "C"
