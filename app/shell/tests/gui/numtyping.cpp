/*
 * Feeds each key to the edit's control as a char event, writes the key over the selection only
 * when no handler took the event, then ends the entry with a loss of focus.
 */
#include "numtyping.h"

#include <wx/event.h>

#include "fennocshell/ribbon/numedits.h"

namespace framedriver {

void TypeInto(shell::ribbon::CRibbonNumEditBase& edit, const wxString& keys) {
    shell::ribbon::CRibbonNumEditCtrl* ctrl = edit.EditCtrl();
    ctrl->SetFocus();
    // With everything selected, the first key that no handler takes replaces the whole old text.
    ctrl->SelectAll();
    for (const wxUniChar key : keys) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_uniChar = key;
        event.m_keyCode = static_cast<int>(key.GetValue());
        event.SetEventObject(ctrl);
        if (ctrl->HandleWindowEvent(event)) continue;  // the edit dropped the key
        long from = 0;
        long to = 0;
        ctrl->GetSelection(&from, &to);
        ctrl->Replace(from, to, wxString(key));
    }
    // The focus loss is sent only after the loop, so it follows every typed key.
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    lost.SetEventObject(ctrl);
    ctrl->HandleWindowEvent(lost);
}

}  // namespace framedriver
