/*
 * Drives the started application as a person would, for GUI tests: pointer clicks, drags and keys
 * go through the display's ByHand helpers, while modal windows are tracked and watched and dialog
 * chains are answered. ModalWindows keeps the stack of dialogs whose loops were entered (Enter and
 * Exit). Its periodic Watch fails the test and ends a loop that stays unanswered too long.
 * ModalWatch polls for an awaited window within a wait that excludes time spent answering or under
 * a progress window. Answering marks the innermost running window as being answered while a test's
 * callback runs, so neither watch counts that time. The new-document helpers nest WhenOpens and
 * ClickOk answers, each registered before the step that opens its window, then start the flow.
 */
#include "framedriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <X11/keysym.h>

#include <glib-object.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/appsession.h"
#include "asyncbridge/invoker.h"
#include "dialogs/maildialogs.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/numberedit.h"
#include "dialogs/propertiesdialog.h"
#include "document/fennocdoc.h"
#include "fennocshell/pagenumberdlg.h"
#include "fennocshell/progressdlg.h"
#include "frame/fennocribbonbar.h"
#include "frame/mainframe.h"
#include "frameids.h"
#include "langres/langres.h"
#include "menuhand.h"
#include "piececore/units.h"
#include "pointerhand.h"
#include "register/packagelib.h"
#include "spooler/printer.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "views/areawindow.h"
#include "views/mainview.h"
#include "win32/folders.h"

namespace framedriver {

namespace {

// Period of ModalWindows' watch timer, so a window past its limit is noticed within about a
// quarter second.
constexpr int kWatchPeriodMs = 250;
// An ended window's loop returns at its next turn; one still running after
// this is stuck.
constexpr auto kEndedLoopLimit = std::chrono::seconds(5);

// The windows in whose loops a test's answer runs now: such a loop returns
// only when the answer does, and the window is being answered meanwhile.
std::vector<wxDialog*>& BeingAnswered() {
    // A stack: each live Answering has exactly one entry, pushed and popped in nesting order.
    static std::vector<wxDialog*> windows;
    return windows;
}

// Scoped marker: the constructor pushes the innermost running dialog and the destructor pops it.
// Copies are deleted so each push is popped exactly once.
class Answering {
public:
    Answering() {
        const auto& running = ModalWindows::Running();
        // Null is pushed when nothing runs, which keeps pushes and pops balanced; the watches
        // ignore a null innermost window anyway.
        BeingAnswered().push_back(running.empty() ? nullptr : running.back());
    }
    ~Answering() { BeingAnswered().pop_back(); }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
};

// True while any enclosing Answering was entered with this window innermost, not only the latest
// one.
bool IsBeingAnswered(wxDialog* window) {
    return std::ranges::find(BeingAnswered(), window) != BeingAnswered().end();
}

// A window of the kind expected is one the test may see open while the
// watch waits for it.
class ModalWatch final : public wxTimer {
public:
    // m_latest is an absolute deadline of wait plus kLongestJob from now, so discounted time
    // cannot stretch the watch without end; a 10 s wait ends by 190 s at the latest. The first
    // check comes after one period, and each Notify rearms it.
    ModalWatch(std::string awaited, std::function<bool(wxDialog&)> expected,
               std::function<bool()> found, std::chrono::seconds wait)
        : m_awaited(std::move(awaited)),
          m_expected(std::move(expected)),
          m_found(std::move(found)),
          m_wait(wait),
          m_last(Clock::now()),
          m_latest(m_last + wait + kLongestJob) {
        StartOnce(kPeriodMs);
    }

