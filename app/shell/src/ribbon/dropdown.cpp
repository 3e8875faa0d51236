#include "dropdown.h"

#include <wx/app.h>

namespace shell::ribbon {

CRibbonDropDown::CRibbonDropDown(wxWindow* element)
    : wxPopupTransientWindow(element), m_element(element) {}

void CRibbonDropDown::OpenAt(wxPoint client) {
    Position(m_element->ClientToScreen(client), wxSize(0, 0));
    Popup();
}

void CRibbonDropDown::Close() {
    DismissAndNotify();
}

void CRibbonDropDown::OnDismiss() {
    // The pointer left the element for the drop-down: its button shows so.
    wxMouseEvent left(wxEVT_LEAVE_WINDOW);
    left.SetEventObject(m_element);
    m_element->GetEventHandler()->ProcessEvent(left);
    wxTheApp->ScheduleForDestruction(this);
}

}  // namespace shell::ribbon
