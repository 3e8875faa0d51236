/*
 * Implements the Windows profile-string calls over INI files kept on a Linux file system. Reads
 * convert the path with ToLinuxPath, load an IniDocument through LoadProfile, and copy a value or
 * a zero-separated name list into the caller's buffer, setting the last error. Writes first use
 * CheckWritable to make sure the text will parse back unchanged, then hand an edit to
 * UpdateProfile through UpdateFile. The variants without a file argument pass the Windows profile
 * location to the private ones, and every entry point runs its body through Guarded with a
 * fallback result.
 */
#include "win32/profile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "profile_file.h"
#include "win32/folders.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace {

using win32::profile::IniDocument;

std::u16string_view Trim(LPCWSTR name) {
    return win32::profile::TrimBlanks(win32::WideView(name));
}

// One value into the buffer; a value that does not fit is cut at size - 1.
DWORD CopyValue(std::u16string_view value, LPWSTR buffer, DWORD size, DWORD error) {
    // Callers pass a size of at least 1. Example: "hello" with size 4 copies "hel", sets
    // ERROR_MORE_DATA and returns 3; when the value fits, the given error becomes the last error
    // instead.
    const std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::copy_n(value.data(), n, buffer);
    buffer[n] = 0;
    SetLastError(n < value.size() ? ERROR_MORE_DATA : error);
    return static_cast<DWORD>(n);
}

// Names, each zero-terminated, and a final zero; a list that does not fit is
// cut to size - 2 units and ended with two zeros.
DWORD CopyList(const std::vector<std::u16string>& names, LPWSTR buffer, DWORD size, DWORD error) {
    std::u16string list;
    for (const auto& name : names) list.append(name).push_back(u'\0');
    // Names "ab" and "c" build a list of 5 units. With size 6 or more it fits with its final zero
    // and 5 is returned; with size 4 only "ab" and two zeros are kept and 2 is returned.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size() * sizeof(WCHAR));
        buffer[list.size()] = 0;
        // An empty list still reads as ended by two zeros when the buffer has room for both.
        if (list.empty() && size > 1) buffer[1] = 0;
        SetLastError(error);
        return static_cast<DWORD>(list.size());
    }
    SetLastError(ERROR_MORE_DATA);
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, list.data(), (size - 2) * sizeof(WCHAR));
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

bool HasLineBreak(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != text.npos;
}

// Whether the text keeps the lines of the file as they are.
bool FitsOneLine(std::u16string_view section, LPCWSTR key, LPCWSTR value) {
    // A line break would split the line, and a ']' would end the section header early. With a null
    // key a whole section is removed, so only the section name matters then.
    if (HasLineBreak(section) || section.find(u']') != section.npos) return false;
    if (key == nullptr) return true;
    const std::u16string_view name = Trim(key);
    const std::u16string_view text = win32::WideView(value);
    // A key starting with '[' or ';', or holding '=', would read back as a header, a comment or a
    // different key. The length bound keeps the written line within kMaxLineUnits units: a 10-unit
    // key allows a value of at most 65525 units.
    return !name.empty() && !HasLineBreak(name) && name.find(u'=') == name.npos &&
           name.front() != u'[' && name.front() != u';' && !HasLineBreak(text) &&
           name.size() + 1 + text.size() <= win32::profile::kMaxLineUnits;
}

// Refuses what would not read back as written. A lone surrogate has no
// encoding in the file: two names differing in one would become one.
DWORD CheckWritable(std::u16string_view section, LPCWSTR key, LPCWSTR value) {
    if (!FitsOneLine(section, key, value)) return ERROR_INVALID_PARAMETER;
    const bool entry = key != nullptr;
    // With a null key only the section is checked; the other two pieces are empty.
    for (const std::u16string_view text :
         {section, entry ? Trim(key) : u"", entry ? win32::WideView(value) : u""}) {
        if (!win32::IsWellFormedUtf16(text)) return ERROR_NO_UNICODE_TRANSLATION;
    }
    return ERROR_SUCCESS;
}

// The leading decimal number, wrapping like an unsigned 32-bit value.
UINT LeadingNumber(std::u16string_view text) {
    // Example: "-12abc" reads 12 and wraps to 4294967284, and "+7" gives 7. Text with no leading
    // digits gives 0, and overflowing digit runs wrap modulo 2^32 as well.
    const bool negative = !text.empty() && text.front() == u'-';
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) text.remove_prefix(1);
    UINT value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + static_cast<UINT>(c - u'0');
    }
    return negative ? 0u - value : value;
}

std::u16string WindowsProfilePath() {
    return win32::FromLinuxPath(win32::LocationPath(win32::Location::WindowsProfile));
}

// Applies edit to the file when the checks found it writable (writable
// ERROR_SUCCESS); the outcome with its last error.
BOOL UpdateFile(DWORD writable, LPCWSTR file, const std::function<bool(IniDocument&)>& edit) {
    // When an edit reports no change, UpdateProfile returns ERROR_SUCCESS without writing, so the
    // call still succeeds.
    if (writable != ERROR_SUCCESS) {
        SetLastError(writable);
        return FALSE;
    }
    const DWORD status = win32::profile::UpdateProfile(win32::ToLinuxPath(file), edit);
    SetLastError(status);
    return status == ERROR_SUCCESS ? TRUE : FALSE;
}

