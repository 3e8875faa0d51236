// Reading a whole range of a file descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/export.h"

namespace win32 {

// Reads size bytes of fd from offset into data, again after an interrupted
// or short read; it stops early only at the end of the file. How many bytes
// arrived, or -1 with errno set when a read fails (EINVAL for a range past
// what a file offset holds).
WIN32COMPAT_API std::int64_t ReadAt(int fd, void* data, std::size_t size, std::uint64_t offset);

// Whether all size bytes from offset arrived.
inline bool ReadAllAt(int fd, void* data, std::size_t size, std::uint64_t offset) {
    return ReadAt(fd, data, size, offset) == static_cast<std::int64_t>(size);
}

}  // namespace win32
