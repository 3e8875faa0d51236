// The cached path of the application ini file.
#pragma once

#include "win32/base.h"

namespace piececore {

// Builds the path on first use; null when it cannot be built.
const WCHAR* GetAppIniPath();
// Frees the cached path (at Finalize).
void FreeAppIniPath();

}  // namespace piececore
