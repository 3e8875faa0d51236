// The frame driver's answers to modal windows opened inside each other, its
// bounds on a window nobody answers and on one that never opens, and its
// clicks on the ribbon.
#include <glib-object.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/appsession.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"

namespace {

using framedriver::BoxCatcher;
using framedriver::ModalWindows;

// A box that opens while another is up is closed first; the outer one, its
// loop active again, after it.
TEST(FrameDriver, ClosesBoxesOpenedInsideEachOtherInnermostFirst) {
    const ModalWindows modal;
    const windowtest::ExpectModal expected(windowtest::IsKind<wxGenericMessageDialog>);
    std::optional<BoxCatcher> boxes;
    wxGenericMessageDialog outer(nullptr, "outer", "driver");
    outer.CallAfter([&boxes] {
        wxGenericMessageDialog inner(nullptr, "inner", "driver");
        boxes.emplace();
        EXPECT_EQ(inner.ShowModal(), wxID_OK);
    });
    EXPECT_EQ(outer.ShowModal(), wxID_OK);
    ASSERT_TRUE(boxes.has_value());
    EXPECT_EQ(boxes->texts, (std::vector<std::string>{"inner", "outer"}));
}

// An expected window that nobody answers fails the test, named, and is
// ended.
TEST(FrameDriver, EndsAWindowNobodyAnswersWithAFailure) {
    const ModalWindows modal(std::chrono::seconds(1));
    wxDialog dialog(nullptr, wxID_ANY, "unanswered");
    const windowtest::ExpectModal expected(
        [&dialog](wxDialog& opened) { return &opened == &dialog; });
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = dialog.ShowModal(), "\"unanswered\"");
    EXPECT_EQ(result, windowtest::kStillOpen);
}

// A window the test's answer ended waits for the answer to return before
// its loop can: a slow answer (a click the display confirms late on a busy
// machine) is no loop that runs on.
TEST(FrameDriver, AWindowEndedByASlowAnswerIsNoStuckLoop) {
    const ModalWindows modal;
    wxDialog dialog(nullptr, wxID_ANY, "answered slowly");
    framedriver::WhenOpens<wxDialog>([](wxDialog& opened) {
        opened.EndModal(wxID_OK);
        windowtest::PumpUntil([] { return false; }, std::chrono::seconds(7));
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
}

// The window a choice leads to is awaited from the choice on: the test's
// slow answer to the window before it (a path typed into a chooser on a
// busy machine) takes none of its wait. Each window running is named once.
TEST(FrameDriver, AWindowIsAwaitedFromTheAnswerBeforeIt) {
    const ModalWindows modal(std::chrono::seconds(5));
    std::string running;
    framedriver::WhenOpens<wxDialog>([&running](wxDialog& chooser) {
        framedriver::WhenOpens<wxGenericMessageDialog>(
            [&running](wxGenericMessageDialog& next) {
                running = ModalWindows::Describe();
                next.EndModal(wxID_OK);
            },
            std::chrono::seconds(1));
        windowtest::PumpUntil([] { return false; }, std::chrono::seconds(3));
        chooser.EndModal(wxID_OK);
    });
    wxDialog chooser(nullptr, wxID_ANY, "answered slowly");
    EXPECT_EQ(chooser.ShowModal(), wxID_OK);
    wxGenericMessageDialog next(nullptr, "next", "driver");
    EXPECT_EQ(next.ShowModal(), wxID_OK);
    EXPECT_EQ(running, "wxGenericMessageDialog \"driver\" \"next\"; ");
}

// Turns of the loop that come late, as a busy machine makes them, are not
// waiting: a window that opens after many of them is still awaited.
TEST(FrameDriver, LateTurnsOfTheLoopTakeNoneOfTheWait) {
    const ModalWindows modal(std::chrono::seconds(5));
    bool answered = false;
    framedriver::WhenOpens<wxGenericMessageDialog>(
        [&answered](wxGenericMessageDialog& box) {
            answered = true;
            box.EndModal(wxID_OK);
        },
        std::chrono::seconds(1));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        windowtest::Drain();
    }
    wxGenericMessageDialog box(nullptr, "late", "driver");
    EXPECT_EQ(box.ShowModal(), wxID_OK);
    EXPECT_TRUE(answered);
}

// A window that never opens fails the wait once it passed, named.
void AwaitABoxThatNeverOpens() {
    framedriver::WhenOpens<wxGenericMessageDialog>([](wxGenericMessageDialog& /*box*/) {},
                                                   std::chrono::seconds(1));
    windowtest::PumpUntil([] { return false; }, std::chrono::seconds(3));
}

TEST(FrameDriver, AWindowThatNeverOpensFailsNamed) {
    const ModalWindows modal;
    EXPECT_NONFATAL_FAILURE(AwaitABoxThatNeverOpens(),
                            "the expected window (wxGenericMessageDialog) did not open");
}

// Every press of a pointer button handled late, as on a busy machine.
gboolean HandlePressLate(GSignalInvocationHint* /*hint*/, guint /*count*/, const GValue* /*values*/,
                         gpointer /*data*/) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    return TRUE;  // the hook stays
}

// A list opens on a click however long the application takes over the
// press: the hand lets the button go as a person does, not once the press
// was handled (the list would take that late release for a choice made by
// dragging, and close).
TEST(FrameDriver, AListOpensOnAClickTheApplicationIsSlowToTake) {
    auto& dialog = *new wxDialog(nullptr, wxID_ANY, "lists");
    const wxString entries[] = {"one", "two", "three"};
    auto* list = new wxChoice(&dialog, wxID_ANY, wxPoint(10, 10), wxDefaultSize, 3, entries);
    windowtest::ShowAndSettle(dialog);
    const guint signal = g_signal_lookup("button-press-event", g_type_from_name("GtkWidget"));
    ASSERT_NE(signal, 0U);
    const gulong hook = g_signal_add_emission_hook(signal, 0, HandlePressLate, nullptr, nullptr);
    framedriver::ChooseByHand(*list, 2);
    g_signal_remove_emission_hook(signal, hook);
    EXPECT_EQ(list->GetSelection(), 2);
    windowtest::Dispose(dialog);
}

// A click on a button the frame keeps disabled (print, with no mails)
// fails rather than passing for a click that did nothing.
class FrameDriverClicks : public framedriver::FreshStart {};

TEST_F(FrameDriverClicks, AClickOnADisabledRibbonButtonFails) {
    framedriver::CancelStartChain(*m_session);
    EXPECT_NONFATAL_FAILURE(framedriver::ClickRibbonButton(*m_frame, framedriver::ID_FILE_PRINT),
                            "did not take the click");
}

}  // namespace
