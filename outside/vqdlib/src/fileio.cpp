#include "fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

std::string FollowLinks(const std::string& path) {
    // As many links as the system follows in one path.
    constexpr int kMaxLinks = 40;
    std::filesystem::path current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec) break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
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

}  // namespace vqd
