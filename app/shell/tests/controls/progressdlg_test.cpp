// The progress dialog over a job that a thread of the test runs as the
// invoker's worker does: it posts its progress and end messages to the
// dialog's window, and they reach the dialog through the toolkit's loop.
// Its look in both languages against golden images.
#include "fennocshell/progressdlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/xrc/xmlres.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "asyncbridge/messagedata.h"
#include "fennocshell/messagewake.h"
#include "guitest/windowtest.h"
#include "win32/window.h"

namespace {

using namespace std::chrono_literals;

// A job on a thread of its own, reporting to the window the task names.
class FakeJob {
public:
    // Joining here lets the job's body finish before m_progress and m_end go away, since the
    // dialog was handed pointers to both.
    ~FakeJob() {
        if (m_thread.joinable()) m_thread.join();
    }

    // Call this once per job: assigning a new std::thread over one that is still joinable ends the
    // program with std::terminate. The body runs on the new thread with this job and the target
    // window.
    void Start(HWND window, std::function<void(FakeJob&, HWND)> body) {
        m_thread = std::thread([this, window, body = std::move(body)] { body(*this, window); });
    }

    // The invoke kind sits in the high word of wParam, and lParam points at m_progress. That one
    // object is reused for every post, so the dialog reads whatever percentage was set last, and
    // the dialog's cancel flag comes back through it.
    void PostProgress(HWND window, double percentage) {
        m_progress.SetPersentage(percentage);
        PostMessageW(window, WM_ZT7_PROGRESS, WPARAM{ZT7_INVOKE_PRINT_PACKAGE} << 16,
                     reinterpret_cast<LPARAM>(&m_progress));
    }

    // success is stored as 1 or 0 next to the data pointer. In the first test, that pointer is
    // what Run hands back through its result argument when the job succeeds.
    void PostEnd(HWND window, bool success, void* data = nullptr) {
        m_end.SetData(data);
        m_end.SetIsSuccess(success ? 1 : 0);
        PostMessageW(window, WM_ZT7_ENDPROCESS, WPARAM{ZT7_INVOKE_PRINT_PACKAGE} << 16,
                     reinterpret_cast<LPARAM>(&m_end));
    }

    // Reports progress until the dialog passes a cancel request on.
    bool ProgressUntilCancelled(HWND window) {
        // Runs at most 500 steps of about 10 ms, so about five seconds, with the percentage going
        // 0 to 99 and then round again. The cancel flag is read after each post and sleep, so a
        // cancel is seen at the earliest one step after it was set.
        for (int step = 0; step < 500; ++step) {
            PostProgress(window, step % 100);
            std::this_thread::sleep_for(10ms);
            if (m_progress.GetIsCancel() != 0) return true;
        }
        return false;
    }

    // Atomic because the job's thread writes it before posting its end message, and the test
    // thread reads it after Run returns.
    std::atomic<bool> cancelSeen{false};

private:
    // The dialog receives the address of this object and of m_end, so both must outlive every
    // message that carries them.
    CZT7ProgressData m_progress;
    CZT7ProgressEndData m_end;
    std::thread m_thread;
};

// What a test does on the UI thread while the dialog runs.
struct TaskScript {
    // Destroying the script destroys the job, which joins its thread.
    FakeJob job;
    // Runs on the UI thread once the dialog is modal. It must in the end make the job post an end
    // message, or Run does not return.
    std::function<void(CProgressDialog&, FakeJob&, HWND)> onOpen;
};

// Only a modal CProgressDialog counts, so this returns null once the dialog has left its modal
// loop. AfterEndMark relies on that to tell whether the dialog still runs.
CProgressDialog* OpenProgressDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<CProgressDialog*>(window); dialog && dialog->IsModal()) {
            return dialog;
        }
    }
    return nullptr;
}

// The worker that Run calls. pParam is the TaskScript that Run was given, and hWnd is the window
// the job must post to. If either ASSERT fails, the function returns before onOpen runs.
void RunScript(WORKER_CONTEXT context) {
    auto* script = static_cast<TaskScript*>(context.pParam);
    CProgressDialog* dialog = OpenProgressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetMessageWindow(), context.hWnd);
    script->onOpen(*dialog, script->job, context.hWnd);
}

