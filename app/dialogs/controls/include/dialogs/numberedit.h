// An edit that keeps its text a number: only digits and, with decimals, one
// full stop not in the first place reach it, from the keyboard or pasted.
// Gaining the focus writes the number with the edit's decimal places and
// selects it; the first click selects everything; there is no context menu.
#pragma once

#include <wx/textctrl.h>

class CNumberEdit : public wxTextCtrl {
public:
    CNumberEdit();
    CNumberEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxString());

    // Decimal places allowed; 0 means whole numbers only.
    int m_nDecimals = 0;

private:
    void BindEvents();
    void OnChar(wxKeyEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    // Types c in place of the selection, as the edit would.
    void TypeCharacter(wxChar c);
    void SelectAllLater();

    wxDECLARE_DYNAMIC_CLASS(CNumberEdit);
};
