// The window registry: handles, owner threads, titles and destruction.
#include <unistd.h>

#include <algorithm>

#include "win32/text.h"
#include "window_state.h"

namespace win32::detail {

namespace {

// Removes the window and everything queued for it.
void RemoveWindow(State& state, HWND hwnd) {
    // Does nothing for an unknown handle. Timers and queued entries are dropped first, and pending
    // sends to the window complete with 0.
    const auto it = state.windows.find(HandleValue(hwnd));
    if (it == state.windows.end()) return;
    DropQueued(state, *it->second.owner, hwnd);
    state.windows.erase(it);
}

// When a thread ends, its windows and queue go, and senders waiting on it
// are released. No procedure runs: the thread's objects may be gone.
void ReleaseThread(const std::shared_ptr<ThreadQueue>& queue) {
    State& state = GetState();
    std::lock_guard lock(state.lock);
    // Each window whose owner is this queue is erased through the iterator that erase returns, so
    // the walk stays valid.
    for (auto it = state.windows.begin(); it != state.windows.end();) {
        if (it->second.owner == queue) {
            DropQueued(state, *queue, ToHandle(it->first));
            it = state.windows.erase(it);
        } else {
            ++it;
        }
    }
    // Sends still queued are completed with 0 so their senders stop waiting. Due timers and the
    // quit flag are left on the queue.
    for (const auto& sent : queue->sent) CompleteSent(*sent, 0);
    queue->sent.clear();
    queue->posted.clear();
    const auto found = state.queues.find(queue->threadId);
    // The entry is erased only if it still points to this queue, since a later thread with the
    // same id may have registered its own queue under that key.
    if (found != state.queues.end() && found->second == queue) state.queues.erase(found);
}

// Lives in a thread_local, so its destructor runs as the thread exits and releases that thread's
// queue.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueOwner() {
        if (queue) ReleaseThread(queue);
    }
};
thread_local QueueOwner t_queueOwner;

// The window and its descendants, parents first, marked as being destroyed.
void CollectForDestroy(State& state, HWND root, std::vector<HWND>& out) {
    // The root must have a record. It is marked before the recursion, so no window is collected
    // twice and windows already being destroyed are skipped. Children come in handle order: root A
    // with children B, then C, where B has child D, gives A, B, D, C.
    out.push_back(root);
    FindWindowRecord(state, root)->destroying = true;
    for (auto& [value, window] : state.windows) {
        if (window.parent == root && !window.destroying) {
            CollectForDestroy(state, ToHandle(value), out);
        }
    }
}

