/*
 * Reads the temporary folder path with a size query first and a second call to fill it.
 */
#include "base/tempfolder.h"

#include "base/errorstate.h"
#include "win32/folders.h"

namespace piececore {

bool TempFolderPath(std::u16string& folder) {
    const DWORD size = GetTempPathW(0, nullptr);
    if (size != 0) {
        folder.assign(size, u'\0');
        const DWORD length = GetTempPathW(size, folder.data());
        // A length that reaches size means the path grew between calls, treated as failure.
        if (length != 0 && length < size) {
            folder.resize(length);
            return true;
        }
    }
    SetLastSystemError();
    return false;
}

}  // namespace piececore
