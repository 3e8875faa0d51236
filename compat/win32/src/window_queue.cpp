// Thread queues: posting, sending, retrieval, dispatch, pumps and wake hooks.
#include <algorithm>
#include <utility>

#include "window_state.h"

namespace win32::detail {

// Copies the queue's current hook under State::lock. While this copy lives it raises the hook's
// use count, and SetMessageWakeHook waits on that count after it replaces the hook.
Wake::Wake(std::shared_ptr<ThreadQueue> queue)
    : m_queue(std::move(queue)), m_hook(m_queue->wakeHook) {}

// Does nothing when no hook was captured, which covers a default-constructed Wake and a queue that
// had no hook.
void Wake::operator()() {
    if (!m_hook) return;
    // SetMessageWakeHook may wait for this call to end, even by an exception.
    struct Finished {
        Wake& wake;
        // Runs on a normal return and when the hook throws. It retakes State::lock, drops this
        // Wake's reference and notifies the queue's changed variable, so a SetMessageWakeHook
        // blocked on the old hook's use count checks it again.
        ~Finished() {
            State& state = GetState();
            std::lock_guard lock(state.lock);
            wake.m_hook.reset();
            wake.m_queue->changed.notify_all();
        }
    } finished{*this};
    (*m_hook)();
}

// Wakes every thread blocked on the queue's changed variable, such as GetMessageW, a pump or a
// cross-thread SendMessageW. The caller holds State::lock, and it must call the returned Wake once
// the lock is released.
Wake Notify(const std::shared_ptr<ThreadQueue>& queue) {
    queue->changed.notify_all();
    return Wake(queue);
}

// Called with State::lock held. SendMessageW waits on the sender's changed variable until done is
// set, so the notify is what lets the sender return this result.
void CompleteSent(SentMessage& sent, LRESULT result) {
    sent.result = result;
    sent.done = true;
    sent.sender->changed.notify_all();
}

namespace {

using Clock = std::chrono::steady_clock;

// Counts milliseconds of the steady clock, cut to 32 bits, so the value wraps every 2^32 ms, about
// 49.7 days.
DWORD MessageTime() {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    return static_cast<DWORD>(now.count());
}

// A null hwnd admits any window. min and max both 0 admit every message. Otherwise the range is
// inclusive: min 5, max 7 admits 5, 6 and 7, and min 0, max 7 admits 0 to 7.
struct Filter {
    HWND hwnd = nullptr;
    UINT min = 0;
    UINT max = 0;
    bool Matches(HWND target, UINT message) const {
        if (hwnd != nullptr && target != hwnd) return false;
        return (min == 0 && max == 0) || (message >= min && message <= max);
    }
};

// Remove takes the message off the queue and Keep leaves it in place. RemoveUnlessQuit removes
// anything but WM_QUIT, so a pump that stops on WM_QUIT leaves it for a later GetMessageW.
enum class Take { Remove, Keep, RemoveUnlessQuit };

// Runs the messages other threads sent to this one, oldest first; returns
// how many ran. Every reader calls it before NextMessage, under one lock hold.
std::size_t RunSentMessages(std::unique_lock<std::mutex>& lock, State& state, ThreadQueue& queue) {
    std::size_t count = 0;
    // The emptiness test is repeated after each call because a procedure running unlocked may
    // cause more messages to be sent here; those run in the same call.
    while (!queue.sent.empty()) {
        ++count;
        // The shared_ptr copy keeps the message alive after it is popped and while the lock is
        // released, so the result can still be recorded.
        const std::shared_ptr<SentMessage> sent = queue.sent.front();
        queue.sent.pop_front();
        // The target is copied while locked because State::lock must not be held while the
        // procedure runs.
        const Target target = TargetOf(state, sent->hwnd);
        lock.unlock();
        LRESULT result = 0;
        try {
            result = target.Call(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        } catch (...) {
            // CompleteSent touches shared state, so the lock is retaken first; the exception then
            // leaves with the lock held, and the caller's unique_lock releases it.
            lock.lock();
            CompleteSent(*sent, 0);  // the sender must not wait for ever
            throw;
        }
        lock.lock();
        CompleteSent(*sent, result);
    }
    return count;
}

// The next message for the calling thread: posted messages first, then
// WM_QUIT, then due timers (low priority, as the platform orders them).
bool NextMessage(State& state, ThreadQueue& queue, const Filter& filter, Take take, MSG& out) {
    // Posted messages are searched in posting order, and the first one that passes the filter
    // wins.
    const auto posted = std::find_if(queue.posted.begin(), queue.posted.end(), [&](const MSG& m) {
        return filter.Matches(m.hwnd, m.message);
    });
    if (posted != queue.posted.end()) {
        out = *posted;
        const bool keep =
            take == Take::Keep || (take == Take::RemoveUnlessQuit && out.message == WM_QUIT);
        if (!keep) queue.posted.erase(posted);
        return true;
    }
    // The quit flag is reported only when no posted message matched, and the filter does not apply
    // to it. Keep and RemoveUnlessQuit both leave the flag set.
    if (queue.quitPosted) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, MessageTime(), {}};
        if (take == Take::Remove) queue.quitPosted = false;
        return true;
    }
    const auto due =
        std::find_if(queue.dueTimers.begin(), queue.dueTimers.end(),
                     [&](const TimerKey& k) { return filter.Matches(k.hwnd, WM_TIMER); });
    if (due != queue.dueTimers.end()) {
        // lParam carries the procedure of the live timer, or 0 when the timer is gone or has none.
        // DispatchMessageW checks this value against the live timer again.
        const Timer* timer = FindTimer(state, *due);
        const TIMERPROC proc = timer != nullptr ? timer->proc : nullptr;
        out = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(proc), MessageTime(), {}};
        // RemoveUnlessQuit removes timer entries just as Remove does.
        if (take != Take::Keep) queue.dueTimers.erase(due);
        return true;
    }
    return false;
}