    // The watch lives on the heap and owns itself: each path either deletes it and returns at
    // once, or rearms it for one more turn.
    void Notify() override {
        bool found = false;
        {
            // m_found may run the test's answer in a nested modal loop; marking the window as
            // answered keeps ModalWindows' watch from timing it out meanwhile.
            const Answering answering;
            found = m_found();
        }
        if (found) {
            delete this;
            return;
        }
        const auto now = Clock::now();
        // Only the counted part of each turn adds up toward m_wait.
        m_waited += Waited(now - m_last);
        m_last = now;
        // Either limit fails the test: counted waiting beyond m_wait, or wall time beyond
        // m_latest.
        if (m_waited > m_wait || now > m_latest) {
            ADD_FAILURE() << "the expected window (" << m_awaited
                          << ") did not open; open: " << ModalWindows::Describe();
            delete this;
            return;
        }
        // Single-shot timer rearmed by hand, so a slow m_found never has several turns stacked up
        // behind it.
        StartOnce(kPeriodMs);
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kPeriodMs = 20;
    // A turn of the loop that comes later than this after the last one was
    // spent handling, or waiting for a processor on a busy machine: only
    // this much of it was waiting for the window.
    static constexpr auto kLongestWaitingTurn = std::chrono::milliseconds(100);
    // The longest the parts that do not count may add to the wait.
    static constexpr auto kLongestJob = std::chrono::seconds(180);

    // The part of the turn since the last that was waiting for the window:
    // none while the test answers the window running (the window awaited
    // follows that answer) or a job's progress window is up (its job is
    // bounded by its own limits, however slow a busy machine makes it).
    static Clock::duration Waited(Clock::duration turn) {
        const std::vector<wxDialog*>& running = ModalWindows::Running();
        if (!running.empty() && IsBeingAnswered(running.back())) return {};
        if (dynamic_cast<CProgressDialog*>(ModalWindows::Innermost()) != nullptr) return {};
        // Example: a 350 ms turn on a busy machine counts as 100 ms, while a regular 20 ms turn
        // counts in full.
        return std::min<Clock::duration>(turn, kLongestWaitingTurn);
    }

    std::string m_awaited;
    windowtest::ExpectModal m_expected;
    std::function<bool()> m_found;
    Clock::duration m_wait;
    Clock::duration m_waited{};
    Clock::time_point m_last;
    Clock::time_point m_latest;
};

// Where the watch found the loop, for a failure's report.
void PrintStack() {
#if defined(__SANITIZE_ADDRESS__)
    // Prints only in builds with AddressSanitizer; otherwise the report carries just the failure
    // text.
    __sanitizer_print_stack_trace();
#endif
}

wxPoint Centre(const wxRect& rect) {
    // Integer halves: a 5×5 rect at (10,10) gives (12,12).
    return rect.GetPosition() + rect.GetSize() / 2;
}

// The category a window of the ribbon shows on.
std::size_t CategoryOf(CFennocRibbonBar& ribbon, wxWindow& window) {
    // Walks up the parent chain to the ribbon page holding the window; the page's index in the
    // ribbon is taken as the category.
    wxWindow* page = &window;
    while (page != nullptr && dynamic_cast<wxRibbonPage*>(page) == nullptr) {
        page = page->GetParent();
    }
    const int index = ribbon.GetPageNumber(static_cast<wxRibbonPage*>(page));
    return static_cast<std::size_t>(index);
}

}  // namespace

// Five rounds give events queued by the handlers of earlier rounds their turn as well, not only
// the events pending now.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Reads the middle row of the slider's shown pixels and takes the rightmost pixel whose blue beats
// red by more than 80 as the fill's end. Example: width 200, last such pixel at x=99 gives 0.495.
// An empty image gives 0.
double ShownSliderFill(wxSlider& slider) {
    const wxImage shown = windowtest::ShownPixels(slider);
    const int y = shown.GetHeight() / 2;
    int right = 0;
    for (int x = 0; x < shown.GetWidth(); ++x) {
        if (shown.GetBlue(x, y) > shown.GetRed(x, y) + 80) right = x;
    }
    return shown.GetWidth() > 0 ? static_cast<double>(right) / shown.GetWidth() : 0;
}

// Counts pixels inside rect, clipped to the image, whose channel sum is under 600; white sums to
// 765. A (200,200,190) pixel, summing to 590, counts. A rect wholly outside the image counts 0.
int DarkPixels(const wxImage& image, const wxRect& rect) {
    int count = 0;
    const wxRect inside = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 600) {
                ++count;
            }
        }
    }
    return count;
}

// Same clipped scan with the stricter sum of under 150, for near-black pixels. wxRect::Union with
// an empty rect yields the other rect, so the first such pixel replaces the empty start. The
// result stays empty when no pixel qualifies.
wxRect BlackBounds(const wxImage& image, const wxRect& rect) {
    wxRect bounds;
    const wxRect inside = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 150) {
                bounds.Union(wxRect(x, y, 1, 1));
            }
        }
    }
    return bounds;
}

PAPERSIZE PackagePaper(PAPERSIZETYPE code, double widthMm, double heightMm) {
    return {code, MMTOPIXEL96(widthMm, false), MMTOPIXEL96(heightMm, false)};
}

// Applies envelope-pages settings (envelope paper 233×296 in tray 4, A4 enclosures), adds a mail
// through the invoker, imports the enclosure and envelope PDFs, then builds the mails from the
// envelopes. Each step asserts, so a failure returns early; callers wrap the call in
// ASSERT_NO_FATAL_FAILURE.
void MakeEnvelopePagesDocument(CFennocDoc& document, const std::filesystem::path& enclosures,
                               const std::filesystem::path& envelopes) {
    NEWDOCSETTINGS settings{};
    settings.envelopeTray = INPUTTRAY_TRAY4;
    settings.envelopePaper = PackagePaper(PAPERSIZETYPE_ENVELOPE_233X296, 233, 296);
    settings.enclosurePaper = PackagePaper(PAPERSIZETYPE_A4, 210, 297);
    settings.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
    document.ApplyNewDocumentSettings(settings);
    ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
    ASSERT_EQ(document.MailRun().ImportEnclosure(win32::FromLinuxPath(enclosures.string()), 8),
              TRUE);
    ASSERT_EQ(document.MailRun().ImportEnvelope(win32::FromLinuxPath(envelopes.string())), TRUE);
    ASSERT_EQ(document.MailRun().BuildMailsFromEnvelopes(TRUE), TRUE);
}