using win32::Guarded;

}  // namespace

extern "C" {

DWORD GetPrivateProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                               DWORD size, LPCWSTR file) {
    return Guarded<DWORD>(0, [&]() -> DWORD {
        // The buffer is checked before anything is written to it. Once known good it is emptied,
        // so every later failure leaves an empty string.
        if (buffer == nullptr || size == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        buffer[0] = 0;
        if (file == nullptr || file[0] == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        IniDocument document;
        const DWORD loaded = win32::profile::LoadProfile(win32::ToLinuxPath(file), document);
        // A null app lists section names, and a null key lists the keys of the section. The load
        // status becomes the list's last error, so a missing file gives an empty list with
        // ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND.
        if (app == nullptr) return CopyList(document.SectionNames(), buffer, size, loaded);
        if (key == nullptr) return CopyList(document.KeyNames(Trim(app)), buffer, size, loaded);
        const auto value = document.Find(Trim(app), Trim(key));
        if (value) return CopyValue(*value, buffer, size, ERROR_SUCCESS);
        // A key absent from a file that loaded reports ERROR_FILE_NOT_FOUND; otherwise the load
        // failure is kept. The default loses only its trailing blanks.
        const DWORD missing = loaded == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : loaded;
        return CopyValue(win32::profile::TrimTrailingBlanks(win32::WideView(defaultValue)), buffer,
                         size, missing);
    });
}

UINT GetPrivateProfileIntW(LPCWSTR app, LPCWSTR key, INT defaultValue, LPCWSTR file) {
    const auto fallback = static_cast<UINT>(defaultValue);
    return Guarded<UINT>(fallback, [&]() -> UINT {
        // Every argument is required here; unlike the string call, a null app or key does not list
        // names.
        if (app == nullptr || key == nullptr || file == nullptr || file[0] == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return fallback;
        }
        IniDocument document;
        const DWORD loaded = win32::profile::LoadProfile(win32::ToLinuxPath(file), document);
        const auto value = document.Find(Trim(app), Trim(key));
        SetLastError(value                     ? ERROR_SUCCESS
                     : loaded == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND
                                               : loaded);
        // A present but empty value gives the default, while a present value with no leading
        // digits, such as "abc", gives 0.
        return value && !value->empty() ? LeadingNumber(*value) : fallback;
    });
}

BOOL WritePrivateProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (app == nullptr && key == nullptr && value == nullptr) return TRUE;  // nothing is cached
        const std::u16string_view section = Trim(app);
        // Argument errors also go through UpdateFile, which sets them as the last error without
        // touching the file.
        const DWORD writable = app == nullptr || file == nullptr || file[0] == 0
                                   ? ERROR_INVALID_PARAMETER
                                   : CheckWritable(section, key, value);
        // A null key removes the section and a null value removes the key. Each edit reports
        // whether anything changed, so an unchanged file is not rewritten.
        return UpdateFile(writable, file, [&](IniDocument& document) {
            if (key == nullptr) return document.RemoveSection(section);
            if (value == nullptr) return document.RemoveKey(section, Trim(key));
            return document.Set(section, Trim(key), win32::WideView(value));
        });
    });
}

DWORD GetProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size) {
    return Guarded<DWORD>(0, [&] {
        // The temporary path string lives until the end of the full expression, so c_str stays
        // valid for the whole call.
        return GetPrivateProfileStringW(app, key, defaultValue, buffer, size,
                                        WindowsProfilePath().c_str());
    });
}

UINT GetProfileIntW(LPCWSTR app, LPCWSTR key, INT defaultValue) {
    return Guarded<UINT>(static_cast<UINT>(defaultValue), [&] {
        return GetPrivateProfileIntW(app, key, defaultValue, WindowsProfilePath().c_str());
    });
}

BOOL WriteProfileStringW(LPCWSTR app, LPCWSTR key, LPCWSTR value) {
    return Guarded<BOOL>(FALSE, [&] {
        return WritePrivateProfileStringW(app, key, value, WindowsProfilePath().c_str());
    });
}

}  // extern "C"

namespace win32 {

BOOL WritePrivateProfileValues(LPCWSTR app, std::span<const ProfileValue> values, LPCWSTR file) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const std::u16string_view section = Trim(app);
        // Every entry is checked before any edit and the first failure is reported, so either all
        // values are written or none. All of them go into one locked update that writes the file
        // at most once; an empty span with a valid app and file succeeds without writing.
        DWORD writable = app == nullptr || file == nullptr || file[0] == 0 ? ERROR_INVALID_PARAMETER
                                                                           : ERROR_SUCCESS;
        for (const ProfileValue& entry : values) {
            if (writable != ERROR_SUCCESS) break;
            writable = entry.key == nullptr || entry.value == nullptr
                           ? ERROR_INVALID_PARAMETER
                           : CheckWritable(section, entry.key, entry.value);
        }
        return UpdateFile(writable, file, [&](IniDocument& document) {
            bool changed = false;
            for (const ProfileValue& entry : values) {
                // Set stays on the left of || so it runs for every entry, even after an earlier
                // one changed the document.
                changed = document.Set(section, Trim(entry.key), WideView(entry.value)) || changed;
            }
            return changed;
        });
    });
}

}  // namespace win32
