// The window tests' wait: what the application takes long to handle on a
// busy machine does not use up the time allowed for what is awaited, and
// the wait still ends when nothing comes or the handling never ends.
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/timer.h>

#include <chrono>
#include <thread>

#include "guitest/windowtest.h"

namespace {

using std::chrono::milliseconds;

// A timer handled in turns of the given length, one turn a firing, while
// turns are left.
class SlowHandler final : public wxTimer {
public:
    SlowHandler(int turns, milliseconds turn) : m_left(turns), m_turn(turn) { Start(1); }

    void Notify() override {
        std::this_thread::sleep_for(m_turn);
        ++handled;
        if (--m_left == 0) Stop();
    }

    int handled = 0;

private:
    int m_left;
    milliseconds m_turn;
};

// Handling in turns of 50 ms that is always due again, so that the loop
// never waits, until it gives up after kTurns (several seconds).
class EndlessHandling {
public:
    static constexpr int kTurns = 100;

    EndlessHandling() : m_source(g_idle_add(&EndlessHandling::Turn, this)) {}
    ~EndlessHandling() {
        if (handled < kTurns) g_source_remove(m_source);
    }
    EndlessHandling(const EndlessHandling&) = delete;
    EndlessHandling& operator=(const EndlessHandling&) = delete;

    int handled = 0;

private:
    static gboolean Turn(gpointer self) {
        std::this_thread::sleep_for(milliseconds(50));
        auto& handling = *static_cast<EndlessHandling*>(self);
        return ++handling.handled < kTurns ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }

    guint m_source;
};

TEST(PumpUntil, SlowHandlingDoesNotUseUpTheWait) {
    // Two seconds of handling against a wait of one: the wait's own sleeps
    // between the turns, however long a busy machine makes them, stay far
    // below it.
    const SlowHandler handler(5, milliseconds(400));
    EXPECT_TRUE(windowtest::PumpUntil([&] { return handler.handled == 5; }, milliseconds(1000)));
}

TEST(PumpUntil, EndsWhenNothingComesOrTheHandlingNeverEnds) {
    EXPECT_FALSE(windowtest::PumpUntil([] { return false; }, milliseconds(100)));
    const EndlessHandling endless;
    EXPECT_FALSE(windowtest::PumpUntil([] { return false; }, milliseconds(100)));
    // Ended by the bound on handling (ten times the wait), not by the
    // handling giving up: a hundred turns take five seconds at least.
    EXPECT_GT(endless.handled, 0);
    EXPECT_LT(endless.handled, EndlessHandling::kTurns);
}

}  // namespace
