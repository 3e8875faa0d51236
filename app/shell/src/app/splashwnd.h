// The splash window shown while the application starts: the title, a
// starting message and a marquee bar. It runs on the UI thread, the only
// thread wxGTK draws on, so the bar moves when the start-up lets the loop
// run.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

class CSplashWnd : public wxDialog {
public:
    CSplashWnd() = default;
    // The window from its template, shown; false when the template is missing.
    bool Create();

private:
    void OnPulse(wxTimerEvent& event);

    wxTimer m_timer;
};