// A filter window must be a window of the calling thread.
bool FilterWindowValid(State& state, HWND hwnd) {
    // A null filter window means no window filter. Otherwise the window must exist and belong to
    // the calling thread.
    if (hwnd == nullptr) return true;
    const Window* window = FindWindowRecord(state, hwnd);
    return window != nullptr && OwnedByCaller(*window);
}

// Dispatches until done() holds, the deadline passes or WM_QUIT is queued.
bool Pump(const std::function<bool()>& done, Clock::time_point deadline, std::size_t& count) {
    State& state = GetState();
    for (;;) {
        // done() is tested without the lock, before each round. Pump returns true only when done()
        // holds.
        if (done && done()) return true;
        std::unique_lock lock(state.lock);
        const std::shared_ptr<ThreadQueue> queue = CurrentQueue(state);
        if (!queue) return false;
        if (const std::size_t ran = RunSentMessages(lock, state, *queue); ran > 0) {
            count += ran;
            continue;  // done() may hold now
        }
        MSG msg;
        // RemoveUnlessQuit leaves a posted WM_QUIT, and the quit flag, in place, so returning
        // false here leaves the quit for the caller's own loop.
        if (NextMessage(state, *queue, {}, Take::RemoveUnlessQuit, msg)) {
            if (msg.message == WM_QUIT) return false;
            lock.unlock();
            DispatchMessageW(&msg);
            ++count;
            continue;
        }
        // The deadline is checked only when nothing is queued, so a zero timeout still dispatches
        // everything already waiting before it returns.
        if (Clock::now() >= deadline) return false;
        // A wakeup from Notify, CompleteSent, the deadline or a spurious wake all lead back to the
        // top, where done() and the queue are checked again.
        queue->changed.wait_until(lock, deadline);
    }
}

}  // namespace

}  // namespace win32::detail

using namespace win32::detail;

