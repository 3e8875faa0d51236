// The window tests' wait: what the application takes long to handle on a
// busy machine does not use up the time allowed for what is awaited, and
// the wait still ends when nothing comes or the handling never ends.
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <chrono>
#include <thread>

#include "guitest/windowtest.h"

namespace {

using std::chrono::milliseconds;

// A timer handled in turns of the given length, one turn a firing, while
// turns are left (forever when negative).
class SlowHandler final : public wxTimer {
public:
    SlowHandler(int turns, milliseconds turn) : m_left(turns), m_turn(turn) { Start(1); }

    void Notify() override {
        std::this_thread::sleep_for(m_turn);
        ++handled;
        if (m_left > 0 && --m_left == 0) Stop();
    }

    int handled = 0;

private:
    int m_left;
    milliseconds m_turn;
};

TEST(PumpUntil, SlowHandlingDoesNotUseUpTheWait) {
    const SlowHandler handler(5, milliseconds(300));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return handler.handled == 5; }, milliseconds(500)));
}

TEST(PumpUntil, EndsWhenNothingComesOrTheHandlingNeverEnds) {
    EXPECT_FALSE(windowtest::PumpUntil([] { return false; }, milliseconds(100)));
    const SlowHandler endless(-1, milliseconds(50));
    EXPECT_FALSE(windowtest::PumpUntil([] { return false; }, milliseconds(100)));
    EXPECT_GT(endless.handled, 0);
}

}  // namespace
