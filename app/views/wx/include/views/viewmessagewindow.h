// The message window of a view: the handle a page-image cache (or a draw
// job) posts to. Each message it receives is handed to the view's function
// on the UI thread, once the application's loop dispatches the thread's
// queue. The window goes with this object or with its owner, whichever goes
// first; no message reaches the function afterwards.
#pragma once

#include <functional>

#include "win32/window.h"

class wxWindow;
class wxWindowDestroyEvent;

namespace views {

class CViewMessageWindow final : public win32::WindowHandler {
public:
    using Handler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Made on the UI thread (the owner's).
    CViewMessageWindow(wxWindow& owner, Handler handler);
    ~CViewMessageWindow() override;
    CViewMessageWindow(const CViewMessageWindow&) = delete;
    CViewMessageWindow& operator=(const CViewMessageWindow&) = delete;

    // Null once the window is gone.
    HWND GetHwnd() const noexcept { return m_hwnd; }

    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnOwnerDestroy(wxWindowDestroyEvent& event);
    void Destroy();

    wxWindow* m_owner;  // null once it went
    Handler m_handler;
    HWND m_hwnd = nullptr;
};

}  // namespace views
