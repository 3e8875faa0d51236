/*
 * Reads and writes application settings in an ini file under the common application-data folder,
 * named after the running program. GetAppIniPath builds that path once and caches it on the heap
 * until FreeAppIniPath. ReadyIniPath makes sure the file exists, writing every default from the
 * key table when it is missing. The exported getter and setter look up an APPPROFILE id in the
 * table for its section and key; an id not in the table fails without recording an error, and
 * other failures record an ERRCAT_SYSTEM pair.
 */
#include "base/appprofile.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/errorstate.h"
#include "piececore/appprofile.h"
#include "piececore/errors.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/module.h"
#include "win32/paths.h"
#include "win32/profile.h"
#include "win32/text.h"

namespace piececore {

namespace {

// One setting: its id, the ini section and key it lives under, and the value written when the file
// is first created.
struct ProfileKey {
    APPPROFILE id;
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* defaultValue;
};

// Searched by id in this order; defaults are written in this order.
constexpr ProfileKey kKeys[] = {
    {APPPROFILE_LENGTHUNIT, u"layout", u"lengthunit", u"0"},
    {APPPROFILE_ENVELOP_TRAY, u"tray", u"envelop_tray", u"4"},
    {APPPROFILE_ENCLOSURE_TRAY, u"tray", u"enclosure_tray", u"0"},
    {APPPROFILE_ENCLOSURE_MEDIA, u"papermedia", u"enclosure_media", u"0"},
    {APPPROFILE_PRINTERNAME, u"print", u"printername", u""},
    {APPPROFILE_DRIVERNAME, u"print", u"drivername", u""},
    {APPPROFILE_MAX_ENCLOSURE_NUM, u"limit", u"max_enclosure_num", u"4"},
    {APPPROFILE_PAPER_FINISH, u"wizard", u"paper_finish", u"0"},
    {APPPROFILE_MAIL_KIND, u"wizard", u"mail_kind", u"0"},
    {APPPROFILE_FORM_DATA, u"wizard", u"form_data", u"0"},
    {APPPROFILE_MAIL_DIVIDE, u"wizard", u"mail_divide", u"0"},
    {APPPROFILE_SPECIFY_KEYWORD, u"wizard", u"specify_keyword", u"0"},
};

// Bounds the program path, the file name part and the built ini path, each counted with its
// terminator.
constexpr DWORD kPathChars = 1024;
// Read buffer size; a read of 511 characters counts as cut, so accepted values are at most 510
// characters long.
constexpr DWORD kValueChars = 512;

// Owned here and made with malloc; null before the first build and after FreeAppIniPath.
WCHAR* g_iniPath = nullptr;

// Linear search where the first match wins; null for an id the table lacks.
const ProfileKey* FindKey(APPPROFILE id) {
    for (const ProfileKey& key : kKeys) {
        if (key.id == id) return &key;
    }
    return nullptr;
}

// Stops at the first failed write, so keys earlier in the table may already be written when this
// returns false.
bool CreateDefaultIni(const WCHAR* path) {
    for (const ProfileKey& key : kKeys) {
        if (!WritePrivateProfileStringW(key.section, key.key, key.defaultValue, path)) {
            SetLastSystemError();
            return false;
        }
    }
    return true;
}

// The path of an existing ini file, made with every default when missing.
const WCHAR* ReadyIniPath() {
    const WCHAR* path = GetAppIniPath();
    if (path == nullptr) return nullptr;
    // Opening for read only tests existence; both share modes keep other open handles from making
    // this fail.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return path;
    }
    const DWORD error = GetLastError();
    // Only a missing file leads to creation; a missing folder gives a different error, which is
    // recorded and creates nothing.
    if (error == ERROR_FILE_NOT_FOUND) return CreateDefaultIni(path) ? path : nullptr;
    SetLastPlatformError(ERRCAT_SYSTEM, error);
    return nullptr;
}

}  // namespace

const WCHAR* GetAppIniPath() {
    if (g_iniPath != nullptr) return g_iniPath;
    WCHAR program[kPathChars];
    const DWORD length = GetModuleFileNameW(nullptr, program, kPathChars);
    // A length equal to kPathChars means the module path was cut.
    if (length == 0 || length >= kPathChars) return nullptr;  // no path: no error recorded
    WCHAR name[kPathChars];
    // Only the name without extension is taken, so a program named app.exe leads to app.ini.
    if (const int rc =
            _wsplitpath_s(program, nullptr, 0, nullptr, 0, name, kPathChars, nullptr, 0)) {
        SetLastPlatformError(ERRCAT_SYSTEM, static_cast<std::uint32_t>(rc));
        return nullptr;
    }
    // The folder as long as Linux allows; the whole path is held to 1024.
    const std::u16string folder =
        win32::FromLinuxPath(win32::LocationPath(win32::Location::CommonAppData));
    if (folder.empty()) {
        SetLastPlatformError(ERRCAT_SYSTEM, ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    // Allocated with malloc to match the free in FreeAppIniPath.
    auto* path = static_cast<WCHAR*>(std::malloc(kPathChars * sizeof(WCHAR)));
    if (path == nullptr) {
        SetLastPlatformError(ERRCAT_SYSTEM, ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // swprintf_s fails when the joined path needs more than 1024 characters with its terminator.
    if (swprintf_s(path, kPathChars, u"%s\\%s\\%s.ini", folder.c_str(), u"Orvex\\Brisander Tool",
                   name) < 0) {
        SetLastPlatformError(ERRCAT_SYSTEM, ERANGE);
        std::free(path);
        return nullptr;
    }
    g_iniPath = path;
    return g_iniPath;
}

void FreeAppIniPath() {
    std::free(g_iniPath);
    g_iniPath = nullptr;
}

}  // namespace piececore

using namespace piececore;

extern "C" {

// On success the caller owns the returned malloc buffer and must release it with free.
WCHAR* Get_AppProfileString(APPPROFILE id) {
    const ProfileKey* key = FindKey(id);
    if (key == nullptr) return nullptr;
    const WCHAR* path = ReadyIniPath();
    if (path == nullptr) return nullptr;
    auto* value = static_cast<WCHAR*>(std::malloc(kValueChars * sizeof(WCHAR)));
    if (value == nullptr) {
        SetLastPlatformError(ERRCAT_SYSTEM, ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // With a 512-character buffer a full read returns 511, the count that marks a cut value.
    if (GetPrivateProfileStringW(key->section, key->key, u"", value, kValueChars, path) ==
        kValueChars - 1) {
        // A value that fills the buffer exactly is no cut to the layer, which
        // then reports success; it is refused all the same.
        const DWORD error = GetLastError();
        SetLastPlatformError(ERRCAT_SYSTEM, error != ERROR_SUCCESS ? error : ERROR_MORE_DATA);
        std::free(value);
        return nullptr;
    }
    return value;
}

bool Set_AppProfileString(APPPROFILE id, WCHAR* value) {
    const ProfileKey* key = FindKey(id);
    if (key == nullptr) return false;
    const WCHAR* path = ReadyIniPath();
    if (path == nullptr) return false;
    // Under the Win32 profile API, a null value removes the key from its section.
    if (!WritePrivateProfileStringW(key->section, key->key, value, path)) {
        SetLastSystemError();
        return false;
    }
    return true;
}

}  // extern "C"
