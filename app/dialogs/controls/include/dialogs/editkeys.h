// What the filtering edits leave to the toolkit: the dialog's navigation and
// buttons, and the keys that move the caret or delete without typing.
#pragma once

#include <wx/event.h>

namespace dialogs {

inline bool IsUntypedKey(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    return key == WXK_TAB || key == WXK_RETURN || key == WXK_ESCAPE || key == WXK_DELETE ||
           event.GetUnicodeKey() == WXK_NONE;
}

}  // namespace dialogs
