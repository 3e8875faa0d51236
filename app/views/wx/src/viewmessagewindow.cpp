/*
 * Creates a window through the win32 layer and hands each message it gets to the stored function,
 * then to the default procedure. Whichever comes first, this object's destructor or the owner's
 * destroy event, unbinds from the owner and destroys the window; the later one finds nothing left
 * to do.
 */
#include "views/viewmessagewindow.h"

#include <wx/window.h>

#include <utility>

namespace views {

CViewMessageWindow::CViewMessageWindow(wxWindow& owner, Handler handler)
    : m_owner(&owner), m_handler(std::move(handler)) {
    m_hwnd = win32::CreateMessageWindow(u"FennocViewMessageWindow", u"", nullptr, this);
    owner.Bind(wxEVT_DESTROY, &CViewMessageWindow::OnOwnerDestroy, this);
}

CViewMessageWindow::~CViewMessageWindow() {
    if (m_owner != nullptr) {
        m_owner->Unbind(wxEVT_DESTROY, &CViewMessageWindow::OnOwnerDestroy, this);
    }
    Destroy();
}

void CViewMessageWindow::Destroy() {
    m_handler = nullptr;  // WM_DESTROY and later messages reach nobody
    if (m_hwnd != nullptr) DestroyWindow(std::exchange(m_hwnd, nullptr));
}

void CViewMessageWindow::OnOwnerDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    // Clearing m_owner here stops the destructor from calling Unbind on an owner that no longer
    // exists.
    m_owner->Unbind(wxEVT_DESTROY, &CViewMessageWindow::OnOwnerDestroy, this);
    m_owner = nullptr;
    Destroy();
}

LRESULT CViewMessageWindow::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_handler) m_handler(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace views
