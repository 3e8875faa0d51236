/*
 * Checks the setup's dialogs: the language and maintenance dialogs as built, and the progress
 * dialog running install sequences given as lambdas. Tests that need the display open a connection
 * to it and find this process's windows. They compare what is drawn with kept reference pictures,
 * and answer message boxes with a key press from a second thread, because the box blocks the
 * thread that shows it.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/gauge.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "gui/language_pictures.h"
#include "gui/list_dialog.h"
#include "gui/maintenance_dlg.h"
#include "gui/setup_dlg.h"
#include "x11walk.h"

namespace {

using namespace std::chrono_literals;

TEST(LanguageDialog, OffersFourPicturesCopiedAtTheirOwnSize) {
    // Row 2 is preselected, so both the combo and Language() report it before any OK.
    setup::gui::CSetupDlg dialog(nullptr, 2);
    auto& combo = dialog.Combo();
    ASSERT_EQ(combo.GetCount(), 4u);
    EXPECT_EQ(combo.GetSelection(), 2);
    EXPECT_EQ(dialog.Language(), 2);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const setup::gui::ImageItem* item = combo.ItemAt(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->normal.GetWidth(), setup::gui::kPictureWidth);
        EXPECT_EQ(item->width, item->normal.GetWidth());
        EXPECT_EQ(item->height, item->normal.GetHeight());
    }
    // One past the last of the four rows has no item.
    EXPECT_EQ(combo.ItemAt(4), nullptr);
}

TEST(ProgressDialog, StaysAliveWhileSteppedAsideUntilTheSequenceFinishes) {
    std::vector<int> stepsSeen;
    setup::gui::CListDialog dialog(nullptr, 0, [](setup::ProgressSink& sink) {
        for (int step = 0; step < 4; ++step) sink.Step(step);
        sink.StepAside();
        sink.Step(3);  // still handled: the dialog's loop goes on while it is hidden
        sink.Finish(true, false);
    });
    // No pause after StepAside, so the sequence goes on at once.
    dialog.SetStepAsidePause(0);
    EXPECT_TRUE(dialog.RunProgress());
    EXPECT_FALSE(dialog.IsShown());
    // Four steps fill the bar to 100; the next test sees 75 after three.
    EXPECT_EQ(dialog.Gauge().GetValue(), 100);
    EXPECT_EQ(dialog.State().Current(), 2);
    EXPECT_TRUE(dialog.State().Disabled(1));
}

// The progress dialog of this process as the display shows it.
std::optional<unsigned long> ShownDialog(x11test::Screen& screen) {
    // Polls for up to ten seconds until this process's main window is found.
    return x11test::PollFor<unsigned long>(10s,
                                           [&] { return screen.MainWindowOf(::getpid(), 50); });
}

// A message box over the dialog, looked at and answered with a key on a
// thread of its own while the dialog's thread shows it, as a user does.
class BoxAnswer {
public:
    // The thread starts as the object is built. m_thread is the last member, so the picture, title
    // and flag it writes are already initialised.
    BoxAnswer(x11test::Screen& screen, unsigned long dialog, unsigned long keysym)
        : m_thread([this, &screen, dialog, keysym] {
              const std::optional<unsigned long> box = x11test::PollFor<unsigned long>(
                  10s, [&] { return screen.OtherWindowOf(::getpid(), dialog); });
              // If no box appears within ten seconds, the thread ends and Answered stays false.
              if (!box) return;
              m_picture = x11test::DrawnPicture(screen, *box);
              m_title = screen.Title(*box);
              m_answered = x11test::AnswerWith(screen, *box, keysym);
          }) {}
    // Joining here keeps the thread from outliving the members it writes and the screen it
    // borrows.
    ~BoxAnswer() { Join(); }
    BoxAnswer(const BoxAnswer&) = delete;
    BoxAnswer& operator=(const BoxAnswer&) = delete;

    // Call this before reading Picture, Title or Answered; a second call does nothing.
    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }
    const x11test::Picture& Picture() const { return m_picture; }
    const std::string& Title() const { return m_title; }
    bool Answered() const { return m_answered; }

private:
    x11test::Picture m_picture;
    std::string m_title;
    bool m_answered = false;
    std::thread m_thread;
};

TEST(ProgressDialog, ShowsItsBarAndGreysTheProductsInstalled) {
    x11test::Screen screen;
    ASSERT_TRUE(screen.IsOpen());
    // Starts non-empty, so a dialog that is never found fails the comparison below.
    std::string difference = "not looked at";
    setup::gui::CListDialog dialog(nullptr, 1, [&](setup::ProgressSink& sink) {
        for (int step = 0; step < 3; ++step) sink.Step(step);
        // Step 2: the runtime greyed, the driver red, the bar at three quarters.
        if (const std::optional<unsigned long> shown = ShownDialog(screen)) {
            const x11test::Picture picture = x11test::DrawnPicture(screen, *shown);
            x11test::KeepPicture(picture, "setup_progress_step2");
            difference = x11test::CompareWithGolden(picture, "setup_progress_step2");
        }
        sink.Finish(true, false);
    });
    EXPECT_TRUE(dialog.RunProgress());
    EXPECT_EQ(difference, "");
    EXPECT_EQ(dialog.Gauge().GetValue(), 75);
    EXPECT_GT(dialog.Gauge().GetSize().GetHeight(), 0);
}

TEST(ProgressDialog, TheRestartQuestionAnswersNoToEnter) {
    x11test::Screen screen;
    ASSERT_TRUE(screen.IsOpen());
    std::optional<bool> restart;
    bool answered = false;
    setup::gui::CListDialog dialog(nullptr, 1, [&](setup::ProgressSink& sink) {
        sink.Step(0);
        if (const std::optional<unsigned long> shown = ShownDialog(screen)) {
            // The answering thread is started before AskRestart blocks this thread on the box.
            // Enter gives No, so restart must hold false and not stay empty.
            BoxAnswer answer(screen, *shown, XK_Return);
            restart = sink.AskRestart(u"TolvaneSetup", u"Restart now?");
            answer.Join();
            answered = answer.Answered();
        }
        sink.Finish(true, false);
    });
    EXPECT_TRUE(dialog.RunProgress());
    EXPECT_TRUE(answered);
    EXPECT_EQ(restart, false);
}

// The one failure message of the setup, string 2177, when the runtime step
// stops the installation, in each language with strings.
TEST(ProgressDialog, ShowsTheErrorMessageWhenTheRuntimeStepStops) {
    x11test::Screen screen;
    ASSERT_TRUE(screen.IsOpen());
    std::string difference = "no message box";
    std::string title;
    setup::gui::CListDialog dialog(nullptr, 1, [&](setup::ProgressSink& sink) {
        sink.Step(0);
        if (const std::optional<unsigned long> shown = ShownDialog(screen)) {
            BoxAnswer answer(screen, *shown, XK_Return);
            // This call raises the error box that the other thread captures and closes with Enter.
            sink.Finish(false, true);
            answer.Join();
            if (answer.Answered()) {
                x11test::KeepPicture(answer.Picture(), "setup_error_2177");
                difference = x11test::CompareWithGolden(answer.Picture(), "setup_error_2177");
                title = answer.Title();
            }
        } else {
            // Without a dialog the sequence still finishes, so RunProgress returns and the test
            // fails on its comparisons.
            sink.Finish(false, true);
        }
    });
    EXPECT_TRUE(dialog.RunProgress());
    EXPECT_EQ(difference, "");
    EXPECT_EQ(title, "TolvaneSetup");
}

TEST(MaintenanceDialog, OffersRepairFirstInTheInstalledLanguage) {
    // Row 1 gives the plain title, and Repair is selected before any answer.
    setup::gui::CMaintenanceDlg english(nullptr, 1);
    EXPECT_EQ(english.GetTitle(), "TolvaneSetup");
    EXPECT_EQ(english.Choice(), setup::MaintenanceChoice::Repair);
    setup::gui::CMaintenanceDlg japanese(nullptr, 0);
    EXPECT_EQ(japanese.GetTitle(), wxString::FromUTF8("Orvexトルベイン セットアップ"));
}

}  // namespace
