// Writing a whole buffer to a file descriptor.
#pragma once

#include <cstddef>

#include "win32/export.h"

namespace win32 {

// Writes every byte of data to fd, again after an interrupted write. False
// with errno set when a write fails (ENOSPC when the file takes no more);
// done, when given, receives how many bytes went out.
WIN32COMPAT_API bool WriteAll(int fd, const void* data, std::size_t size,
                              std::size_t* done = nullptr);

}  // namespace win32
