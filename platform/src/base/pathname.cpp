/*
 * Splits a path into file name and extension, and records why when it cannot.
 */
#include "base/pathname.h"

#include <cerrno>
#include <cstdint>
#include <new>

#include "base/errorstate.h"
#include "piececore/errors.h"
#include "win32/paths.h"
#include "win32/text.h"

namespace piececore {

bool SplitPathName(const WCHAR* path, PathName& name) {
    // Parts as long as the whole path, so that no part is too long to split.
    const std::size_t size = win32::WideLength(path) + 1;
    try {
        std::u16string base(size, u'\0');
        std::u16string extension(size, u'\0');
        if (const int rc = _wsplitpath_s(path, nullptr, 0, nullptr, 0, base.data(), size,
                                         extension.data(), size)) {
            SetLastPlatformError(ERRCAT_SYSTEM, static_cast<std::uint32_t>(rc));
            return false;
        }
        // Trims each buffer's zero padding back to the characters written.
        base.resize(win32::WideLength(base.c_str()));
        extension.resize(win32::WideLength(extension.c_str()));
        name = {std::move(base), std::move(extension)};
        return true;
    } catch (const std::bad_alloc&) {
        SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
        return false;
    }
}

}  // namespace piececore