// A window of the UI thread that notes, when a message posted after the
// job's end message comes, whether the dialog still runs.
class AfterEndMark final : public win32::WindowHandler {
public:
    // The new window's messages come to OnMessage on this object, which is why copying is deleted
    // below.
    AfterEndMark()
        : m_window(win32::CreateMessageWindow(u"ProgressAfterEnd", u"", nullptr, this)) {}
    ~AfterEndMark() override { DestroyWindow(m_window); }
    AfterEndMark(const AfterEndMark&) = delete;
    AfterEndMark& operator=(const AfterEndMark&) = delete;

    HWND window() const { return m_window; }

    // Both windows belong to the UI thread. The test relies on the WM_APP, posted after the end
    // message, being handled after it.
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_APP) return DefWindowProcW(hwnd, message, wParam, lParam);
        came = true;
        dialogRan = OpenProgressDialog() != nullptr;
        return 0;
    }

    bool came = false;
    bool dialogRan = false;

private:
    HWND m_window;
};

class ProgressDialogTest : public ::testing::Test {
protected:
    shell::MessageWakeScope m_wake;
    // Run's third argument decides whether Cancel shows, as the cancel test checks. It returns
    // whether the job succeeded.
    CProgressRunner m_runner{nullptr};
    const windowtest::ExpectModal m_expected{windowtest::IsKind<CProgressDialog>};
};

TEST_F(ProgressDialogTest, EndsWithTheJobsResultAsSoonAsItsEndMessageComes) {
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success);
        AfterEndMark mark;
        ASSERT_NE(mark.window(), nullptr);
        TaskScript script;
        // A marker whose address must come back unchanged through the end message and Run's
        // result.
        auto* block = static_cast<int*>(std::malloc(sizeof(int)));
        *block = 42;
        script.onOpen = [&](CProgressDialog&, FakeJob& job, HWND window) {
            // Order matters: progress, then end, then the WM_APP mark. The mark's handler tells
            // whether the dialog was still modal after the end message came.
            job.Start(window, [&](FakeJob& self, HWND target) {
                self.PostProgress(target, 50);
                self.PostEnd(target, success, block);
                PostMessageW(mark.window(), WM_APP, 0, 0);
            });
        };
        // Preset to a value that is neither block nor null, so the checks below fail unless Run
        // really wrote the result.
        void* result = &script;
        EXPECT_EQ(m_runner.Run(&RunScript, &script, false, false, &result), success);
        // The dialog ended with the end message, before the next one came
        // (it used to wait a second).
        EXPECT_TRUE(windowtest::PumpUntil([&mark] { return mark.came; }));
        // False means the dialog had left its modal loop before the mark's message was handled, so
        // it ended on the end message itself.
        EXPECT_FALSE(mark.dialogRan);
        if (success) {
            // ASSERT rather than EXPECT, so a wrong pointer is never dereferenced below.
            ASSERT_EQ(result, block);
            EXPECT_EQ(*static_cast<int*>(result), 42);
        } else {
            EXPECT_EQ(result, nullptr);
        }
    }
}

// Half way through its job, in both languages, against its golden image.
TEST_F(ProgressDialogTest, LooksAsItsGoldenImageInBothLanguages) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        // Holds the Japanese setting for this pass only. It ends when the optional is destroyed at
        // the end of the loop body.
        std::optional<windowtest::Japanese> japanese;
        if (std::string(language) == "ja") {
            japanese.emplace();
            ASSERT_TRUE(japanese->IsReady());
        }
        TaskScript script;
        std::string difference;
        std::vector<std::string> faults;
        script.onOpen = [&](CProgressDialog& dialog, FakeJob& job, HWND window) {
            // Looks up window 1070 and requires it to be a gauge.
            auto* bar = dynamic_cast<wxGauge*>(dialog.FindWindow(1070));
            ASSERT_NE(bar, nullptr);
            // Posted from the UI thread before the job thread exists. Pumping until the gauge
            // shows 50 ensures the image is taken half way.
            job.PostProgress(window, 50);
            EXPECT_TRUE(windowtest::PumpUntil([bar] { return bar->GetValue() == 50; }));
            // An empty difference means the window matched its golden image.
            difference =
                windowtest::CompareWindowWithGolden(dialog, std::string("progress-") + language);
            faults = windowtest::LayoutFaults(dialog);
            // The job ends the dialog only after the image and layout checks have run while it was
            // open.
            job.Start(window, [](FakeJob& self, HWND target) { self.PostEnd(target, true); });
        };
        EXPECT_TRUE(m_runner.Run(&RunScript, &script, true, false, nullptr));
        EXPECT_EQ(difference, "");
        EXPECT_EQ(faults, std::vector<std::string>());
    }
}

