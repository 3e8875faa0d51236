// Private-profile (ini) files and the Windows profile. Files are read as
// UTF-16 with a byte-order mark or as UTF-8 and written back in the encoding
// they were read in (new files: UTF-8); lines the calls do not change are
// kept as they were. A line ends at a line feed; the carriage returns before
// it are part of its end. Writes replace the file atomically and are serialised
// between processes by a lock on the file's folder. The Windows profile is
// the file at win32::Location::WindowsProfile. Paths take either separator.
#pragma once

#include <span>

#include "win32/base.h"

extern "C" {
// app null: every section name; key null: every key name of the section;
// each name zero-terminated, the list ended by a second zero. Otherwise the
// key's value, trimmed and without surrounding matching quotes, or the
// default with trailing blanks removed when the file, section or key is
// missing. The result is cut to fit: the count is size - 1 for a cut value,
// size - 2 for a cut list (last error ERROR_MORE_DATA). Section and key
// names compare case-insensitively. A file larger than a few megabytes is
// refused (read as missing, last error ERROR_INVALID_DATA).
WIN32COMPAT_API DWORD GetPrivateProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR defaultValue,
                                               LPWSTR buffer, DWORD size, LPCWSTR file);
// The leading decimal number of the value (0 when there is none); the
// default when the key is missing or empty.
WIN32COMPAT_API UINT GetPrivateProfileIntW(LPCWSTR app, LPCWSTR key, INT defaultValue,
                                           LPCWSTR file);
// key null deletes the section, value null deletes the key. The file is
// created when missing, its folder never (ERROR_PATH_NOT_FOUND). Names and
// values that would not read back as written (a line break; '=' or a leading
// '[' or ';' in a key; ']' in a section) fail with ERROR_INVALID_PARAMETER;
// a lone surrogate in a name or value fails with ERROR_NO_UNICODE_TRANSLATION.
WIN32COMPAT_API BOOL WritePrivateProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR value,
                                                LPCWSTR file);

WIN32COMPAT_API DWORD GetProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR defaultValue,
                                        LPWSTR buffer, DWORD size);
WIN32COMPAT_API UINT GetProfileIntW(LPCWSTR app, LPCWSTR key, INT defaultValue);
WIN32COMPAT_API BOOL WriteProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR value);
}

namespace win32 {

struct ProfileValue {
    LPCWSTR key;
    LPCWSTR value;
};

// Sets the keys of one section in one update of the file, as
// WritePrivateProfileStringW sets one: the file is replaced once, and not at
// all when every value is already there. Refused as a whole (nothing
// written) when any pair is: a null key or value included.
WIN32COMPAT_API BOOL WritePrivateProfileValues(LPCWSTR app, std::span<const ProfileValue> values,
                                               LPCWSTR file);

}  // namespace win32
