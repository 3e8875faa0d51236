// An owned POSIX file descriptor, closed when it goes out of scope.
#pragma once

#include <unistd.h>

#include "win32/unique_handle.h"

namespace win32 {

struct FdTraits {
    using Handle = int;
    static constexpr int kEmpty = -1;
    // Whether the close succeeded.
    static bool Close(int fd) { return ::close(fd) == 0; }
};

using UniqueFd = UniqueHandle<FdTraits>;

}  // namespace win32
