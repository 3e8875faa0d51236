// Windows base types on 64-bit Linux. Sizes follow the Windows ABI (DWORD and
// LONG are 32 bits); WCHAR is char16_t.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/export.h"

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = std::int32_t;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;
using ATOM = WORD;

// name is a type name, pasted: it cannot take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TOLVANE_DECLARE_HANDLE(name) \
    struct name##__ {                \
        int unused;                  \
    };                               \
    using name = name##__*
// NOLINTEND(bugprone-macro-parentheses)
TOLVANE_DECLARE_HANDLE(HWND);
// Each handle is a pointer to its own struct type, so one handle kind does not convert to another
// without a cast.
TOLVANE_DECLARE_HANDLE(HMODULE);
TOLVANE_DECLARE_HANDLE(HKEY);
TOLVANE_DECLARE_HANDLE(HDC);
// HGDIOBJ itself is void* below, so every handle pointer converts to it implicitly. HINSTANCE is
// the same type as HMODULE.
TOLVANE_DECLARE_HANDLE(HGDIOBJ_);
TOLVANE_DECLARE_HANDLE(HBITMAP);
TOLVANE_DECLARE_HANDLE(HFONT);
TOLVANE_DECLARE_HANDLE(HPEN);
TOLVANE_DECLARE_HANDLE(HBRUSH);
TOLVANE_DECLARE_HANDLE(HRGN);
TOLVANE_DECLARE_HANDLE(HENHMETAFILE);
TOLVANE_DECLARE_HANDLE(HINSTANCE_);
using HGDIOBJ = void*;
using HINSTANCE = HMODULE;

#ifndef TRUE
// The guard keeps a definition made earlier by another header.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A count of WCHAR units, such as the buffer SHGetFolderPathW fills.
constexpr DWORD MAX_PATH = 260;
// All 32 bits set, the largest DWORD.
constexpr DWORD INFINITE = 0xFFFFFFFFu;

// Every field is LONG, 32 bits, so RECT is 4 × 4 = 16 bytes with no padding.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// These checks pin the Windows layout. If LONG became long, which is 64 bits on Linux, RECT would
// be 32 bytes and the build would stop here.
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8);

// System error codes (the Win32 last-error values the layers report).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_BAD_FORMAT = 11;
constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
// The profile fuzz target's reads retry with a buffer twice as large while this is the last error.
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_BADKEY = 1010;
constexpr DWORD ERROR_CANTOPEN = 1011;
constexpr DWORD ERROR_CANTREAD = 1012;
constexpr DWORD ERROR_CANTWRITE = 1013;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_TIMEOUT = 1460;
constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// Thread-local last error.
extern "C" {
// Callers that judge a call by the last error clear it first with SetLastError(ERROR_SUCCESS), as
// the profile fuzz target's reads do, so a code left by an earlier call is not taken for this
// one's. C linkage keeps the names unmangled.
WIN32COMPAT_API DWORD GetLastError();
// The guards in guarded.h use this to report a caught exception as ERROR_OUTOFMEMORY or
// ERROR_INVALID_FUNCTION.
WIN32COMPAT_API void SetLastError(DWORD error);
}

// Maps a C run-time errno value to the closest system error code.
WIN32COMPAT_API DWORD Win32ErrorFromErrno(int err);
