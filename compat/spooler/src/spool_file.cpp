#include "spool_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "win32/folders.h"

namespace spooler {

win32::UniqueFd OpenSpoolFile() {
    const std::string folder = win32::LocationPath(win32::Location::Temp);
    if (folder.empty()) {
        errno = ENOENT;
        return win32::UniqueFd();
    }
    win32::UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (fd || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    // File systems without unnamed files: a named one, removed at once.
    std::string name = folder + "/spool-XXXXXX";
    fd = win32::UniqueFd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd) ::unlink(name.c_str());
    return fd;
}

}  // namespace spooler
