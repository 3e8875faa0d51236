// Machine locations. Windows folders resolve under XDG locations; when the
// environment variable TOLVANE_ROOT names a folder, every location moves
// under it (tests and CI set it). Paths the system builds with backslashes
// are turned into Linux paths in one place, ToLinuxPath.
#pragma once

#include <string>
#include <string_view>

#include "win32/base.h"

namespace win32 {

enum class Location {
    MachineRegistry,  // file of the HKEY_LOCAL_MACHINE store
    UserRegistry,     // file of the HKEY_CURRENT_USER store
    WindowsProfile,   // the Windows profile (win.ini)
    CommonAppData,    // CSIDL_COMMON_APPDATA
    LocalAppData,     // CSIDL_LOCAL_APPDATA
    ProgramFolder,    // the installed program folder
    Temp,             // this process's private 0700 temporary folder
    Documents,        // the user's documents folder (XDG documents folder)
    Cache,            // the user's cache folder (XDG cache folder)
    Logs,             // logs kept across reboots (XDG state folder)
};

// UTF-8 path of a location. Folders are created on first use (the parent
// folder of a store file); the temporary folder is made with mkdtemp.
// Empty when it cannot be made.
WIN32COMPAT_API std::string LocationPath(Location location);

// Removes the process's temporary folders (run at a normal exit on its own;
// no temporary folder is made after it). Folders of runs that ended without
// it, even killed, are removed by the next process that makes its own.
WIN32COMPAT_API void RemoveTempFolders();
// Makes SIGTERM, SIGINT and SIGHUP remove the temporary folders before they
// end the process as they would have (signals set to be ignored stay so).
WIN32COMPAT_API void RemoveTempFoldersOnEndSignals();

// A system path (UTF-16, either separator) as a Linux path in UTF-8.
WIN32COMPAT_API std::string ToLinuxPath(std::u16string_view path);
WIN32COMPAT_API std::string ToLinuxPath(const WCHAR* path);
// A Linux path as the system sees it (UTF-16, '/' kept).
WIN32COMPAT_API std::u16string FromLinuxPath(std::string_view path);

}  // namespace win32

constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_FLAG_CREATE = 0x8000;

extern "C" {
// path receives MAX_PATH units. S_OK (0) or E_FAIL / E_INVALIDARG.
WIN32COMPAT_API HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags,
                                         LPWSTR path);
// The temporary folder with a trailing '/'; returns its length, or the size
// needed (with terminator) when buffer is too small; 0 on failure.
WIN32COMPAT_API DWORD GetTempPathW(DWORD size, LPWSTR buffer);
// Makes one folder (not its parents): ERROR_ALREADY_EXISTS, ERROR_PATH_NOT_FOUND.
WIN32COMPAT_API BOOL CreateDirectoryW(LPCWSTR path, void* security);
WIN32COMPAT_API BOOL DeleteFileW(LPCWSTR path);
WIN32COMPAT_API BOOL RemoveDirectoryW(LPCWSTR path);
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
WIN32COMPAT_API DWORD GetFileAttributesW(LPCWSTR path);
}
