// Files of the spooler's jobs.
#pragma once

#include <cstddef>

#include "win32/unique_fd.h"

namespace spooler {

// An unnamed file in the process's private temporary folder, gone when its
// descriptor is closed. Empty with errno set when it cannot be made.
win32::UniqueFd OpenSpoolFile();

}  // namespace spooler
