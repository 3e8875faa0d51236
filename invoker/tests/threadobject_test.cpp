/*
 * Tests two base classes through small subclasses. ThreeSections checks that InitCriticalSections,
 * called from a derived constructor, asks OnInitCriticalSections once for the subclass's table and
 * leaves each section re-entrant on its owner and closed to other threads. LockedControler exposes
 * the inherited m_criticalSection so a test can hold it and show that SetIsCancel waits for it.
 */
#include "asyncbridge/threadobject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A derived object with a table of its own, as the application's buffer maps.
class ThreeSections final : public CZT7ThreadObject {
public:
    ThreeSections() { InitCriticalSections(); }

    CRITICAL_SECTION sections[3];
    int initCalls = 0;

protected:
    // Hands back the derived array and its length by reference; the test expects exactly one call
    // per object.
    void OnInitCriticalSections(CRITICAL_SECTION*& table, int& count) override {
        ++initCalls;
        table = sections;
        count = 3;
    }
};

// A controller whose own code takes the inherited lock, as a page buffer does.
class LockedControler final : public CZT7ThreadControler {
public:
    CRITICAL_SECTION& Lock() { return m_criticalSection; }
};

// The probe runs on a new thread and leaves at once if it got in, so it never keeps the section.
// The join makes the by-reference capture of entered valid.
bool TryEnterOnOtherThread(CRITICAL_SECTION& section) {
    BOOL entered = FALSE;
    std::thread([&] {
        entered = TryEnterCriticalSection(&section);
        if (entered) LeaveCriticalSection(&section);
    }).join();
    return entered != FALSE;
}

}  // namespace

TEST(ThreadObject, InitialisesEverySectionOfTheDerivedTableAsReentrant) {
    ThreeSections object;
    EXPECT_EQ(object.initCalls, 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CRITICAL_SECTION& section = object.sections[i];
        ASSERT_TRUE(TryEnterCriticalSection(&section));
        // Re-entrant on the owning thread, closed to every other.
        EXPECT_TRUE(TryEnterCriticalSection(&section));
        EXPECT_FALSE(TryEnterOnOtherThread(section));
        LeaveCriticalSection(&section);
        LeaveCriticalSection(&section);
        // Two enters need two leaves; only after both is the recursion count back to zero for
        // other threads.
        EXPECT_TRUE(TryEnterOnOtherThread(section));
    }
}

TEST(ThreadControler, CancelFlagIsReadAndWrittenUnderTheInheritedLock) {
    LockedControler controler;
    EXPECT_EQ(controler.GetIsCancel(), 0);

    std::atomic<bool> written{false};
    std::thread writer;
    {
        win32::CriticalSectionLock held(controler.Lock());
        writer = std::thread([&] {
            controler.SetIsCancel(1);
            written = true;
        });
        // The 100 ms gives the writer time to reach SetIsCancel and block there. GetIsCancel on
        // this thread still returns because the section is re-entrant for its owner.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(written.load()) << "SetIsCancel did not wait for the lock";
        EXPECT_EQ(controler.GetIsCancel(), 0);
    }
    // Leaving the scope above releases the lock, so the writer can finish.
    writer.join();
    EXPECT_EQ(controler.GetIsCancel(), 1);
    controler.SetIsCancel(0);
    EXPECT_EQ(controler.GetIsCancel(), 0);
}