namespace win32 {

// For the calling thread, a queue is made if needed; any other thread must already have one. An
// empty hook leaves installed null, which removes the hook.
BOOL SetMessageWakeHook(DWORD threadId, std::function<void()> hook) {
    State& state = GetState();
    std::unique_lock lock(state.lock);
    std::shared_ptr<ThreadQueue> queue;
    if (threadId == GetCurrentThreadId()) {
        queue = CurrentQueue(state);
        if (!queue) return FALSE;
    } else if (const auto found = state.queues.find(threadId); found != state.queues.end()) {
        queue = found->second;
    } else {
        lock.unlock();
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<const std::function<void()>> installed;
    if (hook && !win32::Guarded(false, [&] {
            installed = std::make_shared<const std::function<void()>>(std::move(hook));
            return true;
        })) {
        return FALSE;
    }
    const auto previous = std::exchange(queue->wakeHook, std::move(installed));
    // Waits, with the lock released, until no Wake still holds the replaced hook, so that hook is
    // never called after this function returns.
    queue->changed.wait(lock, [&] { return previous.use_count() <= 1; });
    // When work was queued before the hook was installed, the new hook is called once so that work
    // is not left unannounced.
    const bool pending = !queue->posted.empty() || !queue->sent.empty() ||
                         !queue->dueTimers.empty() || queue->quitPosted;
    Wake wake = pending ? Wake(queue) : Wake();
    lock.unlock();
    wake();
    return TRUE;
}

// Dispatches at most as many posted and timer messages as were queued on entry. With 2 posted and
// 1 due timer, the budget is 3, and a message that a handler posts meanwhile waits for the next
// call. The loop stops early at WM_QUIT and leaves it queued. The returned count also includes
// sent messages that ran.
std::size_t DispatchPending() {
    State& state = GetState();
    std::unique_lock lock(state.lock);
    const std::shared_ptr<ThreadQueue> queue = CurrentQueue(state);
    if (!queue) return 0;
    std::size_t count = RunSentMessages(lock, state, *queue);
    std::size_t budget = queue->posted.size() + queue->dueTimers.size();
    MSG msg;
    while (budget > 0) {
        // Sent messages run before each dispatch, so a sender never waits behind the whole batch.
        count += RunSentMessages(lock, state, *queue);
        if (!NextMessage(state, *queue, {}, Take::RemoveUnlessQuit, msg) ||
            msg.message == WM_QUIT) {
            break;
        }
        lock.unlock();
        DispatchMessageW(&msg);
        ++count;
        --budget;
        lock.lock();
    }
    return count;
}

// Dispatches until the timeout passes or WM_QUIT is next, and returns how many messages ran.
std::size_t PumpMessages(std::chrono::milliseconds timeout) {
    std::size_t count = 0;
    Pump(nullptr, std::chrono::steady_clock::now() + timeout, count);
    return count;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    std::size_t count = 0;
    return Pump(done, std::chrono::steady_clock::now() + timeout, count);
}

}  // namespace win32

extern "C" {

// Any thread may post to any existing window. The message goes to the owner thread's queue, and
// the hook call waits until the lock_guard's block has ended.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    State& state = GetState();
    Wake wake;
    {
        std::lock_guard lock(state.lock);
        const Window* window = LookUpWindow(state, hwnd);
        if (window == nullptr) return FALSE;
        const MSG msg{hwnd, message, wParam, lParam, MessageTime(), {}};
        if (!win32::Guarded(false, [&] {
                window->owner->posted.push_back(msg);
                return true;
            })) {
            return FALSE;
        }
        wake = Notify(window->owner);
    }
    wake();
    return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    State& state = GetState();
    std::unique_lock lock(state.lock);
    const Window* window = LookUpWindow(state, hwnd);
    if (window == nullptr) return 0;
    // On the owner thread the procedure is called directly, with the lock released, and nothing is
    // queued.
    if (OwnedByCaller(*window)) {
        const Target target = TargetOf(state, hwnd);
        lock.unlock();
        return target.Call(hwnd, message, wParam, lParam);
    }
    const std::shared_ptr<ThreadQueue> self = CurrentQueue(state);
    // A caller without a queue cannot be told when the message is done, so it gets 0.
    if (!self) return 0;
    const std::shared_ptr<ThreadQueue> owner = window->owner;
    std::shared_ptr<SentMessage> sent;
    Wake wake;
    if (!win32::Guarded(false, [&] {
            sent = std::make_shared<SentMessage>(
                SentMessage{hwnd, message, wParam, lParam, 0, false, self});
            owner->sent.push_back(sent);
            wake = Notify(owner);
            return true;
        })) {
        return 0;
    }
    lock.unlock();
    wake();
    lock.lock();
    // Messages sent to this thread meanwhile run here, so two threads sending
    // to each other do not wait for ever.
    while (!sent->done) {
        // The thread waits only when no sent message ran, since a message that ran may have been
        // the one that completed this send. The result is 0 when the window was destroyed, when
        // the owner thread ended or when the procedure threw.
        if (RunSentMessages(lock, state, *self) == 0) self->changed.wait(lock);
    }
    return sent->result;
}

// Sets a flag on the caller's own queue rather than posting a message. A second call overwrites
// the code, and it still yields a single WM_QUIT.
void PostQuitMessage(int exitCode) {
    State& state = GetState();
    Wake wake;
    {
        std::lock_guard lock(state.lock);
        const std::shared_ptr<ThreadQueue> queue = CurrentQueue(state);
        if (!queue) return;
        queue->quitPosted = true;
        queue->quitCode = exitCode;
        wake = Notify(queue);
    }
    wake();
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& state = GetState();
    std::unique_lock lock(state.lock);
    const std::shared_ptr<ThreadQueue> queue = CurrentQueue(state);
    if (!queue) return FALSE;
    if (!FilterWindowValid(state, hwnd)) {
        lock.unlock();
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Any PM_REMOVE bit selects removal; every other flag is ignored. Sent messages run first, and
    // the call never waits.
    const Take take = (removeFlags & PM_REMOVE) != 0 ? Take::Remove : Take::Keep;
    RunSentMessages(lock, state, *queue);
    return NextMessage(state, *queue, {hwnd, filterMin, filterMax}, take, *msg) ? TRUE : FALSE;
}

// Returns -1 for a null msg, a missing queue or an invalid filter window, 0 for WM_QUIT and 1
// otherwise. It blocks without a time limit until a message matches.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    State& state = GetState();
    std::unique_lock lock(state.lock);
    const std::shared_ptr<ThreadQueue> queue = CurrentQueue(state);
    if (!queue) return -1;
    for (;;) {
        RunSentMessages(lock, state, *queue);
        // The filter window is checked again on each round, since it may have been destroyed while
        // procedures ran unlocked or while this thread waited.
        if (!FilterWindowValid(state, hwnd)) {
            lock.unlock();
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
        if (NextMessage(state, *queue, {hwnd, filterMin, filterMax}, Take::Remove, *msg)) {
            return msg->message == WM_QUIT ? 0 : 1;
        }
        queue->changed.wait(lock);
    }
}

// Does nothing and always returns FALSE.
BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    // Messages without a window, such as WM_QUIT, are not run, and only the owner thread may
    // dispatch.
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    State& state = GetState();
    std::unique_lock lock(state.lock);
    if (LookUpWindow(state, msg->hwnd, Access::Owner) == nullptr) return 0;
    // A WM_TIMER whose lParam is 0 goes to the window procedure like any other message. A WM_TIMER
    // with a nonzero lParam goes to the timer procedure with msg->time and returns 0.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only the procedure of a live timer is called, never a value that
        // merely arrived in lParam.
        const Timer* timer = FindTimer(state, {msg->hwnd, msg->wParam});
        if (timer == nullptr || reinterpret_cast<LPARAM>(timer->proc) != msg->lParam) return 0;
        const TIMERPROC proc = timer->proc;
        lock.unlock();
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    const Target target = TargetOf(state, msg->hwnd);
    lock.unlock();
    return target.Call(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// WM_CLOSE destroys the window, and every message returns 0.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}

}  // extern "C"
