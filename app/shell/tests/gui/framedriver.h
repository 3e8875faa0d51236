// Driving the application's frame from a test as a user would: the modal
// windows that open answered by script, message boxes caught, ribbon
// commands and file choices. Each script runs inside the loop of the modal
// window it answers. Clicks, drags and keys go through the display's
// pointer and keyboard (pointerhand.h), to what the display shows.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "fennocshell/progressdlg.h"
#include "guitest/modalguard.h"
#include "guitest/windowtest.h"
#include "numtyping.h"
#include "testsupport/tempdir.h"
#include "vqdlib/types.h"

class wxSlider;
class CFennocDoc;
class CMainFrame;
class wxChoice;
class wxTextCtrl;
namespace dialogs {
class CPropertiesDialog;
class CSelMailFormType;
class CSelMailSpecifyDialog;
class CSelMailTypeDialog;
class CSelPageSpecifyDialog;
class SelectPrintMailDialog;
}  // namespace dialogs
namespace views {
class CFennocView;
class CSpecifyAreaView;
}  // namespace views

namespace shell {
class AppSession;
}

namespace framedriver {

// The envelope sheet of paper 261 (233 x 296 mm) in points, as a PDF of
// envelope pages gives it.
inline constexpr double kEnvelopeSheetWidth = 233 * 72 / 25.4;
inline constexpr double kEnvelopeSheetLength = 296 * 72 / 25.4;

// The toolkit's pending events and idle work run a few times.
void Settle();

// Pixels of a rectangle that are clearly darker than white: the text of a
// drawn page, smoothed at small zooms.
int DarkPixels(const wxImage& image, const wxRect& rect);
// How far along the slider its filled track reaches, as the display shows
// it: the right end of the run of strongly blue pixels in the slider's
// middle row over the slider's width; 0 for none.
double ShownSliderFill(wxSlider& slider);
// The smallest rectangle holding the pixels of rect that are close to black
// (a filled shape, its smoothed edge left out); empty when there are none.
wxRect BlackBounds(const wxImage& image, const wxRect& rect);

// A paper as a package keeps it: the code with the sheet in PIXEL96.
PAPERSIZE PackagePaper(PAPERSIZETYPE code, double widthMm, double heightMm);
// The document made an envelope-pattern document: the pages of the PDF
// enclosures on A4, those of the PDF envelopes on envelope paper 233 x 296,
// one mail per envelope page.
void MakeEnvelopePagesDocument(CFennocDoc& document, const std::filesystem::path& enclosures,
                               const std::filesystem::path& envelopes);

// The modal windows running, innermost last (the system's file chooser is
// no top-level window of the toolkit's list). One lives while a test runs.
// The toolkit ends a modal window's loop only while that loop is the active
// one: ended from a loop nested in it, the window hides and its loop runs on
// for ever. So the driver answers the innermost window only, and a watch
// fails the test and ends the innermost loop when a window stays longer
// than longest, or when its loop runs on after it was ended.
class ModalWindows final : public wxModalDialogHook {
public:
    explicit ModalWindows(std::chrono::milliseconds longest = std::chrono::seconds(60));
    ~ModalWindows() override { Unregister(); }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    static std::vector<wxDialog*>& Running();
    // The window whose loop runs now, when it is a modal window still open.
    static wxDialog* Innermost();
    // The running windows' kinds and titles, for failure messages.
    static std::string Describe();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    class Watch final : public wxTimer {
    public:
        explicit Watch(std::chrono::milliseconds longest) : m_longest(longest) {}
        void Notify() override;

    private:
        std::chrono::milliseconds m_longest;
        // The innermost window as last seen, whether it was ended, and
        // since when it is so.
        wxDialog* m_seen = nullptr;
        bool m_seenEnded = false;
        std::chrono::steady_clock::time_point m_since;
    };
    Watch m_watch;
};

// How long a watch waits when not told: a window that follows a click.
inline constexpr std::chrono::seconds kWindowWait{20};

// Calls found every few milliseconds until it returns true, so that the
// loops the test waits in run on, a modal window that expected matches
// expected meanwhile; a test failure naming the awaited kind and the open
// modal windows when it has not within wait. Only waiting counts towards
// wait: not the time the test's own answer to a window still running takes
// (a choice typed into a chooser before the window it leads to), nor a
// job's progress window, nor turns of the loop that a busy machine makes
// late; the whole is bounded all the same.
void WatchFor(std::string awaited, std::function<bool(wxDialog&)> expected,
              std::function<bool()> found, std::chrono::seconds wait = kWindowWait);

// The script runs in the loop of the next modal window of the kind that
// opens, once it is the innermost; a test failure when none does within
// wait (longer after a slow job, such as an office document's conversion).
template <class Dialog>
void WhenOpens(std::function<void(Dialog&)> script, std::chrono::seconds wait = kWindowWait) {
    WatchFor(
        windowtest::KindName(typeid(Dialog)), windowtest::IsKind<Dialog>,
        [script] {
            auto* dialog = dynamic_cast<Dialog*>(ModalWindows::Innermost());
            if (dialog == nullptr) return false;
            script(*dialog);
            if (dialog->IsModal()) dialog->EndModal(windowtest::kStillOpen);
            return true;
        },
        wait);
}

// Closes every message box that opens while it lives (an expected window),
// innermost first, with a click on its OK (or Yes) button, keeping their
// texts.
class BoxCatcher final : public wxTimer {
public:
    BoxCatcher() { Start(50); }
    void Notify() override;
    std::vector<std::string> texts;

private:
    windowtest::ExpectModal m_expected{windowtest::IsKind<wxGenericMessageDialog>};
};

// A mouse click on the tab of the ribbon's category; a test failure when
// the category is hidden.
void ClickRibbonTab(CMainFrame& frame, std::size_t category);
// Whether the ribbon button takes a click once the toolkit settled: the
// state its bar shows it in.
bool RibbonButtonEnabled(CMainFrame& frame, int id);
// A mouse click on the ribbon button where its bar shows it, its category's
// tab clicked first when another category shows; a test failure when no bar
// holds it or the button does not take the click.
void ClickRibbonButton(CMainFrame& frame, int id);
// The entry with the window id chosen by hand from the menu that the large
// ribbon button drops down (the part below its picture clicked, its
// category's tab first); a test failure when it is not shown or disabled,
// or its menu has no such enabled entry.
void ChooseFromRibbonButtonMenu(CMainFrame& frame, int id, int entry);
// The screen point of the page's picture in the frame's page list; none
// when the list shows no such page.
std::optional<wxPoint> ThumbnailOnScreen(CMainFrame& frame, int page);
// A click on a page of the thumbnail list where the list shows it, Ctrl
// held or not; a test failure when the list shows no such page.
void ClickThumbnail(CMainFrame& frame, int page, bool control = false);
// The PDF driver's printer, as the printer lists name it.
wxString PdfDriverPrinter();
// The printer chosen in the printer properties the ribbon's button opens,
// then run before OK.
void ChoosePrinter(CMainFrame& frame, const wxString& printer,
                   const std::function<void(dialogs::CPropertiesDialog&)>& then = {});
// The start's new-document chain cancelled: the empty start.
void CancelStartChain(shell::AppSession& session);

// The next file chooser answers with path as a person gives it: the path
// typed (printable ASCII) and Return pressed; then runs first (to arm the
// scripts of what opens after the choice).
void ChooseFile(const std::filesystem::path& path, const std::function<void()>& then = {});
// The document saved as the package through the package file dialog that
// the ribbon's Save As button opens; a fatal failure when no file is
// written.
void SaveAs(CMainFrame& frame, const std::filesystem::path& package);
// The document saved as the package, then the package opened again through
// the package file dialog of the ribbon's Open button.
void SaveAsAndOpen(CMainFrame& frame, const std::filesystem::path& package);

// The next message box closed with button, what it showed kept.
void CloseBox(windowtest::BoxSeen& seen, int button);

// A drag over the page area (96-DPI pixels of the page) with the display
// server's pointer, from its top-left to its bottom-right corner.
void DragWithPointer(views::CSpecifyAreaView& view, RECT pageArea);
// A drag with the display server's pointer and left button over the main
// view, between two points of its page (96-DPI pixels), in a hand's steps
// that the application takes one by one, the event loop running meanwhile;
// then the toolkit settles.
void DragOnPage(views::CFennocView& view, POINT_2D from, POINT_2D to);
// A click with the display's pointer in the middle of the control, Ctrl
// held or not, once the display shows its window; a test failure when it
// is hidden or disabled.
void ClickOnByHand(wxWindow& control, bool ctrl = false);
// A click with the display's pointer at a point of the window's client
// area, Ctrl held or not.
void ClickAtByHand(wxWindow& window, const wxPoint& client, bool ctrl = false);
// A click with the display's pointer on a button of the dialog: a test
// failure when there is no such button or it is hidden or disabled.
void ClickEnabled(wxDialog& dialog, int id);
// The list of the window opened with a click and its entry chosen with the
// keys, as a person does; a test failure when the list is hidden or
// disabled or does not show the entry chosen after.
void ChooseByHand(wxWindow& window, int id, int entry);
void ChooseByHand(wxChoice& list, int entry);
// The check box of the window clicked when it is not on or off already.
void CheckByHand(wxWindow& window, int id, bool on);
// The edit of the window clicked, its text taken away with the keys and
// the text (printable ASCII) typed.
void TypeOverByHand(wxWindow& window, int id, const std::string& text);
void TypeOverByHand(wxTextCtrl& edit, const std::string& text);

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

// A test of the application with a folder of its own: the application
// started and closed as the user does; at the end the document's changes
// are dropped and the application goes.
class StartedApp : public testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;
    // The application started; a fatal failure when it does not start.
    void Start();
    // The user closes the main window: the document closes first.
    void Close();
    CFennocDoc& Document();
    // A file of the test's folder as the system names it.
    std::u16string Path(const std::string& name) const;
    // A document of three A4 letter pages and two envelope pages of paper
    // 261, one mail per envelope page.
    void MakeEnvelopeMails();