// Innermost last. A dialog stays listed after its modal state ends until Exit removes it, which is
// why Describe and the watch tell ended windows apart.
std::vector<wxDialog*>& ModalWindows::Running() {
    static std::vector<wxDialog*> running;
    return running;
}

// The watch runs for the object's whole life, checking every kWatchPeriodMs against the longest
// time the caller allows.
ModalWindows::ModalWindows(std::chrono::milliseconds longest) : m_watch(longest) {
    Register();
    m_watch.Start(kWatchPeriodMs);
}

wxDialog* ModalWindows::Innermost() {
    // Null also when the last entry has ended its modal state but its loop has not yet returned.
    if (Running().empty() || !Running().back()->IsModal()) return nullptr;
    return Running().back();
}

// Example result: "A; B (ended); " for a running A over an ended B.
std::string ModalWindows::Describe() {
    std::string open;
    for (wxDialog* window : Running()) {
        open += windowtest::DescribeModal(*window);
        open += window->IsModal() ? "; " : " (ended); ";
    }
    return open;
}

// m_since marks when the current innermost window and its ended state were first seen; any change
// only resets the clock for this turn. Time limits apply only to an unchanged state.
void ModalWindows::Watch::Notify() {
    wxDialog* innermost = Running().empty() ? nullptr : Running().back();
    const auto now = std::chrono::steady_clock::now();
    const bool ended = innermost != nullptr && !innermost->IsModal();
    if (innermost != m_seen || ended != m_seenEnded) {
        m_seen = innermost;
        m_seenEnded = ended;
        m_since = now;
        return;
    }
    if (innermost == nullptr) return;
    // The test's answer runs in the window's loop: the loop can return only
    // when the answer has.
    if (IsBeingAnswered(innermost)) {
        // Restarting the clock means the window's time counts again from when the answer returns,
        // not from when it opened.
        m_since = now;
        return;
    }
    // A job's progress window ends when the job does, within the job's own
    // limits, however slow a busy machine makes it.
    if (!ended && dynamic_cast<CProgressDialog*>(innermost) != nullptr) return;
    // A running window gets m_longest; an ended one whose loop has not returned gets
    // kEndedLoopLimit.
    if (now - m_since < (ended ? kEndedLoopLimit : m_longest)) return;
    ADD_FAILURE() << (ended ? "a modal loop runs on after its window was ended; open: "
                            : "a modal window was not answered in time; open: ")
                  << Describe();
    PrintStack();
    // A running window is ended with kStillOpen; for an ended one, the active loop is exited
    // instead, since the window no longer takes EndModal.
    if (!ended) {
        innermost->EndModal(windowtest::kStillOpen);
    } else if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->Exit(windowtest::kStillOpen);
    }
    // Forgetting the window makes the next turn see a change and restart timing, rather than
    // failing again straight away.
    m_seen = nullptr;
}

int ModalWindows::Enter(wxDialog* dialog) {
    // The toolkit enters a file chooser and a message box twice (its own
    // run and the dialog's): one window running.
    if (std::ranges::find(Running(), dialog) == Running().end()) Running().push_back(dialog);
    // Returns wxID_NONE for every dialog.
    return wxID_NONE;
}

void ModalWindows::Exit(wxDialog* dialog) {
    // Removes every entry equal to dialog anywhere in the stack, not only the top.
    std::erase(Running(), dialog);
}

void WatchFor(std::string awaited, std::function<bool(wxDialog&)> expected,
              std::function<bool()> found, std::chrono::seconds wait) {
    // Not held by the caller: the watch deletes itself on the turn that finds the window or fails.
    new ModalWatch(std::move(awaited), std::move(expected), std::move(found), wait);
}

void BoxCatcher::Notify() {
    // Each tick acts only while a generic message box is the innermost running window.
    auto* box = dynamic_cast<wxGenericMessageDialog*>(ModalWindows::Innermost());
    if (box == nullptr) return;
    // Every box answered leaves its message in texts, in order.
    texts.push_back(box->GetMessage().utf8_string());
    wxWindow* button = box->FindWindow(wxID_OK);
    if (button == nullptr) button = box->FindWindow(wxID_YES);
    if (button == nullptr) {
        ADD_FAILURE() << "the box shows no OK or Yes button: " << texts.back();
        box->EndModal(wxID_CANCEL);
        return;
    }
    // Marks the box as being answered for the click's duration, so the watches do not time it out
    // meanwhile.
    const Answering answering;
    ClickOnByHand(*button);
}

void ClickRibbonTab(CMainFrame& frame, std::size_t category) {
    CFennocRibbonBar& ribbon = *frame.GetRibbonBar();
    const wxRect tab = ribbon.TabRect(category);
    ASSERT_FALSE(tab.IsEmpty()) << "no tab shows category " << category;
    // Clicks the tab's centre in screen coordinates; an empty tab rect means the category has no
    // tab shown.
    ASSERT_TRUE(ClickByHand(ribbon.ClientToScreen(Centre(tab)))) << "the display took no click";
    Settle();
}

