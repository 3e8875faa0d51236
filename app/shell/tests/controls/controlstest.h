// What the controls' tests share: the message box that a modal run opens,
// closed and read from inside its loop.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace controls_test {

struct BoxSeen {
    wxString caption;
    wxString text;
    long style = 0;
    wxWindow* owner = nullptr;
};

// Closes the next message box that opens with the button given and tells
// what it showed; a test failure when none opens.
void CloseNextBox(BoxSeen& seen, int button);

}  // namespace controls_test