    ModalWindows m_modal;
    // The progress window of a job ends with the job.
    windowtest::ExpectModal m_progress{windowtest::IsKind<CProgressDialog>};
    testsupport::TempDir m_dir;
    std::unique_ptr<shell::AppSession> m_session;
    CMainFrame* m_frame = nullptr;
};

// A started application whose new-document chain is due, with no print
// system.
class FreshStart : public StartedApp {
protected:
    void SetUp() override;
    // The start's chain: a variable-mail document of the letters (a PDF),
    // split into mails of two pages and an envelope page each.
    void MakeLetterDocument(const std::filesystem::path& letters);
    // The start's chain for the address-list pattern: enclosure mail, the
    // letter, the address list (the chooser's encoding chosen by its name,
    // or left at the system's code page when empty), the paper settings and
    // the guidance.
    void MakeAddressListDocument(const std::filesystem::path& letter,
                                 const std::filesystem::path& addresses,
                                 const wxString& encoding = {});
};

// The next file chooser answers with path after the entry named encoding
// was chosen in the list under it; then runs first. A test failure when the
// chooser shows no such entry.
void ChooseFileWithEncoding(const std::filesystem::path& path, const wxString& encoding,
                            const std::function<void()>& then = {});

// A key (a toolkit key code) pressed and let go on the display (the keys
// go to the window under the pointer); then the toolkit settles.
void PressKey(int key);
// The key pressed on the window: the pointer moved over it and the
// keyboard focus given to it first, as a click on it gives it; a test
// failure when it does not take the focus.
void PressKeyOn(wxWindow& window, int key);

// A click on card 0 or 1 of a new-document card dialog, on its picture; a
// test failure when the picture is hidden or disabled.
void ClickCard(dialogs::CSelMailTypeDialog& dialog, int card);
void ClickCard(dialogs::CSelMailFormType& dialog, int card);
void ClickCard(dialogs::CSelMailSpecifyDialog& dialog, int card);
void ClickCard(dialogs::CSelPageSpecifyDialog& dialog, int card);
// A click on a row of the print's mail selection, where its list shows it.
void ClickMailRow(dialogs::SelectPrintMailDialog& dialog, int row);

}  // namespace framedriver
