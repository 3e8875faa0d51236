// The page-range edit of the print settings: only digits, "-" and
// Backspace are typed into it; Ctrl+V pastes the clipboard text unfiltered.
#pragma once

#include <wx/textctrl.h>

#include "fennocshell/rangekeys.h"

class CRangeEdit : public wxTextCtrl {
public:
    CRangeEdit();
    CRangeEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxString());

private:
    void BindEvents();
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);

    shell::RangeKeyFilter m_filter;

    wxDECLARE_DYNAMIC_CLASS(CRangeEdit);
};
