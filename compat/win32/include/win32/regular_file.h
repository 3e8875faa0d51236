// Opening a file that must be a regular one without waiting in open(2), as
// for a FIFO whose other end never comes or a device.
#pragma once

#include <string>

#include "win32/export.h"
#include "win32/unique_fd.h"

namespace win32 {

// Opens path with flags (O_CLOEXEC and O_NOCTTY added; mode for O_CREAT).
// Anything but a regular file (a FIFO or a device included) is refused with
// errno EACCES, as Windows refuses a folder. On failure the descriptor is
// empty and errno says why.
WIN32COMPAT_API UniqueFd OpenRegularFile(const std::string& path, int flags, int mode = 0666);

}  // namespace win32