namespace {

// The bar of the ribbon button, its category brought up as a user does,
// once its buttons took their states; null (a test failure) when no bar
// shows it or it is disabled.
wxRibbonButtonBar* ShownRibbonButton(CMainFrame& frame, int id) {
    wxRibbonButtonBar* bar = frame.GetRibbonBar()->FindButtonBar(id);
    if (bar == nullptr || bar->GetItemById(id) == nullptr) {
        ADD_FAILURE() << "no ribbon button " << id;
        return nullptr;
    }
    // Switches tabs only when the bar is not already on screen, as a user would.
    if (!bar->IsShownOnScreen()) {
        ClickRibbonTab(frame, CategoryOf(*frame.GetRibbonBar(), *bar));
    }
    if (!bar->IsShownOnScreen()) {
        ADD_FAILURE() << "ribbon button " << id << " is not shown";
        return nullptr;
    }
    if (!RibbonButtonEnabled(frame, id)) {
        ADD_FAILURE() << "ribbon button " << id << " did not take the click (disabled)";
        return nullptr;
    }
    return bar;
}

}  // namespace

bool RibbonButtonEnabled(CMainFrame& frame, int id) {
    // A user's click comes after the idle time that gives the buttons
    // their states.
    Settle();
    // Runs the frame's update-UI handlers for the id. A button that no handler sets counts as
    // enabled.
    wxUpdateUIEvent update(id);
    frame.ProcessWindowEvent(update);
    return !update.GetSetEnabled() || update.GetEnabled();
}

void ClickRibbonButton(CMainFrame& frame, int id) {
    wxRibbonButtonBar* bar = ShownRibbonButton(frame, id);
    if (bar == nullptr) return;
    // A large button is clicked on its picture: the part below it drops
    // down the menu of a button that has one (Open's recent files).
    const wxRect rect = bar->GetItemRect(id);
    wxPoint centre = Centre(rect);
    // Example: y=10, height 64 gives a click at y=26 instead of the centre's 42. Buttons under 40
    // pixels high are clicked in the middle.
    if (rect.height >= 40) centre.y = rect.y + rect.height / 4;
    ASSERT_TRUE(ClickByHand(bar->ClientToScreen(centre))) << "the display took no click";
}

void ChooseFromRibbonButtonMenu(CMainFrame& frame, int id, int entry) {
    wxRibbonButtonBar* bar = ShownRibbonButton(frame, id);
    if (bar == nullptr) return;
    // The part of a large button below its picture drops its menu down.
    const wxRect rect = bar->GetItemRect(id);
    // Example: y=10, height 64 gives y=66, within the button's lowest eighth.
    const wxPoint below(rect.x + rect.width / 2, rect.y + rect.height * 7 / 8);
    ChooseFromMenu(*bar, bar->ClientToScreen(below), HandButton::Left, entry);
}

wxString PdfDriverPrinter() {
    return langres::ToWx(std::u16string(PDF_DRIVER_PRINTER_NAME));
}

void ChoosePrinter(CMainFrame& frame, const wxString& printer,
                   const std::function<void(dialogs::CPropertiesDialog&)>& then) {
    // Registered before the ribbon click, because that click opens the properties dialog whose
    // loop runs this answer.
    ClickOk<dialogs::CPropertiesDialog>([printer, then](dialogs::CPropertiesDialog& dialog) {
        auto* printers = dynamic_cast<wxChoice*>(dialog.FindWindow(IDC_PRINTER_CHOICE));
        ASSERT_NE(printers, nullptr);
        const int entry = printers->FindString(printer);
        ASSERT_NE(entry, wxNOT_FOUND)
            << printer << " is not among: " << wxJoin(printers->GetStrings(), ',');
        ChooseByHand(*printers, entry);
        if (then) then(dialog);
    });
    ClickRibbonButton(frame, ID_PRINTER_PROPERTIES);
    Settle();
}

// Probes the list's client area every half row height (at least 1 pixel), starting half a step
// down, at the middle of each column from column 1 on. It returns the screen point of the first
// probe that hits the page; page is 1-based and the hit index 0-based. Example: row height 40
// probes y=10,30,50…. Returns nullopt when there is no view or the page is not in sight.
std::optional<wxPoint> ThumbnailOnScreen(CMainFrame& frame, int page) {
    views::CThumbnailView* view = frame.GetThumbnailView();
    if (view == nullptr) return std::nullopt;
    views::CNavigationCtrl& list = view->GetList();
    const NavigationList& rows = view->GetCommands().List();
    const int columns = static_cast<int>(rows.Columns().size());
    const int step = std::max(rows.RowHeight() / 2, 1);
    for (int y = step / 2; y < list.GetClientSize().y; y += step) {
        for (int column = 1; column < columns; ++column) {
            const POINT at{(rows.ColumnLeft(column) + rows.ColumnLeft(column + 1)) / 2, y};
            if (rows.HitTestPage(at).index == page - 1) return list.ClientToScreen({at.x, at.y});
        }
    }
    return std::nullopt;
}

