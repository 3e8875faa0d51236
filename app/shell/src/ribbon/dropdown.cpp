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
    wxTheApp->ScheduleForDestruction(this);
}

}  // namespace shell::ribbon
