/*
 * Wraps file access so each helper returns an HRESULT. It checks and converts path arguments,
 * turns errno codes into Win32-based HRESULTs, follows chains of symbolic links, and opens regular
 * files, handing the descriptor to the caller.
 */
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
        // read_symlink fails once current is no link or cannot be read, and that ends the chain
        // there.
        if (ec) break;
        // A relative target is joined to the folder of the link that held it, without normalising:
        // /a/b/link pointing to ../c gives /a/b/../c.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

HRESULT OpenRegularFile(const std::string& path, int flags, int& fd, int mode) {
    win32::UniqueFd file = win32::OpenRegularFile(path, flags, mode);
    // errno is read straight after the failed open, before another call can change it.
    if (!file) return FromErrno(errno);
    // Release hands the descriptor to the caller, so the UniqueFd does not close it when it goes
    // out of scope.
    fd = file.Release();
    return S_OK;
}

}  // namespace vqd