void ClickThumbnail(CMainFrame& frame, int page, bool control) {
    const std::optional<wxPoint> at = ThumbnailOnScreen(frame, page);
    ASSERT_TRUE(at) << "the thumbnail list shows no page " << page;
    views::CNavigationCtrl& list = frame.GetThumbnailView()->GetList();
    // control adds the Control key to the click, for a multiple selection.
    ClickAtByHand(list, list.ScreenToClient(*at), control);
}

void CancelStartChain(shell::AppSession& session) {
    // The answer must be in place before the flow runs, since the flow opens the mail-type dialog
    // and runs its loop.
    WhenOpens<dialogs::CSelMailTypeDialog>(
        [](dialogs::CSelMailTypeDialog& mailType) { ClickEnabled(mailType, wxID_CANCEL); });
    session.RunDueNewDocumentFlow();
    Settle();
}

namespace {

// The chooser's keys: the path typed over whatever its entry holds (Ctrl+A
// selects it; '/' opens the location entry of a chooser that shows none)
// and Return pressed; once more when the keys went astray.
void TypePathIntoChooser(wxFileDialog& chooser, const std::filesystem::path& path) {
    const std::string text = path.string();
    // Also rejects spaces: the hand types only characters from '!' to '~'.
    ASSERT_TRUE(std::ranges::all_of(text, [](char c) { return c > ' ' && c < 0x7F; }))
        << "a hand types printable ASCII paths only: " << text;
    ASSERT_TRUE(WaitUntilShownOnDisplay(chooser)) << "the file chooser is not shown";
    const auto open = [&chooser] { return chooser.IsModal(); };
    constexpr int kTries = 2;
    // At most two tries, stopping once the chooser's modal state ends after any key step.
    for (int attempt = 0; attempt < kTries && open(); ++attempt) {
        // The keys go to the window under the pointer.
        ASSERT_TRUE(MoveByHand(Centre(chooser.GetScreenRect())));
        ASSERT_TRUE(ControlKeyByHand(XK_a));
        if (!open()) break;
        ASSERT_TRUE(TypeByHand(text));
        if (!open()) break;
        ASSERT_TRUE(KeysByHand({XK_Return}));
        // The wait's result is not asserted here; the loop's condition and the assertion after it
        // check again.
        windowtest::PumpUntil([&open] { return !open(); }, kWindowWait);
    }
    ASSERT_FALSE(open()) << "the file chooser did not take " << text;
    // The chooser must report exactly the typed text, so the path must already be in the form the
    // chooser returns.
    EXPECT_EQ(chooser.GetPath().utf8_string(), text);
}

}  // namespace

// then runs inside the chooser's answer, before the path is typed. The new-document chains use it
// to register the answers for the windows the chosen file leads to.
void ChooseFile(const std::filesystem::path& path, const std::function<void()>& then) {
    WhenOpens<wxFileDialog>([path, then](wxFileDialog& chooser) {
        if (then) then();
        TypePathIntoChooser(chooser, path);
    });
}

void SaveAs(CMainFrame& frame, const std::filesystem::path& package) {
    ChooseFile(package);
    ClickRibbonButton(frame, ID_FILE_SAVE_AS);
    Settle();
    // The file's presence on disk shows the save completed.
    ASSERT_TRUE(std::filesystem::is_regular_file(package)) << package;
}

void SaveAsAndOpen(CMainFrame& frame, const std::filesystem::path& package) {
    ASSERT_NO_FATAL_FAILURE(SaveAs(frame, package));
    ChooseFile(package);
    ClickRibbonButton(frame, ID_FILE_OPEN);
    Settle();
}

// Page units map to client pixels as unit × zoom − origin. Example: zoom 0.5, origin (20,10), page
// point (200,100) gives client (80,40). The drag passes through the midpoint.
void DragWithPointer(views::CSpecifyAreaView& view, RECT pageArea) {
    const views::CAreaGeometry& geometry = view.Geometry();
    const POINT origin = geometry.PageOrigin();
    const auto screen = [&](LONG x, LONG y) {
        return view.ClientToScreen(wxPoint(static_cast<int>(x * geometry.Zoom()) - origin.x,
                                           static_cast<int>(y * geometry.Zoom()) - origin.y));
    };
    ASSERT_TRUE(WaitUntilShownOnDisplay(view)) << "the display does not show the view";
    const wxPoint from = screen(pageArea.left, pageArea.top);
    const wxPoint to = screen(pageArea.right, pageArea.bottom);
    ASSERT_TRUE(DragByHand({from, (from + to) / 2, to})) << "the display took no pointer input";
}

