// The drop-down of a ribbon element, made anew at each opening.
#pragma once

#include <wx/popupwin.h>

namespace shell::ribbon {

// A drop-down that its element makes at each opening: shown below a point
// of its element, and destroyed once closed, whether by a choice made in it
// (Close) or by the toolkit (a click elsewhere, Escape).
class CRibbonDropDown : public wxPopupTransientWindow {
public:
    explicit CRibbonDropDown(wxWindow* element);

    // Shown with its top-left corner at the element's client point.
    void OpenAt(wxPoint client);
    // Hidden now and destroyed once the events under way are handled.
    void Close();

private:
    void OnDismiss() override;

    wxWindow* m_element;
};

}  // namespace shell::ribbon
