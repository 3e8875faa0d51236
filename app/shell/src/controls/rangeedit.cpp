/*
 * A text edit that reports each key down and key up to a RangeKeyFilter and passes a typed
 * character on only when the filter accepts it; untyped keys always pass.
 */
#include "fennocshell/rangeedit.h"

#include "dialogs/editkeys.h"

wxIMPLEMENT_DYNAMIC_CLASS(CRangeEdit, wxTextCtrl);

// The default constructor binds too, so an edit created by the dynamic class system filters as
// well.
CRangeEdit::CRangeEdit() {
    BindEvents();
}

CRangeEdit::CRangeEdit(wxWindow* parent, wxWindowID id, const wxString& value)
    : wxTextCtrl(parent, id, value) {
    BindEvents();
}

void CRangeEdit::BindEvents() {
    Bind(wxEVT_KEY_DOWN, &CRangeEdit::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CRangeEdit::OnKeyUp, this);
    Bind(wxEVT_CHAR, &CRangeEdit::OnChar, this);
}

void CRangeEdit::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_CONTROL:
            m_filter.KeyDown(shell::RangeKeyFilter::kControlKey);
            break;
        case 'V':
            m_filter.KeyDown(shell::RangeKeyFilter::kVKey);
            break;
        default:
            m_filter.KeyDown(0);
            break;
    }
    event.Skip();
}

void CRangeEdit::OnKeyUp(wxKeyEvent& event) {
    m_filter.KeyUp();
    event.Skip();
}

void CRangeEdit::OnChar(wxKeyEvent& event) {
    if (dialogs::IsUntypedKey(event)) {
        event.Skip();
        return;
    }
    const wxChar c = event.GetUnicodeKey();
    // Not skipping drops the character.
    if (m_filter.Accepts(static_cast<char16_t>(c))) event.Skip();
}
