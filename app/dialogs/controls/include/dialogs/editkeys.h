// What the filtering edits leave to the toolkit: the dialog's navigation and
// buttons, and the keys that move the caret or delete without typing; and
// the key that selects their whole text.
#pragma once

#include <wx/event.h>

namespace dialogs {

inline bool IsUntypedKey(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    return key == WXK_TAB || key == WXK_RETURN || key == WXK_ESCAPE || key == WXK_DELETE ||
           event.GetUnicodeKey() == WXK_NONE;
}

// Ctrl+A, which selects the whole text.
inline bool IsSelectAllKey(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    return event.GetModifiers() == wxMOD_CONTROL &&
           (key == WXK_CONTROL_A || key == 'A' || key == 'a');
}

}  // namespace dialogs
