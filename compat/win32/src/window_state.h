// Process-wide state behind window handles, thread queues and timers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "win32/guarded.h"
#include "win32/window.h"

namespace win32::detail {

struct ThreadQueue;

// A message sent from another thread; its sender waits until done.
struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<ThreadQueue> sender;
};

struct TimerKey {
    HWND hwnd;
    UINT_PTR id;
    bool operator==(const TimerKey&) const = default;
};

// The queue of one thread that owns windows or pumps messages. It lives
// while the thread does; senders may hold it a little longer.
struct ThreadQueue {
    explicit ThreadQueue(DWORD id) : threadId(id) {}
    const DWORD threadId;
    std::condition_variable changed;  // waited on with State::lock
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<TimerKey> dueTimers;  // a timer appears at most once
    bool quitPosted = false;
    int quitCode = 0;
    // Shared with the calls in progress, so a replaced hook can be waited out.
    std::shared_ptr<const std::function<void()>> wakeHook;
};

struct Window {
    std::u16string className;
    std::u16string title;
    HWND parent = nullptr;
    std::shared_ptr<ThreadQueue> owner;
    WNDPROC proc = nullptr;
    WindowHandler* handler = nullptr;
    bool destroying = false;  // WM_DESTROY is being delivered
};

struct Timer {
    TimerKey key;
    std::chrono::milliseconds elapse;
    TIMERPROC proc;
    std::chrono::steady_clock::time_point due;
};

// Lock order: State::lock is the only lock of this layer. It is never held
// while a window procedure, timer procedure or wake hook runs, and nothing
// else is locked under it.
struct State {
    std::mutex lock;
    std::map<std::uintptr_t, Window> windows;  // by handle value: creation order
    std::uintptr_t nextHandle = 0x10000;
    std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;  // by owner thread
    std::vector<Timer> timers;
    std::condition_variable timersChanged;
    bool timerThreadStarted = false;
};

// Never destroyed, so threads still posting while the process exits are safe.
State& GetState();

inline HWND ToHandle(std::uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}
inline std::uintptr_t HandleValue(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

// What receives a window's messages, copied out under the lock.
struct Target {
    WNDPROC proc = nullptr;
    WindowHandler* handler = nullptr;
    LRESULT Call(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;
};

// A wake-hook call owed after the lock is released.
class Wake {
public:
    Wake() = default;
    explicit Wake(std::shared_ptr<ThreadQueue> queue);  // lock held
    void operator()();                                  // lock not held

private:
    std::shared_ptr<ThreadQueue> m_queue;
    std::shared_ptr<const std::function<void()>> m_hook;
};

// The functions below are called with State::lock held.
Window* FindWindowRecord(State& state, HWND hwnd);
Target TargetOf(State& state, HWND hwnd);
Timer* FindTimer(State& state, const TimerKey& key);
// The calling thread's queue, made on first use; null (ERROR_OUTOFMEMORY)
// when it cannot be made.
std::shared_ptr<ThreadQueue> CurrentQueue(State& state) noexcept;
inline bool OwnedByCaller(const Window& window) {
    return window.owner->threadId == GetCurrentThreadId();
}
// Whether the calling thread owns the window; ERROR_ACCESS_DENIED when not.
bool CallerOwns(const Window& window);
// Who may ask for a window: any thread, or only the one that owns it.
enum class Access { Any, Owner };
// The window of a handle; null, with the last error set, when there is none
// (ERROR_INVALID_WINDOW_HANDLE) or the access is Owner and the caller does
// not own it.
Window* LookUpWindow(State& state, HWND hwnd, Access access = Access::Any);
// Wakes the queue's waiters; the returned hook call is made once unlocked.
Wake Notify(const std::shared_ptr<ThreadQueue>& queue);
void CompleteSent(SentMessage& sent, LRESULT result);
// Removes the window's timers and whatever is queued for it.
void DropQueued(State& state, ThreadQueue& queue, HWND hwnd);

// Calls the procedure of a live window; 0 when it is gone. Lock not held.
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32::detail
