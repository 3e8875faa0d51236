// The frame's file and import commands and the new-document chain as a user
// meets them, each from a fresh start of the application on a virtual
// display, with the package library as built: the dialogs, the file
// choosers and the message boxes are answered by script.
#include <fcntl.h>
#include <sys/file.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/appsession.h"
#include "dialogs/newdocumentdialogs.h"
#include "document/fennocdoc.h"
#include "fennocshell/numberedit.h"
#include "fennocshell/pagenumberdlg.h"
#include "frame/mainframe.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "register/packagelib.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/unique_fd.h"

namespace {

namespace fs = std::filesystem;
using shell::AppSession;
using windowtest::Click;

constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_IMPORT_VARIABLE_MAIL = 359;
constexpr int kLetterPages = 6;

void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// The modal windows running, innermost last (the system's file chooser is
// no top-level window of the toolkit's list).
class ModalWindows final : public wxModalDialogHook {
public:
    ModalWindows() { Register(); }
    ~ModalWindows() override { Unregister(); }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    static std::vector<wxDialog*>& Running() {
        static std::vector<wxDialog*> running;
        return running;
    }

protected:
    int Enter(wxDialog* dialog) override {
        Running().push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { std::erase(Running(), dialog); }
};

// Looks for the next modal window of a kind every few milliseconds, so
// that the loops it waits in run on; deletes itself when done.
class ModalWatch final : public wxTimer {
public:
    using Found = std::function<bool()>;
    explicit ModalWatch(Found found) : m_found(std::move(found)) { StartOnce(kPeriodMs); }

    void Notify() override {
        if (m_found()) {
            delete this;
            return;
        }
        if (std::chrono::steady_clock::now() > m_until) {
            std::string open;
            for (wxDialog* window : ModalWindows::Running()) {
                open += typeid(*window).name();
                if (auto* box = dynamic_cast<wxGenericMessageDialog*>(window)) {
                    open += " \"" + box->GetMessage().utf8_string() + "\" ";
                }
            }
            ADD_FAILURE() << "the expected window did not open; open: " << open;
            delete this;
            return;
        }
        StartOnce(kPeriodMs);
    }

private:
    static constexpr int kPeriodMs = 20;
    Found m_found;
    std::chrono::steady_clock::time_point m_until =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
};

// The script runs in the loop of the next modal window of the kind that
// opens; a test failure when none opens in time.
template <class Dialog>
void WhenOpens(std::function<void(Dialog&)> script) {
    new ModalWatch([script] {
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
    void Notify() override {
        for (wxDialog* window : ModalWindows::Running()) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
            if (box == nullptr || !box->IsModal()) continue;
            texts.push_back(box->GetMessage().utf8_string());
            box->EndModal(wxID_OK);
            return;
        }
    }
    std::vector<std::string> texts;
};

// The ribbon button's click as the frame receives it.
void RibbonCommand(CMainFrame& frame, int id) {
    wxRibbonButtonBarEvent event(wxEVT_RIBBONBUTTONBAR_CLICKED, id);
    frame.ProcessWindowEvent(event);
}

// The next file chooser answers with path; then goes on.
void ChooseFile(const fs::path& path, const std::function<void()>& then = {}) {
    WhenOpens<wxFileDialog>([path, then](wxFileDialog& chooser) {
        if (then) then();
        chooser.SetPath(wxString::FromUTF8(path.string()));
        // The chooser reads its folder before the file is chosen.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (chooser.GetPath().empty() && std::chrono::steady_clock::now() < until) {
            wxYield();
            wxMilliSleep(10);
        }
        chooser.EndModal(wxID_OK);
    });
}

// The next message box closed with button, what it showed kept.
void CloseBox(windowtest::BoxSeen& seen, int button) {
    WhenOpens<wxGenericMessageDialog>([&seen, button](wxGenericMessageDialog& box) {
        seen = {box.GetTitle(), box.GetMessage(), box.GetMessageDialogStyle(), box.GetParent()};
        box.EndModal(button);
    });
}

template <class Dialog>
void ClickOk(std::function<void(Dialog&)> before = {}) {
    WhenOpens<Dialog>([before](Dialog& dialog) {
        if (before) before(dialog);
        Click(dialog, wxID_OK);
    });
}

class FrameCommands : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS); }
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letters.pdf", kLetterPages));
        m_session = std::make_unique<AppSession>();
        ASSERT_EQ(m_session->Start({"Fennoc"}).outcome, shell::StartResult::Outcome::Started);
        Settle();
        m_frame = m_session->Frame();
        ASSERT_TRUE(m_session->NewDocumentFlowDue());
    }
    void TearDown() override {
        if (CFennocDoc* document = m_session->Document()) document->SetModifiedFlag(FALSE);
        m_session.reset();
        Settle();
    }
    CFennocDoc& Document() { return *m_session->Document(); }

    // The start's chain: a variable-mail document of the letters, split
    // into mails of two pages and an envelope page each.
    void MakeLetterDocument() {
        WhenOpens<dialogs::CSelMailTypeDialog>([this](dialogs::CSelMailTypeDialog& mailType) {
            ClickOk<dialogs::CDetailVmDialog>([this](dialogs::CDetailVmDialog&) {
                ChooseFile(m_dir.path() / "letters.pdf", [] {
                    ClickOk<dialogs::CNewDialog>([](dialogs::CNewDialog&) {
                        ClickOk<dialogs::CSelMailSpecifyDialog>(
                            [](dialogs::CSelMailSpecifyDialog& split) {
                                split.ClickCard(1);
                                ClickOk<CPageSpecifyDialog>([](CPageSpecifyDialog& count) {
                                    count.GetEdit()->ChangeValue("2");
                                });
                            });
                    });
                });
            });
            mailType.ClickCard(1);
            Click(mailType, wxID_OK);
        });
        m_session->RunDueNewDocumentFlow();
        Settle();
    }

    ModalWindows m_modal;
    testsupport::TempDir m_dir;
    std::unique_ptr<AppSession> m_session;
    CMainFrame* m_frame = nullptr;
};

