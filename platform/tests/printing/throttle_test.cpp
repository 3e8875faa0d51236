// The pause of the print loops between pages.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "printing/throttle.h"
#include "win32/memory.h"
#include "win32/profile.h"

using namespace piececore;

namespace {

// kMByte is 2^20 bytes, matching the MBytes figures in the expected messages; kTotal is 1000 of
// them.
constexpr LONGLONG kMByte = 1048576;
constexpr ULONGLONG kTotal = 1000 * kMByte;

TEST(SleepTimeForRatio, FollowsTheThreeRangesAndTheLimit) {
    const PrintThrottleSettings defaults;
    PrintThrottleSettings limited;
    limited.sleepTimeLimit = 1000;
    // With these settings the later slopes are negative, so the pause can fall below zero; the
    // limit caps only from above.
    PrintThrottleSettings falling{300, 200, 0, 5000};  // later settings smaller
    PrintThrottleSettings unbounded{200, 300, INT_MAX, INT_MAX};
    struct Case {
        double ratio;
        const PrintThrottleSettings& settings;
        int sleepTime;
    };
    // For the defaults, the cases trace 0 up to a ratio of 0.5, then a line through 200 just above
    // 0.5, 300 at 1, 500 at 2 and 700 at 3. Above 3 the value doubles (1400 just past 3, 1800 at
    // 4) and is capped by the limit (30 gives 5000). The falling case gives -200 at 3 and -800 at
    // 4. A huge ratio stays at INT_MAX instead of overflowing.
    const Case cases[] = {
        {0.0, defaults, 0},    {0.5, defaults, 0},          {0.500001, defaults, 200},
        {0.75, defaults, 250}, {1.0, defaults, 300},        {2.0, defaults, 500},
        {2.5, defaults, 600},  {3.0, defaults, 700},        {3.000001, defaults, 1400},
        {4.0, defaults, 1800}, {30.0, defaults, 5000},      {4.0, limited, 1000},
        {3.5, limited, 1000},  {0.75, falling, 250},        {3.0, falling, -200},
        {4.0, falling, -800},  {1e300, unbounded, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ratio " << c.ratio << " limit " << c.settings.sleepTimeLimit);
        EXPECT_EQ(SleepTimeForRatio(c.ratio, c.settings), c.sleepTime);
    }
}

// Counters given by the test; every read is recorded.
struct FakeCounters {
    std::optional<LONGLONG> available;
    std::optional<LONGLONG> modified;
    std::vector<std::u16string> reads;

    MemoryCounterReader Reader() {
        // Answers "Available Bytes" with available and any other counter with modified, recording
        // each name so the test can count how many reads happen.
        return [this](const WCHAR* object, const WCHAR* counter) -> std::optional<LONGLONG> {
            EXPECT_EQ(std::u16string(object), u"Memory");
            reads.emplace_back(counter);
            return reads.back() == u"Available Bytes" ? available : modified;
        };
    }
};

struct ComputeCase {
    const char* name;
    std::optional<LONGLONG> available;
    std::optional<LONGLONG> modified;
    ULONGLONG total;
    int sleepTime;
    // The exact stderr text that ComputeSleepTime must write, step by step.
    const char* messages;
};

TEST(ComputeSleepTime, ReadsTheCountersAndWritesEachStep) {
    // Available memory at 40 of 1000 MB stops before the modified read. A ratio of 300 / 400 =
    // 0.75 gives 250 and prints as 75, and 400 / 100 = 4 gives 1800. An unreadable available
    // counter prints 0 and stops. A total of 0 stops. An unreadable or negative modified value
    // prints as read and gives a ratio and a pause of 0.
    const ComputeCase cases[] = {
        {"available 4 % of the total: no pause, no modified read", 40 * kMByte, 400 * kMByte,
         kTotal, 0, "[Memory]Available MBytes=40\n[Memory]TotalPhys MBytes=1000\n"},
        {"modified 0.75 of available", 400 * kMByte, 300 * kMByte, kTotal, 250,
         "[Memory]Available MBytes=400\n[Memory]TotalPhys MBytes=1000\n"
         "[Memory]ModifiedPageListMBytes=300\n[Sleep]sleepTime:250, dRatio= 75\n"},
        {"ratio 4", 100 * kMByte, 400 * kMByte, kTotal, 1800,
         "[Memory]Available MBytes=100\n[Memory]TotalPhys MBytes=1000\n"
         "[Memory]ModifiedPageListMBytes=400\n[Sleep]sleepTime:1800, dRatio= 400\n"},
        {"available unreadable", std::nullopt, 400 * kMByte, kTotal, 0,
         "[Memory]Available MBytes=0\n[Memory]TotalPhys MBytes=1000\n"},
        {"total unknown", 400 * kMByte, 400 * kMByte, 0, 0,
         "[Memory]Available MBytes=400\n[Memory]TotalPhys MBytes=0\n"},
        {"modified unreadable", 400 * kMByte, std::nullopt, kTotal, 0,
         "[Memory]Available MBytes=400\n[Memory]TotalPhys MBytes=1000\n"
         "[Memory]ModifiedPageListMBytes=0\n[Sleep]sleepTime:0, dRatio= 0\n"},
        {"modified negative", 400 * kMByte, -5 * kMByte, kTotal, 0,
         "[Memory]Available MBytes=400\n[Memory]TotalPhys MBytes=1000\n"
         "[Memory]ModifiedPageListMBytes=-5\n[Sleep]sleepTime:0, dRatio= 0\n"},
    };
    for (const ComputeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCounters counters{c.available, c.modified, {}};
        testing::internal::CaptureStderr();
        // Default settings, so the expected pauses follow the defaults traced in the table above.
        const int sleepTime = ComputeSleepTime(counters.Reader(), c.total, PrintThrottleSettings{});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages);
        EXPECT_EQ(sleepTime, c.sleepTime);
        // The modified list is read only once the memory passes the checks.
        const bool readsModified = std::string(c.messages).find("Modified") != std::string::npos;
        EXPECT_EQ(counters.reads.size(), readsModified ? 2u : 1u);
    }
}

TEST(PageRest, RestsForWhatThePageLeftOfThePause) {
    struct Case {
        DWORD start;
        int sleepTime;
        DWORD now;
        DWORD rest;
    };
    // The rest is the pause minus the page's elapsed ticks, floored at zero. The subtraction is
    // unsigned, so a wrap still counts: 0x50 - 0xFFFFFFF0 is 96 ticks, leaving 300 - 96 = 204,
    // while 0x200 is 512 ticks, leaving nothing.
    const Case cases[] = {
        {1000, 300, 1100, 200},         // a page of 100 ms
        {1000, 300, 1400, 0},           // a page longer than the pause
        {1000, 300, 1300, 0},           // as long as the pause
        {1000, 300, 1000, 0},           // ended within its starting tick
        {1000, 0, 1100, 0},             // no pause
        {1000, -300, 1100, 0},          // negative pause
        {0xFFFFFFF0u, 300, 0x50, 204},  // the tick count wrapped during the page
        {0xFFFFFFF0u, 300, 0x200, 0},   // ... and the page took longer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.sleepTime << " at " << c.now);
        EXPECT_EQ(PageRest(c.start, c.sleepTime, c.now), c.rest);
    }
}

TEST(PageRest, RestAfterPageSleepsTheRest) {
    // A page that took 30 ms of a 150 ms pause: once rested, nothing of the
    // pause is left.
    const DWORD start = PageStartTick() - 30;
    // Checks that some rest remains first, so the zero after RestAfterPage shows the sleep really
    // covered it.
    ASSERT_GT(PageRest(start, 150, PageStartTick()), 0u);
    RestAfterPage(start, 150);
    EXPECT_EQ(PageRest(start, 150, PageStartTick()), 0u);
}

TEST(ReadPrintThrottleSettings, TakesThePrintingSectionOfTheProfile) {
    // With no Printing keys written, the reader gives 200, 300, 500 and 5000.
    const PrintThrottleSettings defaults = ReadPrintThrottleSettings();
    EXPECT_EQ(defaults.sleepTime50Percent, 200);
    EXPECT_EQ(defaults.sleepTime100Percent, 300);
    EXPECT_EQ(defaults.sleepTime200Percent, 500);
    EXPECT_EQ(defaults.sleepTimeLimit, 5000);

    // A negative value is read as it stands, not clamped; keys that are not written keep their
    // defaults.
    ASSERT_TRUE(WriteProfileStringW(u"Printing", u"SleepTime100Percent", u"-40"));
    ASSERT_TRUE(WriteProfileStringW(u"Printing", u"SleepTimeLimit", u"1000"));
    const PrintThrottleSettings read = ReadPrintThrottleSettings();
    EXPECT_EQ(read.sleepTime50Percent, 200);
    EXPECT_EQ(read.sleepTime100Percent, -40);
    EXPECT_EQ(read.sleepTimeLimit, 1000);
    // A null key and a null value clear the whole section, so later tests read the defaults again.
    ASSERT_TRUE(WriteProfileStringW(u"Printing", nullptr, nullptr));
}

TEST(CPerformance, ReadsThisMachinesMemoryCounters) {
    const CPerformance performance;
    LONGLONG available = 0;
    ASSERT_TRUE(performance.GetCounterValue(u"Memory", u"Available Bytes", &available));
    EXPECT_GT(available, 0);
    // The available figure must fit within MemTotal from the system memory info.
    EXPECT_LE(static_cast<ULONGLONG>(available), win32::MemInfoBytes("MemTotal").value_or(0));
    LONGLONG modified = -1;
    ASSERT_TRUE(performance.GetCounterValue(u"Memory", u"Modified Page List Bytes", &modified));
    EXPECT_GE(modified, 0);

    LONGLONG untouched = 7;
    // Only the two counters read above are answered; another counter or object fails and leaves
    // the output untouched.
    EXPECT_FALSE(performance.GetCounterValue(u"Memory", u"Cache Bytes", &untouched));
    EXPECT_FALSE(performance.GetCounterValue(u"Processor", u"Available Bytes", &untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(PagePauses, ComputesAgainWhilePausingOrOnceTheStepHasPassed) {
    using std::chrono::milliseconds;
    struct Step {
        int at;  // ms after the first page
        bool computes;
        int pause;  // computed (when it computes) and given
        const char* why;
    };
    // After recomputes on the first page, on every page while the last pause is positive, and once
    // the step has passed since the last computation; otherwise it reuses the last pause. The
    // trace implies a step of 100 ms: 120 computes a zero, 200 reuses it, and 220 computes again.
    // A negative pause is reused like zero.
    const Step steps[] = {
        {0, true, 0, "the first page"},
        {60, false, 0, "no pause: the last one holds within the step"},
        {99, false, 0, "still within it"},
        {100, true, 250, "the step has passed: the job pauses"},
        {110, true, 250, "while it pauses, every page"},
        {120, true, 0, "the pause ends"},
        {200, false, 0, "within the step again"},
        {220, true, -40, "the step has passed"},
        {250, false, -40, "a negative pause holds as none does"},
        {320, true, 0, "the step has passed"},
    };
    PagePauses pauses;
    // A default time point serves as the first page's time; only differences between times matter.
    const PagePauses::Clock::time_point first{};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "page at " << step.at << " ms: " << step.why);
        bool computed = false;
        const int pause = pauses.After(first + milliseconds(step.at), [&] {
            computed = true;
            return step.pause;
        });
        EXPECT_EQ(computed, step.computes);
        EXPECT_EQ(pause, step.pause);
    }
}

// Two pages in a row on this machine: the second takes the first one's
// pause without reading the counters or writing the steps again. Only a
// pair of pages within the step says so: a pair the machine held apart
// longer (a busy processor) is tried again.
TEST(CPerformance, ComputesThePauseOnceForPagesCloseTogether) {
    const ULONGLONG total = win32::MemInfoBytes("MemTotal").value_or(0);
    ASSERT_GT(total, 0u);
    // Up to 50 tries, each with a new CPerformance so that its pause history starts empty.
    for (int pair = 0; pair < 50; ++pair) {
        const CPerformance performance;
        const auto started = PagePauses::Clock::now();
        testing::internal::CaptureStderr();
        const int first = performance.GetSleepTime(total, PrintThrottleSettings{});
        const std::string firstSaid = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        const int second = performance.GetSleepTime(total, PrintThrottleSettings{});
        const std::string secondSaid = testing::internal::GetCapturedStderr();
        // A pair held a step or more apart would compute again by rule, so it proves nothing and
        // is tried again.
        if (PagePauses::Clock::now() - started >= PagePauses::kReadStep) continue;
        EXPECT_NE(firstSaid.find("[Memory]Available MBytes="), std::string::npos) << firstSaid;
        // A positive first pause makes the second page compute again, so equal results could not
        // be expected.
        if (first > 0) GTEST_SKIP() << "this machine's memory makes every page pause";
        EXPECT_EQ(second, first);
        // Empty output shows that the second page read no counters and wrote no steps.
        EXPECT_EQ(secondSaid, "");
        return;
    }
    GTEST_SKIP() << "no two pages in a row came within the step on this machine";
}

}  // namespace
