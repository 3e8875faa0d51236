// The platform's error pair and cancel flag, as the exports record them.
#pragma once

#include <cstdint>

namespace piececore {

void SetLastPlatformError(std::uint32_t category, std::uint32_t detail);
void SetCancelFlag();

// Records (6, the calling thread's last system error).
void SetLastSystemError();

}  // namespace piececore