TEST_F(FrameCommands, StartChainMakesALetterDocumentThatIsSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument());
    EXPECT_FALSE(m_session->NewDocumentFlowDue());
    EXPECT_EQ(Document().GetPageList(PAGELIST_ALL).size(), static_cast<std::size_t>(kLetterPages));
    EXPECT_EQ(Document().GetGroupCount(), 2u);
    EXPECT_FALSE(m_frame->m_content.noVariableMail);
    EXPECT_TRUE(m_frame->GetRibbonBar()->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION));

    const BoxCatcher boxes;
    const fs::path package = m_dir.path() / "letters.vqd";
    ChooseFile(package);
    RibbonCommand(*m_frame, ID_FILE_SAVE_AS);
    Settle();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    ASSERT_TRUE(fs::is_regular_file(package));
    EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(package.string()));

    ChooseFile(package);
    RibbonCommand(*m_frame, ID_FILE_OPEN);
    Settle();
    EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(package.string()));
    EXPECT_EQ(Document().GetPageList(PAGELIST_ALL).size(), static_cast<std::size_t>(kLetterPages));
    EXPECT_EQ(Document().GetGroupCount(), 2u);
}

TEST_F(FrameCommands, CancellingTheStartChainLeavesTheEmptyStart) {
    WhenOpens<dialogs::CSelMailTypeDialog>(
        [](dialogs::CSelMailTypeDialog& mailType) { Click(mailType, wxID_CANCEL); });
    m_session->RunDueNewDocumentFlow();
    Settle();
    CFennocRibbonBar* ribbon = m_frame->GetRibbonBar();
    EXPECT_TRUE(ribbon->IsCategoryVisible(shell::CATEGORY_START));
    for (std::size_t category = shell::CATEGORY_VARIABLE_MAIL;
         category <= shell::CATEGORY_MAIL_NAVIGATION; ++category) {
        EXPECT_FALSE(ribbon->IsCategoryVisible(category)) << category;
    }
    EXPECT_TRUE(Document().GetPageList(PAGELIST_ALL).empty());
    EXPECT_TRUE(m_frame->m_content.noVariableMail);
}

TEST_F(FrameCommands, OpeningAPackageAnotherHolderKeepsIsRefusedWithTheError) {
    WhenOpens<dialogs::CSelMailTypeDialog>(
        [](dialogs::CSelMailTypeDialog& mailType) { Click(mailType, wxID_CANCEL); });
    m_session->RunDueNewDocumentFlow();
    const fs::path held = m_dir.path() / "held.vqd";
    std::ofstream(held) << "package";
    const win32::UniqueFd holder(::open(held.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);

    windowtest::BoxSeen seen;
    // The refused choice is said why; the chooser then asks again, and the
    // user gives up.
    ChooseFile(held, [&seen] {
        WhenOpens<wxGenericMessageDialog>([&seen](wxGenericMessageDialog& box) {
            seen = {box.GetTitle(), box.GetMessage(), box.GetMessageDialogStyle(), box.GetParent()};
            WhenOpens<wxFileDialog>([](wxFileDialog& again) { again.EndModal(wxID_CANCEL); });
            box.EndModal(wxID_OK);
        });
    });
    RibbonCommand(*m_frame, ID_FILE_OPEN);
    Settle();
    EXPECT_NE(seen.text.Find(langres::WxString(ERR_FILE_IN_USE)), wxNOT_FOUND) << seen.text;
    EXPECT_TRUE(Document().GetPathName().empty());
}

TEST_F(FrameCommands, AVariableMailImportReplacesThePagesAfterTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument());
    ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "memo.pdf", 4));
    windowtest::BoxSeen question;
    windowtest::BoxSeen replaced;
    CloseBox(question, wxID_OK);
    ChooseFile(m_dir.path() / "memo.pdf", [&replaced] { CloseBox(replaced, wxID_OK); });
    RibbonCommand(*m_frame, ID_IMPORT_VARIABLE_MAIL);
    Settle();
    EXPECT_EQ(question.text, langres::WxString(commands::ASK_REPLACE_VARIABLE_MAIL));
    EXPECT_EQ(replaced.text, langres::WxString(commands::MSG_VARIABLE_MAIL_REPLACED));
    EXPECT_EQ(Document().GetPageList(PAGELIST_ALL).size(), 4u);
    EXPECT_FALSE(m_frame->m_content.noVariableMail);
    const fs::path shot = windowtest::SaveScreenshot(*m_frame, "frame_after_import");
    if (!shot.empty()) std::cout << "screenshot: " << shot << '\n';
}

}  // namespace
