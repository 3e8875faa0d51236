// The process's private temporary folder, as the platform's files in it are
// named.
#pragma once

#include <string>

namespace piececore {

// The folder with its trailing separator; false with (6, system error) when
// there is none.
bool TempFolderPath(std::u16string& folder);

}  // namespace piececore
