// The registry. HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are two persistent
// SQLite stores (win32::Location::MachineRegistry and UserRegistry) that
// several processes may read and write at once; every call is one short
// transaction. HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
// Key and value names compare case-insensitively and keep the case they were
// created with. Security descriptors, registry views and last-write times
// are not kept; a volatile key is stored like any other.
#pragma once

#include "win32/base.h"

using LSTATUS = LONG;
using REGSAM = DWORD;
using PHKEY = HKEY*;
struct FILETIME;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

// Access rights of a key handle.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;  // accepted, ignored
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;  // accepted, ignored
// The combined rights include the standard read-control right (0x20000);
// KEY_ALL_ACCESS also the standard delete right (0x10000).
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// RegCreateKeyExW options and dispositions.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Every function returns a system error code (ERROR_SUCCESS on success) and
// leaves the thread's last error alone. A handle whose key was deleted
// answers ERROR_KEY_DELETED; a handle lacking the right for a call answers
// ERROR_ACCESS_DENIED. A store that cannot be opened or is not a registry
// store answers ERROR_CANTOPEN or ERROR_BADDB.
extern "C" {
// subKey null or empty opens a new handle to the key itself.
WIN32COMPAT_API LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access,
                                      PHKEY result);
// Creates every missing key on the path (the parent needs KEY_CREATE_SUB_KEY
// then); disposition, when given, receives REG_CREATED_NEW_KEY or
// REG_OPENED_EXISTING_KEY. The class and security arguments are ignored.
WIN32COMPAT_API LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                                        DWORD options, REGSAM access, void* security, PHKEY result,
                                        DWORD* disposition);
// data null: *size receives the size only. A buffer too small gives
// ERROR_MORE_DATA with the needed size in *size. Strings are returned as
// stored (their size includes the terminator when it was stored with it).
WIN32COMPAT_API LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type,
                                         BYTE* data, DWORD* size);
// A null or empty name is the key's default value.
WIN32COMPAT_API LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type,
                                       const BYTE* data, DWORD size);
WIN32COMPAT_API LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise), with its
// values; an empty subKey deletes the handle's own key. The handle needs a
// write right (delete, KEY_SET_VALUE or KEY_CREATE_SUB_KEY).
WIN32COMPAT_API LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Subkeys in case-insensitive name order. *nameSize holds the buffer size in
// characters and receives the name's length; ERROR_MORE_DATA when it does
// not fit, ERROR_NO_MORE_ITEMS past the last. The class, when asked for, is
// empty; lastWriteTime must be null (ERROR_NOT_SUPPORTED otherwise).
WIN32COMPAT_API LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameSize,
                                      DWORD* reserved, LPWSTR keyClass, DWORD* classSize,
                                      FILETIME* lastWriteTime);
// Values in the order they were created; name and data as for RegEnumKeyExW
// and RegQueryValueExW.
WIN32COMPAT_API LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, DWORD* nameSize,
                                      DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
// Predefined keys close successfully and stay usable.
WIN32COMPAT_API LSTATUS RegCloseKey(HKEY key);
}
