/*
 * Fills GlobalMemoryStatusEx from /proc/meminfo and the process's address-space limit, and serves
 * parsed meminfo fields to other code. ReadProcFile reads a proc file into a capped buffer.
 * ParseMemInfoBytes finds a "Name:" line, and ParseAmount turns its number, with an optional kB
 * unit, into bytes. MemInfoFile keeps one descriptor and buffer open, rereads from offset zero on
 * each Read, and returns a view that the next Read overwrites.
 */
#include "win32/memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

#include "win32/guarded.h"
#include "win32/read_at.h"
#include "win32/unique_fd.h"

namespace {

// /proc/meminfo and /proc/self/status are a few kilobytes; anything beyond
// this is not read.
constexpr std::size_t kProcFileLimit = std::size_t{64} * 1024;
// The user address space of a 64-bit process when no limit is set.
constexpr ULONGLONG kUserAddressSpace = 1ull << 47;

// The file's text, or nothing with errno set.
std::optional<std::string> ReadProcFile(const char* path) {
    const win32::UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd) return std::nullopt;
    std::string text(kProcFileLimit, '\0');
    std::size_t used = 0;
    // Reads until end of file or the limit. A longer file is cut at kProcFileLimit without error.
    while (used < text.size()) {
        const ssize_t got = ::read(fd.get(), text.data() + used, text.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    text.resize(used);
    return text;
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// "   12345 kB" → bytes.
std::optional<ULONGLONG> ParseAmount(std::string_view text) {
    text = SkipBlanks(text);
    constexpr ULONGLONG kMax = std::numeric_limits<ULONGLONG>::max();
    ULONGLONG value = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        const auto digit = static_cast<ULONGLONG>(text[digits] - '0');
        if (value > (kMax - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (digits == 0) return std::nullopt;
    const std::string_view unit = SkipBlanks(text.substr(digits));
    if (unit.empty()) return value;
    if (unit != "kB") return std::nullopt;
    if (value > kMax / 1024) return std::nullopt;
    return value * 1024;
}

// The address space this process may use and what it uses now.
void ReadVirtual(MEMORYSTATUSEX& status) {
    rlimit limit{};
    // A failed getrlimit or an unlimited RLIMIT_AS both give the 2^47 default.
    status.ullTotalVirtual = ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                 ? static_cast<ULONGLONG>(limit.rlim_cur)
                                 : kUserAddressSpace;
    const auto text = ReadProcFile("/proc/self/status");
    const auto used = text ? win32::ParseMemInfoBytes(*text, "VmSize") : std::nullopt;
    // A missing VmSize, or one at or above the total, gives 0 instead of wrapping below zero.
    status.ullAvailVirtual =
        used && *used < status.ullTotalVirtual ? status.ullTotalVirtual - *used : 0;
}

DWORD FillStatus(MEMORYSTATUSEX& status) {
    const auto text = ReadProcFile("/proc/meminfo");
    if (!text) return Win32ErrorFromErrno(errno);
    const auto total = win32::ParseMemInfoBytes(*text, "MemTotal");
    const auto available = win32::ParseMemInfoBytes(*text, "MemAvailable");
    const auto swapTotal = win32::ParseMemInfoBytes(*text, "SwapTotal");
    const auto swapFree = win32::ParseMemInfoBytes(*text, "SwapFree");
    // A zero total is refused because it divides the load below. All four fields must parse, or
    // the call fails with ERROR_INVALID_DATA.
    if (!total || *total == 0 || !available || !swapTotal || !swapFree) return ERROR_INVALID_DATA;
    status.ullTotalPhys = *total;
    // Available memory is clamped to the total so the load can never go below zero.
    status.ullAvailPhys = *available < *total ? *available : *total;
    // Example: total 8 GiB and available 2 GiB give (6 × 100) / 8 = 75.
    status.dwMemoryLoad =
        static_cast<DWORD>((status.ullTotalPhys - status.ullAvailPhys) * 100 / status.ullTotalPhys);
    // The page-file figures are physical memory plus swap.
    status.ullTotalPageFile = status.ullTotalPhys + *swapTotal;
    status.ullAvailPageFile = status.ullAvailPhys + *swapFree;
    ReadVirtual(status);
    status.ullAvailExtendedVirtual = 0;
    return ERROR_SUCCESS;
}

}  // namespace

namespace win32 {

std::optional<ULONGLONG> ParseMemInfoBytes(std::string_view text, std::string_view field) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a newline is still read: npos consumes the rest.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t colon = line.find(':');
        // The name before the colon must match exactly, so "MemTotal" does not match "MemTotalX".
        if (colon != std::string_view::npos && line.substr(0, colon) == field)
            return ParseAmount(line.substr(colon + 1));
    }
    return std::nullopt;
}

std::optional<ULONGLONG> MemInfoBytes(std::string_view field) {
    const auto text = MemInfoText();
    return text ? ParseMemInfoBytes(*text, field) : std::nullopt;
}

std::optional<std::string> MemInfoText() {
    return ReadProcFile("/proc/meminfo");
}

std::optional<std::string_view> MemInfoFile::Read() {
    if (!m_fd) {
        m_fd = UniqueFd(::open("/proc/meminfo", O_RDONLY | O_CLOEXEC));
        if (!m_fd) return std::nullopt;
        // The buffer is sized once, on the first successful open.
        m_text.resize(kProcFileLimit);
    }
    // Read from its start each time: the kernel writes the text anew.
    const std::int64_t got = ReadAt(m_fd.get(), m_text.data(), m_text.size(), 0);
    if (got < 0) return std::nullopt;
    // The view points into m_text and is valid only until the next Read.
    return std::string_view(m_text.data(), static_cast<std::size_t>(got));
}

}  // namespace win32

extern "C" {

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
    // The caller must set dwLength to the struct size before the call.
    if (status == nullptr || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD result = win32::GuardedStatus([&] { return FillStatus(*status); });
    if (result != ERROR_SUCCESS) {
        SetLastError(result);
        return FALSE;
    }
    return TRUE;
}

}  // extern "C"
