// Reading and replacing profile files on disk.
#pragma once

#include <functional>
#include <string>

#include "profile_document.h"

namespace win32::profile {

// Reads a profile file. ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when it
// is missing, ERROR_INVALID_DATA when it is refused; the document is then
// empty.
DWORD LoadProfile(const std::string& path, IniDocument& document);

// Applies edit to the file (an empty document when it is missing) and, when
// edit reports a change, replaces the file atomically: a temporary file in
// the same folder, flushed, renamed over it. The whole update holds an
// exclusive lock on the folder, so concurrent writers never lose each
// other's changes. The folder is never created.
DWORD UpdateProfile(const std::string& path, const std::function<bool(IniDocument&)>& edit);

}  // namespace win32::profile