// The calling thread becomes the owner. A parent must exist, must not be in the middle of
// destruction and must belong to the caller.
HWND Create(LPCWSTR className, LPCWSTR title, HWND parent, WNDPROC proc, WindowHandler* handler) {
    if (className == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    State& state = GetState();
    std::lock_guard lock(state.lock);
    const std::shared_ptr<ThreadQueue> owner = CurrentQueue(state);
    if (!owner) return nullptr;
    if (parent != nullptr) {
        const Window* parentWindow = LookUpWindow(state, parent);
        if (parentWindow == nullptr) return nullptr;
        if (parentWindow->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (!CallerOwns(*parentWindow)) return nullptr;
    }
    Window window;
    window.className = WideView(className);
    window.title = WideView(title);
    window.parent = parent;
    window.owner = owner;
    window.proc = proc;
    window.handler = handler;
    // Handles count up from nextHandle and are never reused, so map order is creation order.
    const std::uintptr_t value = state.nextHandle;
    state.windows.emplace(value, std::move(window));
    ++state.nextHandle;
    return ToHandle(value);
}

// A null wanted string matches any value; otherwise the match ignores case.
bool Matches(const WCHAR* wanted, const std::u16string& actual) {
    return wanted == nullptr || CompareNoCase(WideView(wanted), actual) == 0;
}

}  // namespace

State& GetState() {
    // Made once on first call; a function-local static makes that first use thread-safe.
    static State* const state = new State;
    return *state;
}

std::shared_ptr<ThreadQueue> CurrentQueue(State& state) noexcept {
    auto& queue = t_queueOwner.queue;
    if (!queue) {
        // On failure the queue stays null, so the next call on this thread tries again.
        queue = win32::Guarded(std::shared_ptr<ThreadQueue>(), [&] {
            auto made = std::make_shared<ThreadQueue>(GetCurrentThreadId());
            state.queues[made->threadId] = made;
            return made;
        });
    }
    return queue;
}

Window* FindWindowRecord(State& state, HWND hwnd) {
    const auto it = state.windows.find(HandleValue(hwnd));
    return it == state.windows.end() ? nullptr : &it->second;
}

bool CallerOwns(const Window& window) {
    if (OwnedByCaller(window)) return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

Window* LookUpWindow(State& state, HWND hwnd, Access access) {
    Window* window = FindWindowRecord(state, hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (access == Access::Owner && !CallerOwns(*window)) return nullptr;
    return window;
}

Target TargetOf(State& state, HWND hwnd) {
    const Window* window = FindWindowRecord(state, hwnd);
    // An unknown handle gives an empty target, whose Call returns 0.
    if (window == nullptr) return {};
    return {window->proc, window->handler};
}

LRESULT Target::Call(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const {
    // When both a handler and a procedure are set, the handler wins.
    if (handler != nullptr) return handler->OnMessage(hwnd, message, wParam, lParam);
    if (proc != nullptr) return proc(hwnd, message, wParam, lParam);
    return 0;
}

LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    State& state = GetState();
    // The target is copied under the lock and called after the lock is released.
    Target target;
    {
        std::lock_guard lock(state.lock);
        target = TargetOf(state, hwnd);
    }
    return target.Call(hwnd, message, wParam, lParam);
}

void DropQueued(State& state, ThreadQueue& queue, HWND hwnd) {
    // Only the given queue is searched. Sends to the window complete with 0 so their senders
    // return.
    std::erase_if(state.timers, [hwnd](const Timer& timer) { return timer.key.hwnd == hwnd; });
    std::erase_if(queue.posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase_if(queue.dueTimers, [hwnd](const TimerKey& key) { return key.hwnd == hwnd; });
    std::erase_if(queue.sent, [hwnd](const std::shared_ptr<SentMessage>& sent) {
        if (sent->hwnd != hwnd) return false;
        CompleteSent(*sent, 0);
        return true;
    });
}

}  // namespace win32::detail

namespace win32 {

// An exception while creating gives a null handle; this overload routes messages to a handler.
HWND CreateMessageWindow(LPCWSTR className, LPCWSTR title, HWND parent, WindowHandler* handler) {
    return win32::Guarded(
        HWND{}, [&] { return detail::Create(className, title, parent, nullptr, handler); });
}

HWND CreateMessageWindow(LPCWSTR className, LPCWSTR title, HWND parent, WNDPROC proc) {
    return win32::Guarded(HWND{},
                          [&] { return detail::Create(className, title, parent, proc, nullptr); });
}

}  // namespace win32

using namespace win32::detail;

extern "C" {

DWORD GetCurrentThreadId() {
    // gettid is called once per thread, and the result is kept for later calls.
    thread_local const DWORD id = static_cast<DWORD>(::gettid());
    return id;
}

BOOL DestroyWindow(HWND hwnd) {
    State& state = GetState();
    std::vector<HWND> doomed;
    {
        std::lock_guard lock(state.lock);
        Window* window = LookUpWindow(state, hwnd, Access::Owner);
        if (window == nullptr) return FALSE;
        // A call for a window already being destroyed returns TRUE without work, so WM_CLOSE or a
        // WM_DESTROY handler calling DestroyWindow again does not recurse.
        if (window->destroying) return TRUE;  // already on its way out
        if (!win32::Guarded(false, [&] {
                CollectForDestroy(state, hwnd, doomed);
                return true;
            })) {
            // When collection fails, the windows marked so far are unmarked so a later call can
            // destroy them.
            for (HWND each : doomed) FindWindowRecord(state, each)->destroying = false;
            return FALSE;
        }
    }
    // WM_DESTROY goes to each window, parents first, with the lock released. The windows stay in
    // the registry until every procedure has run.
    for (HWND each : doomed) CallProcedure(each, WM_DESTROY, 0, 0);
    std::lock_guard lock(state.lock);
    for (HWND each : doomed) RemoveWindow(state, each);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    State& state = GetState();
    std::lock_guard lock(state.lock);
    return FindWindowRecord(state, hwnd) != nullptr ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    State& state = GetState();
    std::lock_guard lock(state.lock);
    const Window* window = LookUpWindow(state, hwnd);
    return window != nullptr ? window->parent : nullptr;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    State& state = GetState();
    std::u16string title;
    // The text is converted before locking, and a failed conversion leaves the title unchanged.
    if (!win32::Guarded(false, [&] {
            title = win32::WideView(text);
            return true;
        })) {
        return FALSE;
    }
    std::lock_guard lock(state.lock);
    Window* window = LookUpWindow(state, hwnd);
    if (window == nullptr) return FALSE;
    window->title.swap(title);
    return TRUE;
}

// Copies at most maxCount - 1 units and then a terminator. A title of 5 units with maxCount 4
// copies 3 units, writes the terminator at index 3 and returns 3.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    State& state = GetState();
    std::lock_guard lock(state.lock);
    const Window* window = LookUpWindow(state, hwnd);
    if (window == nullptr) return 0;
    // A null buffer or a maxCount of zero or less writes nothing and returns 0.
    if (buffer == nullptr || maxCount <= 0) return 0;
    const std::size_t count =
        std::min(window->title.size(), static_cast<std::size_t>(maxCount) - 1);
    std::copy_n(window->title.data(), count, buffer);
    buffer[count] = u'\0';
    return static_cast<int>(count);
}

int GetWindowTextLengthW(HWND hwnd) {
    State& state = GetState();
    std::lock_guard lock(state.lock);
    const Window* window = LookUpWindow(state, hwnd);
    return window != nullptr ? static_cast<int>(window->title.size()) : 0;
}

// Searches only windows without a parent, of any thread, in creation order, and returns the first
// match. A null argument matches anything.
HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
    State& state = GetState();
    std::lock_guard lock(state.lock);
    for (const auto& [value, window] : state.windows) {
        if (window.parent == nullptr && Matches(className, window.className) &&
            Matches(title, window.title)) {
            return ToHandle(value);
        }
    }
    return nullptr;
}

}  // extern "C"
