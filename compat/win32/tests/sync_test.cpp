/*
 * Tests the critical-section shim. The owner can enter a section several times, and other threads
 * stay out until each entry has been matched by a leave. A scoped lock keeps a read, yield, write
 * increment whole across four threads, so the final count is exact.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "win32/sync.h"

namespace {

// Probes from a new thread, because TryEnterCriticalSection succeeds for the thread that already
// holds the section. A probe that gets in leaves again at once, so the caller sees the section
// unchanged.
BOOL TryFromOtherThread(CRITICAL_SECTION& section) {
    BOOL entered = FALSE;
    std::thread([&] {
        entered = TryEnterCriticalSection(&section);
        if (entered) LeaveCriticalSection(&section);
    }).join();
    return entered;
}

TEST(CriticalSection, IsHeldUntilLeftAsOftenAsEntered) {
    // Two sections are initialised so the test can show that entering and leaving the second one
    // has no effect on the first.
    CRITICAL_SECTION sections[2];
    for (auto& section : sections) EXPECT_TRUE(InitializeCriticalSectionEx(&section, 0, 0));
    CRITICAL_SECTION& section = sections[1];
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));  // the owner enters again
    EXPECT_FALSE(TryFromOtherThread(section));
    LeaveCriticalSection(&section);
    EXPECT_FALSE(TryFromOtherThread(section));
    LeaveCriticalSection(&section);
    EXPECT_TRUE(TryFromOtherThread(section));
    EXPECT_TRUE(TryFromOtherThread(sections[0]));
    for (auto& s : sections) DeleteCriticalSection(&s);
}

TEST(CriticalSection, KeepsThreadsApart) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    long counter = 0;
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                const win32::CriticalSectionLock lock(section);
                const long seen = counter;
                std::this_thread::yield();  // widens the window a missing lock would leave
                counter = seen + 1;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter, 20000);
    DeleteCriticalSection(&section);
}

}  // namespace
