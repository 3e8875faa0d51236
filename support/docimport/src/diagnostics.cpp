#include <new>

#include "pkgcall.h"
#include "win32/registry.h"
#include "win32/unique_key.h"

namespace Doc2Pdf::detail {

void CheckOutOfMemorySwitch() {
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER,
                      u"Software\\ORVEX VANTIRO CORPORATION\\Orvex Tolvane\\debug\\OutofMemory", 0,
                      KEY_READ, key.out()) != ERROR_SUCCESS) {
        return;
    }
    // The switch stands for one allocation of 2 147 483 647 bytes, which a
    // 32-bit process cannot get; a 64-bit one would, so it fails here as such.
    throw std::bad_alloc();
}

}  // namespace Doc2Pdf::detail
