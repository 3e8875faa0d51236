// Windows, posted and sent messages, and timers. A window is an entry in a
// process-wide registry (class name, title, parent, owner thread, procedure
// or handler object) with no screen presence: a GUI binding wakes its main
// loop through the wake hook and calls DispatchPending; headless code pumps
// with PumpMessages or PumpUntil. Handles are never reused.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "win32/base.h"

using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // milliseconds since boot, when queued
    POINT pt;    // always (0, 0): there is no pointer here
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

namespace win32 {

// The receiver of a window's messages, for C++ code (the GUI binding).
class WIN32COMPAT_API WindowHandler {
public:
    virtual ~WindowHandler() = default;
    virtual LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Creates a window owned by the calling thread, with a handler object (not
// owned; it must outlive the window) or a procedure. A parent must be a
// window of the same thread; a window without one is top-level. When the
// thread ends, its windows are removed without WM_DESTROY. Null on failure:
// ERROR_INVALID_PARAMETER (no class name), ERROR_INVALID_WINDOW_HANDLE (no
// such parent) or ERROR_ACCESS_DENIED (parent of another thread).
WIN32COMPAT_API HWND CreateMessageWindow(LPCWSTR className, LPCWSTR title, HWND parent,
                                         WindowHandler* handler);
WIN32COMPAT_API HWND CreateMessageWindow(LPCWSTR className, LPCWSTR title, HWND parent,
                                         WNDPROC proc);

// Installs the function called whenever a message, a sent message, WM_QUIT
// or a due timer is queued for the thread; it runs on the queuing thread
// (any thread), so it only wakes the thread's loop, which then calls
// DispatchPending. An empty function removes it. When this returns, the
// previous hook has finished every call. Not to be called from a hook.
// FALSE (ERROR_INVALID_PARAMETER) for another thread that has no queue.
WIN32COMPAT_API BOOL SetMessageWakeHook(DWORD threadId, std::function<void()> hook);

// Dispatches what is queued for the calling thread now: sent messages, then
// as many posted messages and due timers as were queued on entry (messages
// queued meanwhile wait for the next call). WM_QUIT stays queued, for the
// caller to retrieve with PeekMessageW. Returns the number dispatched.
WIN32COMPAT_API std::size_t DispatchPending();

// Dispatches the calling thread's messages as they arrive, until the time
// passes or WM_QUIT is queued (it stays queued). Returns the number dispatched.
WIN32COMPAT_API std::size_t PumpMessages(std::chrono::milliseconds timeout);
// As PumpMessages, but returns as soon as done() holds; returns done().
// done() is tested on entry and after each message handled.
WIN32COMPAT_API bool PumpUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout);

}  // namespace win32

extern "C" {
WIN32COMPAT_API DWORD GetCurrentThreadId();

// Sends WM_DESTROY to the window and then to its descendants, and removes
// them; their queued messages and timers go with them. Owner thread only.
WIN32COMPAT_API BOOL DestroyWindow(HWND hwnd);
WIN32COMPAT_API BOOL IsWindow(HWND hwnd);
WIN32COMPAT_API HWND GetParent(HWND hwnd);
WIN32COMPAT_API BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
// Copies at most maxCount - 1 units and a terminator; returns the units copied.
WIN32COMPAT_API int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
WIN32COMPAT_API int GetWindowTextLengthW(HWND hwnd);
// The first top-level window with this class name and title, compared
// without regard to case; a null argument matches any.
WIN32COMPAT_API HWND FindWindowW(LPCWSTR className, LPCWSTR title);

// Queues a message for the window's owner thread and returns; never
// dispatches here. FALSE with ERROR_INVALID_WINDOW_HANDLE when there is no
// such window (also for a null handle). Messages still queued when the
// window is destroyed are dropped.
WIN32COMPAT_API BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure: directly on its owner thread; from another
// thread the message is queued and the caller waits (running messages sent
// to it meanwhile) until the owner has handled it. 0 when the window is or
// becomes gone, or its thread ends.
WIN32COMPAT_API LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT for the calling thread; it is retrieved after posted messages.
WIN32COMPAT_API void PostQuitMessage(int exitCode);

// Retrieval order: sent messages run first, then posted messages, then
// WM_QUIT, then WM_TIMER of due timers. A filter window must belong to the
// calling thread; WM_QUIT ignores the message range.
WIN32COMPAT_API BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax,
                                  UINT removeFlags);
// Waits for a message: 0 for WM_QUIT, -1 for a bad filter window, else 1.
WIN32COMPAT_API BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
WIN32COMPAT_API BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of the message's window (owner thread only), or for a
// WM_TIMER with a timer procedure, that procedure. Messages of destroyed
// windows and thread messages are dropped (0).
WIN32COMPAT_API LRESULT DispatchMessageW(const MSG* msg);
// The default handling: WM_CLOSE destroys the window; everything else 0.
WIN32COMPAT_API LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Starts or replaces (same window and id) a timer of a window of the calling
// thread; elapse is clamped to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM. When
// due, one WM_TIMER (wParam id, lParam the procedure) is pending for it until
// retrieved. Returns the id (1 for id 0), or 0 on failure.
WIN32COMPAT_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
// Stops the timer and drops its pending WM_TIMER.
WIN32COMPAT_API BOOL KillTimer(HWND hwnd, UINT_PTR id);
}
