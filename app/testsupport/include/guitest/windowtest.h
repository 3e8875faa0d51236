// What the window tests share: a message box that remembers what it showed,
// modal runs driven by a script, the user's actions on controls as events,
// the Japanese library made current for a while, pictures of the windows
// with their golden images and a check of their layout.
#pragma once

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/string.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/docservices.h"
#include "guitest/modalguard.h"
#include "langres/langres.h"
#include "win32/msgbox.h"

class wxListCtrl;
class wxXmlResource;

namespace windowtest {

// The message box: remembers the error boxes shown.
class ScriptedMessages final : public IMessageBox {
public:
    int ShowErrorMessage(int category, int code) override;
    int ShowWarningMessage(int category, int code) override {
        return ShowErrorMessage(category, code);
    }
    Answer AskYesNoCancel(UINT /*textId*/) override { return Answer::Cancel; }
    int ShowText(const std::u16string& /*text*/, UINT /*style*/) override { return IDCANCEL; }

    struct Shown {
        int category;
        int code;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
};

// The result of a scripted modal run whose script left the dialog open.
constexpr int kStillOpen = 31999;

// Runs the dialog modally (an expected window) with the script run inside
// its loop; kStillOpen when the script did not end it.
int RunModal(wxDialog& dialog, const std::function<void()>& script);
// Whatever modal dialog that matches opens next (expected until then) is
// handed to the script (inside its loop), then ended with kStillOpen unless
// the script ended it; a test failure when none opens.
void OnNextModal(const std::function<bool(wxDialog&)>& matches,
                 const std::function<void(wxDialog&)>& script);
template <typename Dialog>
void OnNextModal(const std::function<void(Dialog&)>& script) {
    OnNextModal(IsKind<Dialog>,
                [script](wxDialog& dialog) { script(dynamic_cast<Dialog&>(dialog)); });
}

// What a message box showed.
struct BoxSeen {
    wxString caption;
    wxString text;
    long style = 0;
    wxWindow* owner = nullptr;
};
// Closes the next message box that opens with the button given and tells
// what it showed; a test failure when none opens.
void CloseNextBox(BoxSeen& seen, int button);

// The user's actions on a control of the window (by window id). A click
// fails the test when the control is hidden or disabled.
void Click(wxWindow& window, int id);
// The left button pressed and let go in the middle of the control.
void ClickControl(wxWindow& window, int id);
// The left button pressed and let go in the middle of a row of the list,
// on the window that shows its rows (below the header), the row scrolled
// into view first.
void ClickListRow(wxListCtrl& list, wxWindow& rows, long row);
void SetCheck(wxWindow& window, int id, bool on);
void Choose(wxWindow& window, int id, int position);
void Type(wxWindow& window, int id, const wxString& text);
void SelectRadio(wxWindow& window, int id);
// A command the window receives from no control (a menu or accelerator).
void Command(wxWindow& window, int id);
// A mouse event at (x, y) of the window's client area, Ctrl held or not.
void Mouse(wxWindow& window, wxEventType type, int x, int y, bool control = false);
// The left button pressed and let go at (x, y), Ctrl held or not.
void LeftClick(wxWindow& window, int x, int y, bool control = false);

// The Japanese language library as built.
std::filesystem::path JapaneseLibrary();

// The Japanese library current, its templates found first, for the
// object's life.
class Japanese {
public:
    Japanese();
    ~Japanese();
    Japanese(const Japanese&) = delete;
    Japanese& operator=(const Japanese&) = delete;
    bool IsReady() const noexcept { return m_ready; }

private:
    langres::LangResources m_japanese;
    langres::LangResources* m_english;
    bool m_ready = false;
};

// A resource source of its own for the object's life, for a library loaded
// apart from the test program's English one (the first source found wins).
class SeparateResources {
public:
    SeparateResources();
    ~SeparateResources();
    SeparateResources(const SeparateResources&) = delete;
    SeparateResources& operator=(const SeparateResources&) = delete;

private:
    wxXmlResource* m_previous;
};

// The window shown, laid out and painted.
void ShowAndSettle(wxWindow& window);
// One round of the toolkit's ready sources dispatched, as a running loop
// does (the application's queued events among them, at their own low
// priority), then the message queue; false when nothing was ready.
bool DispatchOneRound();
// The application's queued events, its idle work and the message queue.
void DispatchIdle();
// What the toolkit has ready dispatched, a bounded number of rounds, then
// the idle work. Unlike a yield, which dispatches until nothing is pending,
// it returns under a steady stream of events (timers due again by the time
// a slow round ends, on a busy machine), so that the loops beneath the
// caller can end.
inline constexpr int kDrainRounds = 200;
void Drain();
// The toolkit's and the message queue's events handled until done holds,
// done asked after each round; false when the time passed first, counted
// while nothing was left to handle (handling is bounded at
// kHandlingAllowance times the time).
inline constexpr int kHandlingAllowance = 10;
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds time = std::chrono::seconds(3));
// The dialog hidden, so that it paints no more, and destroyed; its models
// may go at once.
void Dispose(wxDialog& dialog);
// The window's picture (shown first) saved as <name>.png in the folder
// TOLVANE_SHOTS names; the path, empty without a folder or picture.
std::filesystem::path SaveScreenshot(wxWindow& window, const std::string& name);
// Where the window's controls lie wrong: outside their parent, on top of a
// sibling, or narrower than their text.
std::vector<std::string> LayoutFaults(wxWindow& window);
// Empty when the window's picture (shown first) matches the golden image
// <name>.png in the folder TOLVANE_GOLDEN_DIR names (testsupport/golden.h);
// otherwise what differs.
std::string CompareWindowWithGolden(wxWindow& window, const std::string& name);
// The window's pixels as the display shows them.
wxImage ShownPixels(wxWindow& window);

}  // namespace windowtest