namespace {

// A hand's drag in steps of the pointer.
constexpr int kDragSteps = 8;

wxPoint ScreenPointOfPage(views::CFennocView& view, POINT_2D page) {
    const POINT_2D client = view.Core().PageToClientPoint(page);
    return view.ClientToScreen(wxPoint(static_cast<int>(client.x), static_cast<int>(client.y)));
}

}  // namespace

// Nine points, steps 0 to 8, evenly spaced in page units; from (0,0) to (80,40) moves 10 and 5 per
// step.
void DragOnPage(views::CFennocView& view, POINT_2D from, POINT_2D to) {
    std::vector<wxPoint> path;
    for (int step = 0; step <= kDragSteps; ++step) {
        const double part = static_cast<double>(step) / kDragSteps;
        path.push_back(ScreenPointOfPage(
            view, {from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part}));
    }
    ASSERT_TRUE(DragByHand(path)) << "the display took no pointer input";
    // Waits for the view to release the pointer capture, so its drag handling has finished before
    // the test goes on.
    windowtest::PumpUntil([&view] { return wxWindow::GetCapture() != &view; });
    Settle();
}

namespace {

// The control shown and enabled, its window shown on the display: one a
// person can click.
bool Clickable(wxWindow& control) {
    // Each failing check reports its own failure, so a caller needs only the result.
    if (!control.IsShownOnScreen()) {
        ADD_FAILURE() << typeid(control).name() << " " << control.GetId() << " is hidden";
        return false;
    }
    if (!control.IsEnabled()) {
        ADD_FAILURE() << typeid(control).name() << " " << control.GetId() << " is disabled";
        return false;
    }
    if (!WaitUntilShownOnDisplay(control)) {
        ADD_FAILURE() << "the display does not show the window of " << typeid(control).name();
        return false;
    }
    return true;
}

template <class Control>
Control* Find(wxWindow& window, int id) {
    // Null, with a failure, when no window has the id or that window is of another type.
    auto* control = dynamic_cast<Control*>(window.FindWindow(id));
    if (control == nullptr) {
        ADD_FAILURE() << typeid(window).name() << " has no " << typeid(Control).name() << " " << id;
    }
    return control;
}

// Whether the toolkit's list has its entries open: the open list takes the
// keys then.
bool ListIsOpen(wxChoice& list) {
    gboolean shown = FALSE;
    // Reads the GTK combo box's "popup-shown" property through GObject on the control's native
    // widget.
    g_object_get(list.GetHandle(), "popup-shown", &shown, nullptr);
    return shown != FALSE;
}

}  // namespace

// client is in the window's client coordinates; nothing is clicked when the window is not
// clickable.
void ClickAtByHand(wxWindow& window, const wxPoint& client, bool ctrl) {
    if (!Clickable(window)) return;
    ASSERT_TRUE(ClickByHand(window.ClientToScreen(client), HandButton::Left, ctrl))
        << "the display took no click";
}

void ClickOnByHand(wxWindow& control, bool ctrl) {
    const wxSize size = control.GetClientSize();
    ClickAtByHand(control, wxPoint(size.x / 2, size.y / 2), ctrl);
}

void ClickEnabled(wxDialog& dialog, int id) {
    if (wxWindow* button = dialog.FindWindow(id)) {
        // A hidden or disabled button fails through Clickable rather than being clicked.
        ClickOnByHand(*button);
    } else {
        ADD_FAILURE() << typeid(dialog).name() << " has no button " << id;
    }
}

// Example: entry 2 sends Home, Down, Down, Return to the open list.
void ChooseByHand(wxChoice& list, int entry) {
    ASSERT_TRUE(entry >= 0 && static_cast<unsigned>(entry) < list.GetCount())
        << "the list has no entry " << entry;
    ASSERT_NO_FATAL_FAILURE(ClickOnByHand(list));
    // A list opens within a second on a quiet machine; a busy one may take
    // many.
    ASSERT_TRUE(
        windowtest::PumpUntil([&list] { return ListIsOpen(list); }, std::chrono::seconds(30)))
        << "a click does not open the list";
    // The open list's first entry, then down to the chosen one.
    std::vector<unsigned long> keys{XK_Home};
    keys.insert(keys.end(), static_cast<std::size_t>(entry), XK_Down);
    keys.push_back(XK_Return);
    ASSERT_TRUE(KeysByHand(keys));
    windowtest::PumpUntil([&list] { return !ListIsOpen(list); });
    EXPECT_EQ(list.GetSelection(), entry) << "the list shows " << list.GetStringSelection();
}

void ChooseByHand(wxWindow& window, int id, int entry) {
    if (auto* list = Find<wxChoice>(window, id)) ChooseByHand(*list, entry);
}

void CheckByHand(wxWindow& window, int id, bool on) {
    auto* check = Find<wxCheckBox>(window, id);
    // No click when the box already shows the wanted state.
    if (check == nullptr || check->GetValue() == on) return;
    ClickOnByHand(*check);
    EXPECT_TRUE(windowtest::PumpUntil([check, on] { return check->GetValue() == on; }))
        << "check box " << id << " did not take the click";
}

