// Driving the application's frame from a test as a user would: the modal
// windows that open answered by script, message boxes caught, ribbon
// commands and file choices. Each script runs inside the loop of the modal
// window it answers.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "guitest/windowtest.h"

class CMainFrame;

namespace framedriver {

// The toolkit's pending events and idle work run a few times.
void Settle();

// The modal windows running, innermost last (the system's file chooser is
// no top-level window of the toolkit's list). One lives while a test runs.
class ModalWindows final : public wxModalDialogHook {
public:
    ModalWindows() { Register(); }
    ~ModalWindows() override { Unregister(); }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    static std::vector<wxDialog*>& Running();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
};

// Calls found every few milliseconds until it returns true, so that the
// loops the test waits in run on; a test failure naming the open modal
// windows when it has not within 20 seconds.
void WatchFor(std::function<bool()> found);

// The script runs in the loop of the next modal window of the kind that
// opens; a test failure when none opens in time.
template <class Dialog>
void WhenOpens(std::function<void(Dialog&)> script) {
    WatchFor([script] {
        for (wxDialog* window : ModalWindows::Running()) {
            auto* dialog = dynamic_cast<Dialog*>(window);
            if (dialog == nullptr || !dialog->IsModal()) continue;
            script(*dialog);
            if (dialog->IsModal()) dialog->EndModal(windowtest::kStillOpen);
            return true;
        }
        return false;
    });
}

// Closes every message box that opens while it lives, keeping their texts.
class BoxCatcher final : public wxTimer {
public:
    BoxCatcher() { Start(50); }
    void Notify() override;
    std::vector<std::string> texts;
};

// The ribbon button's click as the frame receives it.
void RibbonCommand(CMainFrame& frame, int id);

// A click on the ribbon button with the id, sent by the button bar that
// shows it; a test failure when no ribbon element has the id.
void ClickRibbonButton(CMainFrame& frame, int id);

// The next file chooser answers with path; then runs first (to arm the
// scripts of what opens after the choice).
void ChooseFile(const std::filesystem::path& path, const std::function<void()>& then = {});

// The next message box closed with button, what it showed kept.
void CloseBox(windowtest::BoxSeen& seen, int button);

// The next dialog of the kind closed with OK, after before ran.
template <class Dialog>
void ClickOk(std::function<void(Dialog&)> before = {}) {
    WhenOpens<Dialog>([before](Dialog& dialog) {
        if (before) before(dialog);
        windowtest::Click(dialog, wxID_OK);
    });
}

}  // namespace framedriver
