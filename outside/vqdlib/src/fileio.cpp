#include "fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "comobject.h"
#include "win32/folders.h"
#include "win32/regular_file.h"

namespace vqd {

HRESULT FromErrno(int err) {
    return HRESULT_FROM_WIN32(Win32ErrorFromErrno(err));
}

HRESULT PathArgument(const WCHAR* path, std::string& linuxPath) {
    if (path == nullptr) return Fail(E_POINTER, u"The path is null");
    if (*path == 0) return Fail(E_INVALIDARG, u"The path is empty");
    linuxPath = win32::ToLinuxPath(path);
    return S_OK;
}

HRESULT OpenRegularFile(const std::string& path, int flags, int& fd, int mode) {
    win32::UniqueFd file = win32::OpenRegularFile(path, flags, mode);
    if (!file) return FromErrno(errno);
    fd = file.Release();
    return S_OK;
}

std::int64_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

namespace {

HRESULT ReadWholeFd(int fd, std::uint64_t limit, std::string& bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Fail(FromErrno(errno), u"The file cannot be read");
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
        return Fail(E_INVALIDARG, u"The file is too large");
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    // A file that shrank while it was read keeps what is there.
    const std::int64_t got = ReadAt(fd, bytes.data(), bytes.size(), 0);
    if (got < 0) return Fail(FromErrno(errno), u"The file cannot be read");
    bytes.resize(static_cast<std::size_t>(got));
    return S_OK;
}

}  // namespace

HRESULT ReadWholeFile(const std::string& path, std::uint64_t limit, std::string& bytes) {
    int fd = -1;
    if (const HRESULT hr = OpenRegularFile(path, O_RDONLY, fd); FAILED(hr)) {
        return Fail(hr, u"The file cannot be opened");
    }
    const HRESULT hr = ReadWholeFd(fd, limit, bytes);
    ::close(fd);
    return hr;
}

HRESULT WriteWholeFile(const std::string& path, const std::string& bytes) {
    int fd = -1;
    if (const HRESULT hr = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, fd); FAILED(hr)) {
        return Fail(hr, u"The file cannot be created");
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(path.c_str());  // no half-written copy is left to be read
            return Fail(FromErrno(err), u"The file cannot be written");
        }
        done += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(path.c_str());
        return Fail(FromErrno(err), u"The file cannot be written");
    }
    return S_OK;
}

}  // namespace vqd
