// UTF-16 text of the system and its conversion at the Linux boundary.
// Linux interfaces take UTF-8; every conversion goes through these functions.
// Formatting follows the wide printf family of Windows: %s takes a UTF-16
// string, %hs a narrow (UTF-8) one.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "win32/base.h"

namespace win32 {

// Invalid sequences become U+FFFD.
WIN32COMPAT_API std::u16string Utf8ToUtf16(std::string_view text);
WIN32COMPAT_API std::string Utf16ToUtf8(std::u16string_view text);
// False when the text holds a surrogate that is not part of a pair.
WIN32COMPAT_API bool IsWellFormedUtf16(std::u16string_view text);

// Length of a zero-terminated UTF-16 string; 0 for null.
WIN32COMPAT_API std::size_t WideLength(const WCHAR* text);
// View of a zero-terminated UTF-16 string (empty for null).
inline std::u16string_view WideView(const WCHAR* text) {
    return {text, WideLength(text)};
}

// Simple case folding of one UTF-16 unit (ASCII, Latin-1, Greek, Cyrillic,
// full-width Latin), as used by case-insensitive names.
WIN32COMPAT_API char16_t FoldCase(char16_t c);
WIN32COMPAT_API std::u16string FoldCase(std::u16string_view text);
// <0, 0, >0 comparing case-insensitively.
WIN32COMPAT_API int CompareNoCase(std::u16string_view a, std::u16string_view b);

// Wide printf: flags - 0 + space #, width and precision (also *), length
// h l ll z, conversions d i u x X o c s S f F e E g G p %.
WIN32COMPAT_API std::u16string FormatV(const WCHAR* format, std::va_list args);
WIN32COMPAT_API std::u16string Format(const WCHAR* format, ...);

// Wide scanf subset: %d %i %u %x, white space and literal characters.
// Returns the number of fields stored, or -1 when the input ends before the
// first conversion.
WIN32COMPAT_API int ScanV(const WCHAR* input, const WCHAR* format, std::va_list args);
WIN32COMPAT_API int Scan(const WCHAR* input, const WCHAR* format, ...);

}  // namespace win32

// Windows-named string routines used by the system's code.
constexpr std::size_t _TRUNCATE = static_cast<std::size_t>(-1);
extern "C" {
// swprintf_s: formats into buffer of count units; on overflow the buffer
// becomes empty and -1 is returned.
WIN32COMPAT_API int swprintf_s(WCHAR* buffer, std::size_t count, const WCHAR* format, ...);
// _snwprintf_s: writes at most max units (or fills the buffer when max is
// _TRUNCATE); on truncation returns -1, the buffer holding what fitted.
WIN32COMPAT_API int _snwprintf_s(WCHAR* buffer, std::size_t count, std::size_t max,
                                 const WCHAR* format, ...);
WIN32COMPAT_API int lstrlenW(const WCHAR* text);
WIN32COMPAT_API int lstrcmpiW(const WCHAR* a, const WCHAR* b);
// The secure copies return 0, EINVAL (22) for a null argument, or ERANGE (34)
// when the destination is too small (the destination is then emptied).
WIN32COMPAT_API int wcscpy_s(WCHAR* dest, std::size_t count, const WCHAR* src);
WIN32COMPAT_API int wcscat_s(WCHAR* dest, std::size_t count, const WCHAR* src);
WIN32COMPAT_API int wcsncpy_s(WCHAR* dest, std::size_t count, const WCHAR* src, std::size_t max);
WIN32COMPAT_API WCHAR* _wcsdup(const WCHAR* text);  // malloc'ed copy, freed with free
}