void TypeOverByHand(wxTextCtrl& edit, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(ClickOnByHand(edit));
    // Keys typed before the display and the toolkit have the focus in the
    // box may go elsewhere.
    ASSERT_TRUE(WaitUntilKeysReach(edit))
        << "keys would not reach the box: " << KeyboardFocusFacts(edit);
    // The old text taken away from its end, key by key: a numeric edit
    // lets no other key than its own through.
    std::vector<unsigned long> keys{XK_End};
    // Example: "125" with its end at position 3 gives End and three BackSpaces.
    keys.insert(keys.end(), static_cast<std::size_t>(edit.GetLastPosition()), XK_BackSpace);
    ASSERT_TRUE(KeysByHand(keys));
    ASSERT_TRUE(TypeByHand(text));
    EXPECT_EQ(edit.GetValue().utf8_string(), text) << KeyboardFocusFacts(edit);
}

void TypeOverByHand(wxWindow& window, int id, const std::string& text) {
    if (auto* edit = Find<wxTextCtrl>(window, id)) TypeOverByHand(*edit, text);
}

void CloseBox(windowtest::BoxSeen& seen, int button) {
    WhenOpens<wxGenericMessageDialog>([&seen, button](wxGenericMessageDialog& box) {
        // seen is captured by reference, so it must outlive the box's opening. The box ends with
        // the given code without any button being clicked.
        seen = {box.GetTitle(), box.GetMessage(), box.GetMessageDialogStyle(), box.GetParent()};
        box.EndModal(button);
    });
}

void StartedApp::SetUpTestSuite() {
    // Once per suite, before any test starts an application.
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
}

void StartedApp::TearDown() {
    // Nothing to do when Start did not get as far as making a session.
    if (m_session == nullptr) return;
    // Clears the modified flag so that ending the session meets an unmodified document.
    if (CFennocDoc* document = m_session->Document()) document->SetModifiedFlag(FALSE);
    m_session.reset();
    Settle();
}

void StartedApp::Start() {
    m_session = std::make_unique<shell::AppSession>();
    // The frame is read only after settling, once the start's events have been handled.
    ASSERT_EQ(m_session->Start({"Fennoc"}).outcome, shell::StartResult::Outcome::Started);
    Settle();
    m_frame = m_session->Frame();
}

void StartedApp::Close() {
    // Closes the frame without forcing it; the document must be gone afterwards.
    ASSERT_TRUE(m_frame->Close(false));
    Settle();
    EXPECT_EQ(m_session->Document(), nullptr);
    m_session.reset();
    m_frame = nullptr;
    Settle();
}

// Precondition: a session holding a document; the pointer is dereferenced unchecked.
CFennocDoc& StartedApp::Document() {
    return *m_session->Document();
}

// The Windows-form path of a file in the test's own directory.
std::u16string StartedApp::Path(const std::string& name) const {
    return win32::FromLinuxPath((m_dir.path() / name).string());
}

// A three-page letter and two envelope pages, built into mails by MakeEnvelopePagesDocument.
void StartedApp::MakeEnvelopeMails() {
    ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letter.pdf", 3));
    ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "envelopes.pdf", 2));
    ASSERT_NO_FATAL_FAILURE(MakeEnvelopePagesDocument(Document(), m_dir.path() / "letter.pdf",
                                                      m_dir.path() / "envelopes.pdf"));
}

// Unlike StartedApp, the new-document flow must be due at start, for the Make…Document helpers to
// run it.
void FreshStart::SetUp() {
    printertest::UseNoCups(m_dir.path());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(m_session->NewDocumentFlowDue());
}

