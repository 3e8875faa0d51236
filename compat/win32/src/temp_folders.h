// The private temporary folders of the process's runs: each is marked by a
// lock its process holds while it lives, so that a later run can tell the
// folders of ended runs and remove them.
#pragma once

#include <string>

namespace win32::detail {

// Removes the folders of ended runs in base, then makes this run's folder
// there (0700); empty when it cannot be made. The folder is removed when the
// process exits normally.
std::string MakeRunFolder(const std::string& base);

// Whether RemoveTempFolders has run: no new folder is made after it.
bool RunFoldersRemoved();

}  // namespace win32::detail
