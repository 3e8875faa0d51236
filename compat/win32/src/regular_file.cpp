#include "win32/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace win32 {
namespace {

// Closes fd, keeping err as the reason.
UniqueFd Refuse(UniqueFd& fd, int err) {
    fd.Close();
    errno = err;
    return UniqueFd();
}

}  // namespace

UniqueFd OpenRegularFile(const std::string& path, int flags, int mode) {
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    if (!fd) {
        // ENXIO: a FIFO without a reader or a device without its unit.
        if (errno == ENXIO) errno = EACCES;
        return fd;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Refuse(fd, errno);
    if (!S_ISREG(info.st_mode)) return Refuse(fd, EACCES);
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        return Refuse(fd, errno);
    }
    return fd;
}

}  // namespace win32
