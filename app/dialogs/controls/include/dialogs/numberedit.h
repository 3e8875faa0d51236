// An edit that keeps its text a number: only digits and, with decimals, one
// full stop not in the first place reach it, from the keyboard or pasted.
// Gaining the focus writes the number with the edit's decimal places and
// selects it; the first click selects everything; there is no context menu.
#pragma once

#include <wx/textctrl.h>

#include <functional>

class CNumberEdit : public wxTextCtrl {
public:
    CNumberEdit();
    CNumberEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxString());

    // Decimal places allowed; 0 means whole numbers only.
    int m_nDecimals = 0;

    // Runs left each time the edit is left: it loses the focus, Tab is
    // pressed in it, or, after it was typed in or clicked, a click lands on
    // another window of its top-level window (the toolkit tells no window
    // of a dialog that is not the active window of a focus that moves).
    // The other windows are those the top-level window holds now; an empty
    // left ends it.
    void OnLeaving(std::function<void()> left);

private:
    void BindEvents();
    void OnChar(wxKeyEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    // Types c in place of the selection, as the edit would.
    void TypeCharacter(wxChar c);
    void SelectAllLater();
    void Leave();
    void WatchClicksBeside(wxWindow& window);

    std::function<void()> m_left;
    // Typed in or clicked since it was last left.
    bool m_entered = false;

    wxDECLARE_DYNAMIC_CLASS(CNumberEdit);
};
