/*
 * Keeps a text control numeric in two layers: OnChar types accepted characters itself through
 * TypeCharacter, and OnTextChanged rebuilds any text that still got in, such as a paste. Gaining
 * the focus, or the click that brings it, selects everything after the toolkit has set the caret.
 * Leave clears m_entered and runs the callback given to OnLeaving.
 */
#include "dialogs/numberedit.h"

#include <wx/toplevel.h>

#include <algorithm>
#include <utility>

#include "dialogs/editkeys.h"
#include "dialogs/numbertext.h"
#include "langres/langres.h"

wxIMPLEMENT_DYNAMIC_CLASS(CNumberEdit, wxTextCtrl);

namespace {

constexpr wxChar kBackspace = 8;

}  // namespace

CNumberEdit::CNumberEdit() {
    BindEvents();
}

CNumberEdit::CNumberEdit(wxWindow* parent, wxWindowID id, const wxString& value)
    : wxTextCtrl(parent, id, value) {
    BindEvents();
}

void CNumberEdit::BindEvents() {
    Bind(wxEVT_CHAR, &CNumberEdit::OnChar, this);
    Bind(wxEVT_TEXT, &CNumberEdit::OnTextChanged, this);
    Bind(wxEVT_SET_FOCUS, &CNumberEdit::OnSetFocus, this);
    Bind(wxEVT_LEFT_DOWN, &CNumberEdit::OnLeftDown, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Leave();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        event.Skip();
        if (event.GetKeyCode() == WXK_TAB) Leave();
    });
    // No context menu: the toolkit shows its own on the right button.
    Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
    Bind(wxEVT_RIGHT_UP, [](wxMouseEvent&) {});
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

void CNumberEdit::OnChar(wxKeyEvent& event) {
    if (dialogs::IsSelectAllKey(event)) {
        SelectAll();
        return;
    }
    if (dialogs::IsUntypedKey(event)) {
        event.Skip();
        return;
    }
    const wxChar c = event.GetUnicodeKey();
    // Refused characters return without Skip, so they never reach the control.
    if (!dialogs::NumberEditAccepts(static_cast<char16_t>(c), m_nDecimals)) return;
    TypeCharacter(c);
}

void CNumberEdit::TypeCharacter(wxChar c) {
    const wxString before = GetValue();
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    // Backspace deletes the selection, or else the character before the caret; at position 0
    // nothing changes.
    if (c != kBackspace) {
        WriteText(wxString(c));
    } else if (from != to) {
        Remove(from, to);
    } else if (from > 0) {
        Remove(from - 1, from);
    }
    // A leading stop or a second stop brings back the old text and selection; ChangeValue sends no
    // text event.
    if (dialogs::NumberEditRefuses(langres::FromWx(before), langres::FromWx(GetValue()),
                                   static_cast<char16_t>(c))) {
        ChangeValue(before);
        SetSelection(from, to);
    }
}

void CNumberEdit::OnTextChanged(wxCommandEvent& event) {
    // Every text event, from typing or pasting, marks the edit as entered.
    m_entered = true;
    const wxString text = GetValue();
    const wxString clean =
        langres::ToWx(dialogs::NumberEditClean(langres::FromWx(text), m_nDecimals));
    if (clean != text) {
        long from = 0;
        long to = 0;
        GetSelection(&from, &to);
        ChangeValue(clean);
        const long last = GetLastPosition();
        // Clamped to the new end, since the clean text can be shorter than the old selection
        // reached.
        SetSelection(std::min(from, last), std::min(to, last));
        ShowPosition(std::min(to, last));
    }
    event.Skip();
}

void CNumberEdit::OnSetFocus(wxFocusEvent& event) {
    const wxString text = GetValue();
    if (!text.empty()) {
        ChangeValue(
            langres::ToWx(dialogs::NumberEditFocusText(langres::FromWx(text), m_nDecimals)));
        SelectAllLater();
    }
    event.Skip();
}

void CNumberEdit::OnLeftDown(wxMouseEvent& event) {
    m_entered = true;
    // Read before the toolkit's default handling focuses the edit, so only the click that brings
    // the focus selects everything.
    const bool hadFocus = HasFocus();
    event.Skip();
    if (!hadFocus) SelectAllLater();
}

// The toolkit places the caret after the focus and click handlers ran.
void CNumberEdit::SelectAllLater() {
    CallAfter([this] {
        SelectAll();
        ShowPosition(GetLastPosition());
    });
}

void CNumberEdit::OnLeaving(std::function<void()> left) {
    const bool watching = static_cast<bool>(m_left);
    m_left = std::move(left);
    // While a callback is held, replacing it binds no new watchers.
    if (watching || !m_left) return;
    if (wxWindow* top = wxGetTopLevelParent(this)) WatchClicksBeside(*top);
}

void CNumberEdit::WatchClicksBeside(wxWindow& window) {
    // The edit is skipped because its own click marks it as entered; windows added later are not
    // watched.
    if (&window == this) return;
    window.Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        if (m_entered) Leave();
    });
    for (wxWindow* child : window.GetChildren()) WatchClicksBeside(*child);
}

void CNumberEdit::Leave() {
    // Cleared first, so further outside clicks do nothing until the edit is typed in or clicked
    // again.
    m_entered = false;
    if (m_left) m_left();
}
