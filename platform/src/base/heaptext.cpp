/*
 * Copies a wide string onto the run-time heap into a HeapText, which frees it with free.
 */
#include "base/heaptext.h"

#include <cerrno>

#include "base/errorstate.h"
#include "piececore/errors.h"
#include "win32/text.h"

namespace piececore {

bool CopyHeapText(const WCHAR* text, HeapText& out) {
    if (text == nullptr) {
        SetLastPlatformError(ERRCAT_SYSTEM, EINVAL);
        return false;
    }
    WCHAR* copy = _wcsdup(text);
    if (copy == nullptr) {
        SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
        return false;
    }
    // out is replaced only on success; a failed copy leaves its old text.
    out.reset(copy);
    return true;
}

}  // namespace piececore
