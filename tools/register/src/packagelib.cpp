/*
 * Writes and removes the package class registration under HKEY_LOCAL_MACHINE, using the key path
 * and value names from pkghost/registration.h. Registration creates or opens the key and sets the
 * runtime version and assembly strings, stopping at the first failure. Unregistration deletes both
 * values, then walks up three levels from that key, deleting each level only when it is empty.
 * Keys that others have written into are therefore kept. Both operations return a system error
 * code.
 */
#include "register/packagelib.h"

#include <string_view>

#include "pkghost/registration.h"
#include "win32/registry.h"
#include "win32/unique_key.h"

namespace tolvane {
namespace {

LONG SetString(HKEY key, const WCHAR* name, const std::u16string& value) {
    // REG_SZ sizes include the terminating null. For example, "v4.5" takes (4 + 1) * 2 = 10 bytes.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          bytes);
}

// The parent key path of a registry path ("a\b\c" -> "a\b").
std::u16string Parent(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'\\');
    // A path with no backslash gives an empty string, e.g. "a" -> "".
    return std::u16string(path.substr(0, slash == std::u16string_view::npos ? 0 : slash));
}

bool IsEmptyKey(HKEY key) {
    WCHAR name[MAX_PATH];
    DWORD nameSize = MAX_PATH;
    // An existing subkey at index 0 means the key is not empty. The values are checked next, and
    // nameSize is reset because this call overwrote it.
    if (RegEnumKeyExW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_NO_MORE_ITEMS) {
        return false;
    }
    nameSize = MAX_PATH;
    return RegEnumValueW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_NO_MORE_ITEMS;
}

// Deletes the key at path when it holds nothing; a missing key is fine.
LONG DeleteIfEmpty(const std::u16string& path) {
    win32::UniqueKey key;
    const LONG status =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_SET_VALUE, key.out());
    // A key that is already gone counts as success, so unregistration can be repeated.
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    // An empty subkey name makes RegDeleteKeyW delete the opened key itself.
    return IsEmptyKey(key.get()) ? RegDeleteKeyW(key.get(), u"") : static_cast<LONG>(ERROR_SUCCESS);
}

}  // namespace

LONG RegisterPackageLibrary(const PackageLibraryRegistration& registration) {
    win32::UniqueKey key;
    LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, pkghost::kPackageClassKey, 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.out(), nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = SetString(key.get(), pkghost::kRuntimeVersionValue, registration.runtimeVersion);
    if (status == ERROR_SUCCESS) {
        status = SetString(key.get(), pkghost::kAssemblyValue, registration.assembly);
    }
    return status;
}

LONG UnregisterPackageLibrary() {
    win32::UniqueKey key;
    LONG status =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, pkghost::kPackageClassKey, 0, KEY_ALL_ACCESS, key.out());
    if (status == ERROR_SUCCESS) {
        for (const WCHAR* name : {pkghost::kRuntimeVersionValue, pkghost::kAssemblyValue}) {
            // A missing value is fine. Any other error is kept, the other value is still tried,
            // and the last such error is the one returned.
            const LONG deleted = RegDeleteValueW(key.get(), name);
            if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) status = deleted;
        }
        // Closed before the walk, so this handle is not left open on the key that DeleteIfEmpty
        // may delete.
        key.Close();
    } else if (status == ERROR_FILE_NOT_FOUND) {
        status = ERROR_SUCCESS;
    }
    if (status != ERROR_SUCCESS) return status;
    // The version key, then the class keys above it, as far as nothing else is in them.
    std::u16string path = pkghost::kPackageClassKey;
    for (int level = 0; level < 3 && status == ERROR_SUCCESS; ++level) {
        status = DeleteIfEmpty(path);
        path = Parent(path);
    }
    return status;
}

}  // namespace tolvane
