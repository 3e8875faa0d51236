#include <gtest/gtest.h>

#include <string>

#include "win32/memory.h"

namespace {

constexpr const char* kMemInfo =
    "MemTotal:       16314312 kB\n"
    "MemAvailable:    9876543 kB\n"
    "Dirty:               128 kB\n"
    "HugePages_Total:       7\n"
    "Broken:        12x4 kB\n"
    "Huge:          18014398509481984 kB\n"
    "Empty:\n"
    "Mem:              1 kB\n";

TEST(ParseMemInfoBytes, ReadsOneFieldInBytes) {
    struct Case {
        const char* field;
        std::optional<ULONGLONG> bytes;
    };
    const Case cases[] = {
        {"MemTotal", 16314312ull * 1024},
        {"MemAvailable", 9876543ull * 1024},
        {"Mem", 1024},             // a whole name, not a prefix of another
        {"HugePages_Total", 7},    // no unit: a count as it stands
        {"Broken", std::nullopt},  // text after the digits
        {"Huge", std::nullopt},    // does not fit 64 bits in bytes
        {"Empty", std::nullopt},
        {"SwapTotal", std::nullopt},  // missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(win32::ParseMemInfoBytes(kMemInfo, c.field), c.bytes);
    }
    EXPECT_EQ(win32::ParseMemInfoBytes("Last: 2 kB", "Last"), 2048u);  // no final line break
}

// Each reading is the whole text, from its first field to its last, not what
// a reading before it left.
TEST(MemInfoFile, EachReadingGivesTheWholeText) {
    win32::MemInfoFile file;
    for (int reading = 0; reading < 3; ++reading) {
        SCOPED_TRACE(reading);
        const std::optional<std::string_view> text = file.Read();
        ASSERT_TRUE(text);
        EXPECT_EQ(win32::ParseMemInfoBytes(*text, "MemTotal"), win32::MemInfoBytes("MemTotal"));
        EXPECT_TRUE(win32::ParseMemInfoBytes(*text, "Hugepagesize"));
    }
}

TEST(GlobalMemoryStatusEx, RefusesARecordOfAnotherLength) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status) - 8;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(GlobalMemoryStatusEx(nullptr));
}

TEST(GlobalMemoryStatusEx, GivesThisMachinesFigures) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(status.ullTotalPhys, win32::MemInfoBytes("MemTotal"));
    EXPECT_GT(status.ullAvailPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_GE(status.ullTotalPageFile, status.ullTotalPhys);
    EXPECT_GE(status.ullAvailPageFile, status.ullAvailPhys);
    EXPECT_GT(status.ullAvailVirtual, 0u);
    EXPECT_LT(status.ullAvailVirtual, status.ullTotalVirtual);
}

}  // namespace
