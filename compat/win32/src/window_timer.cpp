// Window timers. One background thread marks timers due in their owner
// thread's queue and wakes it; WM_TIMER is made when the queue is read.
#include <algorithm>
#include <thread>

#include "window_state.h"

namespace win32::detail {

namespace {

using Clock = std::chrono::steady_clock;

// Marks every timer whose time has come (once, however late it is read)
// and returns the wakes owed to their threads.
std::vector<Wake> MarkDueTimers(State& state, Clock::time_point now) {
    std::vector<Wake> wakes;
    for (Timer& timer : state.timers) {
        if (timer.due > now) continue;
        // The next due time counts from now, not from the old due time, so missed periods give a
        // single mark. With an elapse of 100 ms, due at 1000 and checked at 1350, the timer is
        // marked once and next falls due at 1450.
        timer.due = now + timer.elapse;
        const Window* window = FindWindowRecord(state, timer.key.hwnd);
        // A timer whose window record is gone is still rescheduled, but it is not marked.
        if (window == nullptr) continue;
        auto& due = window->owner->dueTimers;
        // A timer that is already marked and not yet read is not marked again, and no wake is owed
        // for it.
        if (std::find(due.begin(), due.end(), timer.key) == due.end()) {
            due.push_back(timer.key);
            wakes.push_back(Notify(window->owner));
        }
    }
    return wakes;
}

// Holds State::lock except while calling wakes and while waiting. After wakes it loops at once,
// because time has passed.
[[noreturn]] void RunTimers() {
    State& state = GetState();
    std::unique_lock lock(state.lock);
    for (;;) {
        std::vector<Wake> wakes = MarkDueTimers(state, Clock::now());
        if (!wakes.empty()) {
            lock.unlock();
            for (Wake& wake : wakes) wake();
            lock.lock();
            continue;
        }
        if (state.timers.empty()) {
            state.timersChanged.wait(lock);
        } else {
            const auto next =
                std::min_element(state.timers.begin(), state.timers.end(),
                                 [](const Timer& a, const Timer& b) { return a.due < b.due; });
            // Sleeps until the earliest due time, or until SetTimer notifies timersChanged.
            state.timersChanged.wait_until(lock, next->due);
        }
    }
}

void RemovePending(State& state, const TimerKey& key) {
    if (const Window* window = FindWindowRecord(state, key.hwnd)) {
        // Drops a mark that has not been read yet, so a reset or killed timer does not deliver a
        // stale WM_TIMER.
        std::erase(window->owner->dueTimers, key);
    }
}

// Called with State::lock held, so the new thread's first lock waits until SetTimer releases it.
void StartTimerThread(State& state) {
    if (state.timerThreadStarted) return;
    std::thread(RunTimers).detach();  // lives as long as the process
    state.timerThreadStarted = true;
}

}  // namespace

Timer* FindTimer(State& state, const TimerKey& key) {
    const auto it = std::find_if(state.timers.begin(), state.timers.end(),
                                 [&](const Timer& timer) { return timer.key == key; });
    // The pointer points into a vector and stays valid only until state.timers changes.
    return it == state.timers.end() ? nullptr : &*it;
}

}  // namespace win32::detail

using namespace win32::detail;

extern "C" {

// Only the owner thread may set a timer, and the period is clamped to the range from
// USER_TIMER_MINIMUM to USER_TIMER_MAXIMUM. Setting an existing window and id again replaces it,
// restarts its period and drops its pending mark. The return value is the id, or 1 when the id is
// 0.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    State& state = GetState();
    std::lock_guard lock(state.lock);
    if (LookUpWindow(state, hwnd, Access::Owner) == nullptr) return 0;
    const std::chrono::milliseconds period(
        std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
    const TimerKey key{hwnd, id};
    const Timer timer{key, period, proc, std::chrono::steady_clock::now() + period};
    const bool started = win32::Guarded(false, [&] {
        StartTimerThread(state);
        if (Timer* existing = FindTimer(state, key)) {
            *existing = timer;
            RemovePending(state, key);
        } else {
            state.timers.push_back(timer);
        }
        return true;
    });
    if (!started) return 0;
    // Wakes the timer thread so it works out its wait again for the new due time.
    state.timersChanged.notify_all();
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    State& state = GetState();
    std::lock_guard lock(state.lock);
    const TimerKey key{hwnd, id};
    Timer* timer = FindTimer(state, key);
    if (timer == nullptr) {
        // A known window gives ERROR_INVALID_PARAMETER, meaning the id is wrong; an unknown handle
        // gives ERROR_INVALID_WINDOW_HANDLE.
        const bool known = FindWindowRecord(state, hwnd) != nullptr;
        SetLastError(known ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state.timers.erase(state.timers.begin() + (timer - state.timers.data()));
    RemovePending(state, key);
    return TRUE;
}

}  // extern "C"