TEST_F(ProgressDialogTest, EnterDoesNotEndTheDialogWhileTheJobRuns) {
    TaskScript script;
    bool openAfterEnter = false;
    script.onOpen = [&](CProgressDialog& dialog, FakeJob& job, HWND window) {
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(&dialog);
        // Enter goes in as a char hook and as an OK button event. Neither may end the dialog while
        // the job has not reported its end.
        dialog.ProcessWindowEvent(enter);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(&dialog);
        dialog.ProcessWindowEvent(ok);
        // Read here because the dialog is gone once Run returns.
        openAfterEnter = dialog.IsModal();
        // A failed end, so Run returns false.
        job.Start(window, [](FakeJob& self, HWND target) { self.PostEnd(target, false); });
    };
    EXPECT_FALSE(m_runner.Run(&RunScript, &script, true, false, nullptr));
    EXPECT_TRUE(openAfterEnter);
}

// Cancel shown: its button; Cancel hidden: the Esc key. Either reaches the
// job with its next progress message and leaves the dialog to the job's end.
TEST_F(ProgressDialogTest, CancelReachesTheJobWithItsNextProgressMessage) {
    for (const bool showCancel : {true, false}) {
        SCOPED_TRACE(showCancel);
        TaskScript script;
        // Starts at the opposite of the expected value, so the check after Run fails if onOpen
        // never ran.
        bool cancelShown = !showCancel;
        script.onOpen = [&](CProgressDialog& dialog, FakeJob& job, HWND window) {
            // Started before the cancel, so progress messages are flowing when the dialog sets the
            // cancel flag. The job then posts a failed end.
            job.Start(window, [](FakeJob& self, HWND target) {
                self.cancelSeen = self.ProgressUntilCancelled(target);
                self.PostEnd(target, false);
            });
            auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
            ASSERT_NE(cancel, nullptr);
            cancelShown = cancel->IsShown();
            if (showCancel) {
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                click.SetEventObject(cancel);
                cancel->ProcessWindowEvent(click);
            } else {
                wxKeyEvent escape(wxEVT_CHAR_HOOK);
                escape.m_keyCode = WXK_ESCAPE;
                escape.SetEventObject(&dialog);
                dialog.ProcessWindowEvent(escape);
            }
            // A cancel only sets the flag. The dialog closes only when the job's end message
            // comes.
            EXPECT_TRUE(dialog.IsModal());
        };
        EXPECT_FALSE(m_runner.Run(&RunScript, &script, showCancel, false, nullptr));
        EXPECT_EQ(cancelShown, showCancel);
        // True only if the job saw the flag within its 500 steps.
        EXPECT_TRUE(script.job.cancelSeen);
    }
}

TEST_F(ProgressDialogTest, WithoutCancelTheBarTakesTheButtonsPlace) {
    // Index 0 holds the bar width with Cancel shown, index 1 without it.
    int widths[2] = {};
    for (const bool showCancel : {true, false}) {
        TaskScript script;
        script.onOpen = [&](CProgressDialog& dialog, FakeJob& job, HWND window) {
            auto* bar = dynamic_cast<wxGauge*>(dialog.FindWindow(1070));
            ASSERT_NE(bar, nullptr);
            widths[showCancel ? 0 : 1] = bar->GetSize().GetWidth();
            job.Start(window, [](FakeJob& self, HWND target) { self.PostEnd(target, true); });
        };
        EXPECT_TRUE(m_runner.Run(&RunScript, &script, showCancel, true, nullptr));
    }
    // A separate dialog, used only to measure the Cancel button's width.
    auto* probe = new CProgressDialog(nullptr);
    const int cancelWidth = probe->FindWindow(wxID_CANCEL)->GetSize().GetWidth();
    probe->Destroy();
    // The bar without Cancel must be wider by at least the button's width. For example, 200 with
    // Cancel and a 75-pixel button need at least 275.
    EXPECT_GE(widths[1], widths[0] + cancelWidth);
}

}  // namespace
