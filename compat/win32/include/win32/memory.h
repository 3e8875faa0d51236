// The machine's memory figures. Linux has no page file: the swap space takes
// its place. Physical figures come from /proc/meminfo ("MemAvailable" is the
// available physical memory), the virtual ones from the process's address
// space limit and size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32/base.h"
#include "win32/unique_fd.h"

struct MEMORYSTATUSEX {
    DWORD dwLength;      // set to sizeof(MEMORYSTATUSEX) by the caller
    DWORD dwMemoryLoad;  // percentage of the physical memory in use
    ULONGLONG ullTotalPhys;
    ULONGLONG ullAvailPhys;
    ULONGLONG ullTotalPageFile;
    ULONGLONG ullAvailPageFile;
    ULONGLONG ullTotalVirtual;
    ULONGLONG ullAvailVirtual;
    ULONGLONG ullAvailExtendedVirtual;  // always 0
};
static_assert(sizeof(MEMORYSTATUSEX) == 64);
using LPMEMORYSTATUSEX = MEMORYSTATUSEX*;

extern "C" {
// Null or a dwLength other than the record's size: FALSE with
// ERROR_INVALID_PARAMETER; unreadable figures: FALSE with the system's code.
WIN32COMPAT_API BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);
}

namespace win32 {

// One field of /proc/meminfo in bytes ("kB" values are multiplied by 1024);
// nothing when the field is missing, malformed or does not fit 64 bits.
WIN32COMPAT_API std::optional<ULONGLONG> ParseMemInfoBytes(std::string_view text,
                                                           std::string_view field);
// The same, read from this machine's /proc/meminfo.
WIN32COMPAT_API std::optional<ULONGLONG> MemInfoBytes(std::string_view field);
// The text of this machine's /proc/meminfo, for reading several fields of one
// moment; nothing with errno set when it cannot be read.
WIN32COMPAT_API std::optional<std::string> MemInfoText();

// /proc/meminfo kept open for readings made again and again (after every
// printed page): each reading costs the kernel the text, not an open and a
// close besides.
class WIN32COMPAT_API MemInfoFile {
public:
    // The text of this moment, valid until the next reading; nothing with
    // errno set when it cannot be read.
    std::optional<std::string_view> Read();

private:
    UniqueFd m_fd;
    std::string m_text;
};

}  // namespace win32
