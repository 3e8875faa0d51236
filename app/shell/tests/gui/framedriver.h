// Driving the application's frame from a test as a user would: the modal
// windows that open answered by script, message boxes caught, ribbon
// commands and file choices. Each script runs inside the loop of the modal
// window it answers.
#pragma once

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "guitest/windowtest.h"

class CMainFrame;
namespace views {
class CSpecifyAreaView;
}

namespace framedriver {

// The toolkit's pending events and idle work run a few times.
void Settle();

// The window's pixels as the display shows them.
wxImage ShownPixels(wxWindow& window);
// Pixels of a rectangle that are clearly darker than white: the text of a
// drawn page, smoothed at small zooms.
int DarkPixels(const wxImage& image, const wxRect& rect);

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

// How long a watch waits when not told: a window that follows a click.
inline constexpr std::chrono::seconds kWindowWait{20};

// Calls found every few milliseconds until it returns true, so that the
// loops the test waits in run on; a test failure naming the open modal
// windows when it has not within wait.
void WatchFor(std::function<bool()> found, std::chrono::seconds wait = kWindowWait);

// The script runs in the loop of the next modal window of the kind that
// opens; a test failure when none opens within wait (longer after a slow
// job, such as an office document's conversion).
template <class Dialog>
void WhenOpens(std::function<void(Dialog&)> script, std::chrono::seconds wait = kWindowWait) {
    WatchFor(
        [script] {
            for (wxDialog* window : ModalWindows::Running()) {
                auto* dialog = dynamic_cast<Dialog*>(window);
                if (dialog == nullptr || !dialog->IsModal()) continue;
                script(*dialog);
                if (dialog->IsModal()) dialog->EndModal(windowtest::kStillOpen);
                return true;
            }
            return false;
        },
        wait);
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

// The next file chooser answers with path; then runs first (to arm the
// scripts of what opens after the choice).
void ChooseFile(const std::filesystem::path& path, const std::function<void()>& then = {});

// The next message box closed with button, what it showed kept.
void CloseBox(windowtest::BoxSeen& seen, int button);

// A drag over the page area (96-DPI pixels of the page) with the display
// server's pointer, from its top-left to its bottom-right corner.
void DragWithPointer(views::CSpecifyAreaView& view, RECT pageArea);
// A click on a button of the dialog, as a user can give it: a test failure
// when the button is disabled.
void ClickEnabled(wxDialog& dialog, int id);

// The next dialog of the kind closed with OK, after before ran.
template <class Dialog>
void ClickOk(std::function<void(Dialog&)> before = {}, std::chrono::seconds wait = kWindowWait) {
    WhenOpens<Dialog>(
        [before](Dialog& dialog) {
            if (before) before(dialog);
            ClickEnabled(dialog, wxID_OK);
        },
        wait);
}

}  // namespace framedriver
