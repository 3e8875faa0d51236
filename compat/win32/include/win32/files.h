// File handles over POSIX descriptors. Share modes are not enforced (Linux
// has no mandatory locks); paths take either separator.
#pragma once

#include "win32/base.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

extern "C" {
// Failures set ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_FILE_EXISTS,
// ERROR_ACCESS_DENIED, ... and return INVALID_HANDLE_VALUE.
WIN32COMPAT_API HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, void* security,
                                   DWORD disposition, DWORD flags, HANDLE templateFile);
WIN32COMPAT_API BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read,
                              void* overlapped);
WIN32COMPAT_API BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written,
                               void* overlapped);
WIN32COMPAT_API BOOL GetFileSizeEx(HANDLE file, LONGLONG* size);
WIN32COMPAT_API BOOL CloseHandle(HANDLE handle);
}

#include <string_view>

namespace win32 {

// Whether a file opens for reading with others kept from writing it, the
// stand-in for a Windows share-mode open: a program holding a file (a
// package it has open) keeps an exclusive advisory lock on it.
enum class ReadShare {
    Readable,       // opens, and nobody holds it exclusively
    HeldElsewhere,  // opens, but another holder keeps it exclusively
    Unopenable,     // does not open (missing, a folder, no access)
};
WIN32COMPAT_API ReadShare GetReadShare(std::u16string_view path);

}  // namespace win32