void FreshStart::MakeLetterDocument(const std::filesystem::path& letters) {
    // Answers nest in the order the windows open: mail type, detail, file chooser, new, mail split
    // (card 1), then a page count of "2". Each inner answer is registered before the click that
    // opens its window.
    WhenOpens<dialogs::CSelMailTypeDialog>([letters](dialogs::CSelMailTypeDialog& mailType) {
        ClickOk<dialogs::CDetailVmDialog>([letters](dialogs::CDetailVmDialog&) {
            ChooseFile(letters, [] {
                ClickOk<dialogs::CNewDialog>([](dialogs::CNewDialog&) {
                    ClickOk<dialogs::CSelMailSpecifyDialog>(
                        [](dialogs::CSelMailSpecifyDialog& split) {
                            ClickCard(split, 1);
                            ClickOk<CPageSpecifyDialog>([](CPageSpecifyDialog& count) {
                                TypeOverByHand(*count.GetEdit(), "2");
                            });
                        });
                });
            });
        });
        ClickCard(mailType, 1);
        ClickEnabled(mailType, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
}

void FreshStart::MakeAddressListDocument(const std::filesystem::path& letter,
                                         const std::filesystem::path& addresses,
                                         const wxString& encoding) {
    // The chain differs from the letter one: card 0 in both the mail-type and form dialogs, and
    // the address list chosen after the form.
    WhenOpens<dialogs::CSelMailTypeDialog>([=](dialogs::CSelMailTypeDialog& mailType) {
        ClickOk<dialogs::CConfirmEncDialog>([=](dialogs::CConfirmEncDialog&) {
            ChooseFile(letter, [=] {
                ClickOk<dialogs::CSelMailFormType>([=](dialogs::CSelMailFormType& form) {
                    ClickCard(form, 0);
                    // Shared by both ways of choosing the address list: the new-document dialog,
                    // then the guidance dialog.
                    const auto next = [] {
                        ClickOk<dialogs::CNewDialog>(
                            [](dialogs::CNewDialog&) { ClickOk<dialogs::CMailFormGuidanceDlg>(); });
                    };
                    // An empty encoding chooses the address file with the chooser's own default.
                    if (encoding.empty()) {
                        ChooseFile(addresses, next);
                    } else {
                        ChooseFileWithEncoding(addresses, encoding, next);
                    }
                });
            });
        });
        ClickCard(mailType, 0);
        ClickEnabled(mailType, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
}

void ChooseFileWithEncoding(const std::filesystem::path& path, const wxString& encoding,
                            const std::function<void()>& then) {
    // Runs inside the chooser's answer, before the path is typed, so the encoding is set first.
    ChooseFile(path, [encoding, then] {
        auto* chooser = dynamic_cast<wxFileDialog*>(ModalWindows::Innermost());
        wxWindow* extra = chooser != nullptr ? chooser->GetExtraControl() : nullptr;
        wxChoice* list = nullptr;
        if (extra != nullptr) {
            for (wxWindow* child : extra->GetChildren()) {
                // Only the first wxChoice child of the extra control is taken as the encoding
                // list.
                if (list == nullptr) list = dynamic_cast<wxChoice*>(child);
            }
        }
        if (list == nullptr || !list->IsShownOnScreen() || !list->IsEnabled()) {
            ADD_FAILURE() << "the file chooser shows no encoding list";
        } else if (const int entry = list->FindString(encoding); entry == wxNOT_FOUND) {
            ADD_FAILURE() << encoding << " is not among: " << wxJoin(list->GetStrings(), ',');
        } else {
            ChooseByHand(*list, entry);
        }
        // Runs even after a failure, so the rest of the chain still has its answers and the
        // dialogs do not hang.
        if (then) then();
    });
}

void PressKey(int key) {
    // A key the hand has no symbol for maps to 0.
    const unsigned long symbol = KeySymbolOf(key);
    ASSERT_NE(symbol, 0UL) << "the hand has no key " << key;
    ASSERT_TRUE(KeysByHand({symbol})) << "the display took no key";
    Settle();
}

void PressKeyOn(wxWindow& window, int key) {
    // Keys go to the window under the pointer, so the pointer is moved there before focusing.
    ASSERT_TRUE(MoveByHand(Centre(window.GetScreenRect())));
    window.SetFocus();
    const bool focused =
        windowtest::PumpUntil([&window] { return wxWindow::FindFocus() == &window; });
    EXPECT_TRUE(focused) << typeid(window).name() << " did not take the keyboard focus";
    PressKey(key);
}

namespace {

void ClickCardOf(wxDialog& dialog, const dialogs::CardDialogLayout& layout, int card) {
    wxWindow* picture =
        dialog.FindWindow(langres::WindowId(layout.cards.at(static_cast<std::size_t>(card))));
    ASSERT_NE(picture, nullptr) << "no picture of card " << card;
    ClickOnByHand(*picture);
}

}  // namespace

void ClickCard(dialogs::CSelMailTypeDialog& dialog, int card) {
    ClickCardOf(dialog, dialogs::kMailTypeLayout, card);
}

void ClickCard(dialogs::CSelMailFormType& dialog, int card) {
    ClickCardOf(dialog, dialogs::kMailFormLayout, card);
}

void ClickCard(dialogs::CSelMailSpecifyDialog& dialog, int card) {
    ClickCardOf(dialog, dialogs::kMailSpecifyLayout, card);
}

void ClickCard(dialogs::CSelPageSpecifyDialog& dialog, int card) {
    ClickCardOf(dialog, dialogs::kPageSpecifyLayout, card);
}

void ClickMailRow(dialogs::SelectPrintMailDialog& dialog, int row) {
    dialogs::SelectMailListCtrl& list = dialog.ListCtrl();
    wxWindow& rows = *list.RowWindow();
    // Scrolls the row into view first, so its rect lies in the shown area.
    list.EnsureVisible(row);
    wxRect rect;
    ASSERT_TRUE(list.GetItemRect(row, rect)) << "the list has no row " << row;
    // The row's rect is relative to the list; subtracting the row window's position gives that
    // window's client coordinates.
    ClickAtByHand(rows, Centre(rect) - rows.GetPosition());
}

}  // namespace framedriver
