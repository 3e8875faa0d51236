// The frame's package and printer commands as a user meets them, each from a
// fresh start of the application on a virtual display, with the package
// library as built.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/traysettingdialog.h"
#include "document/fennocdoc.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/frameprofile.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "pointerhand.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/slow_pdfs.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;

// A letter document saved as a package and opened again with the open
// command.
class OpenedPackage : public FreshStart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letters.pdf", 6));
        ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
        ASSERT_NO_FATAL_FAILURE(SaveAsAndOpen(*m_frame, m_package));
        ASSERT_EQ(Document().GetPathName(), win32::FromLinuxPath(m_package.string()));
        ASSERT_EQ(Document().Pages().GetGroupCount(), 2u);
    }

    const fs::path m_package = m_dir.path() / "letters.vqd";
};

// Nothing was changed since the open: the application closes without a
// question about changes.
TEST_F(OpenedPackage, ClosesWithoutAskingToSave) {
    EXPECT_EQ(Document().IsModified(), FALSE);
    const BoxCatcher boxes;
    m_frame->Close();
    Settle();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_EQ(m_session->Document(), nullptr);
}

// A change after the open is offered for saving; No closes without it.
TEST_F(OpenedPackage, AsksToSaveAChangeMadeAfterTheOpen) {
    ClickOk<dialogs::CTraySettingDialog>();
    ClickRibbonButton(*m_frame, ID_TRAY_SETTINGS);
    Settle();
    windowtest::BoxSeen question;
    CloseBox(question, wxID_NO);
    m_frame->Close();
    Settle();
    EXPECT_EQ(question.text, langres::WxString(IDS_SAVE_CHANGES));
    EXPECT_EQ(m_session->Document(), nullptr);
}

// The empty start: only the start category, no pane, no content and the
// status bar's labels alone.
void ExpectEmptyStart(CMainFrame& frame, CFennocDoc& document) {
    EXPECT_TRUE(document.GetPathName().empty());
    EXPECT_EQ(document.Pages().GetGroupCount(), 0u);
    EXPECT_FALSE(document.HasVariableMail() || document.HasEnclosures() ||
                 document.HasEnvelopes() || document.Addresses().IsFromCsv());
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_PAGE);
    CFennocRibbonBar* ribbon = frame.GetRibbonBar();
    EXPECT_TRUE(ribbon->IsCategoryVisible(shell::CATEGORY_START));
    for (std::size_t category = shell::CATEGORY_VARIABLE_MAIL;
         category <= shell::CATEGORY_MAIL_NAVIGATION; ++category) {
        EXPECT_FALSE(ribbon->IsCategoryVisible(category)) << category;
    }
    EXPECT_FALSE(frame.IsPaneShown(frame.GetNavigationPane()));
    EXPECT_FALSE(frame.IsPaneShown(frame.GetAddressPane()));
    const shell::StatusTexts labels = shell::MakeStatusTexts(
        PAPERSIZE{}, PAPERSIZE{}, 0, [](unsigned int id) { return langres::String(id); });
    EXPECT_EQ(frame.GetStatusPaneText(shell::ID_STATUS_ENVELOPE), langres::ToWx(labels.envelope));
    EXPECT_EQ(frame.GetStatusPaneText(shell::ID_STATUS_ENCLOSURE), langres::ToWx(labels.enclosure));
    EXPECT_EQ(frame.GetStatusPaneText(shell::ID_STATUS_DUPLEX), langres::ToWx(labels.duplex));
}

// A file the package library cannot open, chosen with the open command or
// from the open button's recent files: the document reports it and the
// frame goes back to the empty start; the recent file leaves the list, and
// the package open before can be opened again.
class FailedOpen : public OpenedPackage, public testing::WithParamInterface<bool> {};

TEST_P(FailedOpen, LeavesTheEmptyStart) {
    const fs::path broken = m_dir.path() / "broken.vqd";
    std::ofstream(broken) << "no package";
    const std::u16string brokenPath = win32::FromLinuxPath(broken.string());
    const BoxCatcher boxes;
    if (GetParam()) {
        m_frame->AddRecentFile(brokenPath);
        // The first entry of the open button's drop-down.
        ChooseFromRibbonButtonMenu(*m_frame, ID_FILE_OPEN,
                                   langres::WindowId(shell::ID_FILE_MRU_FIRST));
    } else {
        ChooseFile(broken);
        ClickRibbonButton(*m_frame, ID_FILE_OPEN);
    }
    Settle();
    EXPECT_FALSE(boxes.texts.empty()) << "no error shown";
    ExpectEmptyStart(*m_frame, Document());
    const std::vector<std::u16string>& files = m_frame->RecentFileList().Entries();
    EXPECT_EQ(std::find(files.begin(), files.end(), brokenPath), files.end());
    // The package opened before is free again: it opens as the first time.
    const BoxCatcher reopening;
    ChooseFile(m_package);
    ClickRibbonButton(*m_frame, ID_FILE_OPEN);
    Settle();
    EXPECT_EQ(reopening.texts, std::vector<std::string>{});
    EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(m_package.string()));
    EXPECT_EQ(Document().Pages().GetGroupCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(OpenCommandAndRecentFile, FailedOpen, testing::Bool());

// New on an opened package changed since asks to save it first; Cancel
// leaves the document, its mails and the window exactly as they were.
TEST_F(OpenedPackage, NewThenCancelAtTheSaveQuestionLeavesTheDocumentAsItWas) {
    ClickOk<dialogs::CTraySettingDialog>();
    ClickRibbonButton(*m_frame, ID_TRAY_SETTINGS);
    Settle();
    ASSERT_EQ(Document().IsModified(), TRUE);
    CFennocRibbonBar* ribbon = m_frame->GetRibbonBar();
    const bool mailNavigation = ribbon->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION);
    const bool pane = m_frame->IsPaneShown(m_frame->GetNavigationPane());
    windowtest::BoxSeen question;
    CloseBox(question, wxID_CANCEL);
    ClickRibbonButton(*m_frame, commands::ID_FILE_NEW);
    Settle();
    EXPECT_EQ(question.text, langres::WxString(IDS_SAVE_CHANGES));
    EXPECT_EQ(Document().IsModified(), TRUE);
    EXPECT_EQ(Document().State().m_bSetUp, TRUE);
    EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(m_package.string()));
    EXPECT_EQ(Document().Pages().GetGroupCount(), 2u);
    EXPECT_EQ(Document().MailRun().State().m_nMailCount, 2);
    EXPECT_FALSE(Document().PagesForTests().GetPageList(PAGELIST_ALL).empty());
    EXPECT_EQ(ribbon->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION), mailNavigation);
    EXPECT_EQ(m_frame->IsPaneShown(m_frame->GetNavigationPane()), pane);
}

// New drops the opened package: while its chain asks and after it is
// cancelled, the status bar shows no paper or sides of the package.
TEST_F(OpenedPackage, NewShowsTheStatusLabelsAloneDuringAndAfterItsChain) {
    const wxString labelAlone =
        langres::ToWx(shell::MakeStatusTexts(PAPERSIZE{}, PAPERSIZE{}, 0, [](unsigned int id) {
                          return langres::String(id);
                      }).enclosure);
    ASSERT_NE(m_frame->GetStatusPaneText(shell::ID_STATUS_ENCLOSURE), labelAlone);
    wxString duringChain;
    WhenOpens<dialogs::CSelMailTypeDialog>([&](dialogs::CSelMailTypeDialog& type) {
        duringChain = m_frame->GetStatusPaneText(shell::ID_STATUS_ENCLOSURE);
        ClickEnabled(type, wxID_CANCEL);
    });
    ClickRibbonButton(*m_frame, commands::ID_FILE_NEW);
    Settle();
    EXPECT_EQ(duringChain, labelAlone);
    ExpectEmptyStart(*m_frame, Document());
}

// A package saved under a new name, then dropped for a new document that
// is cancelled at once: right after the save New asks nothing; after a
// change it asks, and No drops it. Either way the saved file opens again,
// from the open button's recent files or with the open command, as the
// first time.
class SavedAsThenDropped : public OpenedPackage, public testing::WithParamInterface<bool> {
protected:
    void DropForANewDocument() {
        WhenOpens<dialogs::CSelMailTypeDialog>(
            [](dialogs::CSelMailTypeDialog& type) { ClickEnabled(type, wxID_CANCEL); });
        ClickRibbonButton(*m_frame, commands::ID_FILE_NEW);
        Settle();
        EXPECT_TRUE(Document().GetPathName().empty());
        EXPECT_EQ(Document().State().m_bSetUp, FALSE);
        EXPECT_EQ(Document().Pages().GetGroupCount(), 0u);
    }
    void OpenAgain(const fs::path& package) {
        if (GetParam()) {
            ChooseFromRibbonButtonMenu(*m_frame, ID_FILE_OPEN,
                                       langres::WindowId(shell::ID_FILE_MRU_FIRST));
        } else {
            ChooseFile(package);
            ClickRibbonButton(*m_frame, ID_FILE_OPEN);
        }
        Settle();
        EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(package.string()));
        EXPECT_EQ(Document().Pages().GetGroupCount(), 2u);
        const std::vector<std::u16string>& files = m_frame->RecentFileList().Entries();
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files.front(), win32::FromLinuxPath(package.string()));
    }
};

TEST_P(SavedAsThenDropped, OpensAgain) {
    const fs::path unchanged = m_dir.path() / "unchanged.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, unchanged));
    {
        const BoxCatcher boxes;
        DropForANewDocument();
        OpenAgain(unchanged);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    }
    const fs::path changed = m_dir.path() / "changed.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, changed));
    ClickOk<dialogs::CTraySettingDialog>();
    ClickRibbonButton(*m_frame, ID_TRAY_SETTINGS);
    Settle();
    windowtest::BoxSeen question;
    CloseBox(question, wxID_NO);
    DropForANewDocument();
    EXPECT_EQ(question.text, langres::WxString(IDS_SAVE_CHANGES));
    const BoxCatcher boxes;
    OpenAgain(changed);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(RecentFileAndOpenCommand, SavedAsThenDropped, testing::Bool());

// The start dialog's "Open an existing package..." with the package chooser
// cancelled by Escape: the start dialog comes again, as before the choice,
// and its Cancel leaves the empty start.
class StartDialog : public FreshStart {};

TEST_F(StartDialog, ComesAgainWhenTheOpenIsCancelled) {
    bool chooserShown = false;
    bool shownAgain = false;
    WhenOpens<dialogs::CSelMailTypeDialog>([&](dialogs::CSelMailTypeDialog& type) {
        WhenOpens<wxFileDialog>([&](wxFileDialog& chooser) {
            chooserShown = true;
            WhenOpens<dialogs::CSelMailTypeDialog>([&](dialogs::CSelMailTypeDialog& again) {
                shownAgain = true;
                ClickEnabled(again, wxID_CANCEL);
            });
            ASSERT_TRUE(WaitUntilShownOnDisplay(chooser)) << "the chooser is not shown";
            ASSERT_TRUE(WaitUntilKeysReach(chooser)) << KeyboardFocusFacts(chooser);
            ASSERT_TRUE(KeysByHand({XK_Escape}));
            EXPECT_FALSE(chooser.IsModal()) << "Escape leaves the chooser open";
        });
        ClickEnabled(type, dialogs::IDC_OPEN_PACKAGE_AND_CLOSE);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
    EXPECT_TRUE(chooserShown);
    EXPECT_TRUE(shownAgain) << "no start dialog after the chooser";
    ExpectEmptyStart(*m_frame, Document());
}

// The open button's recent files: the package opened, then each one saved,
// under a new name or its own, comes first.
TEST_F(OpenedPackage, EveryOpenAndSaveJoinsTheRecentFiles) {
    const std::vector<std::u16string>& files = m_frame->RecentFileList().Entries();
    const std::u16string opened = win32::FromLinuxPath(m_package.string());
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front(), opened);
    const fs::path copy = m_dir.path() / "copy.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, copy));
    const std::u16string copied = win32::FromLinuxPath(copy.string());
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files.at(0), copied);
    EXPECT_EQ(files.at(1), opened);
    while (!files.empty()) m_frame->RecentFileList().Remove(0);
    ClickRibbonButton(*m_frame, commands::ID_FILE_SAVE);
    Settle();
    EXPECT_EQ(files, std::vector<std::u16string>{copied});
}

// The opened package's document made again of a letter page that takes
// seconds to draw, shown with its mail navigation, which draws that page.
class WhileAPageDraws : public OpenedPackage {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenedPackage::SetUp());
        ASSERT_TRUE(testsupport::WriteSlowPdf(m_dir.path() / "slow.pdf", 1, 1500));
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "envelopes.pdf", 1,
                                                  kEnvelopeSheetWidth, kEnvelopeSheetLength));
        const auto before = testsupport::ChildProcessorTimes();
        ASSERT_NO_FATAL_FAILURE(MakeEnvelopePagesDocument(Document(), m_dir.path() / "slow.pdf",
                                                          m_dir.path() / "envelopes.pdf"));
        Document().SetModifiedFlag(FALSE);
        m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_ENVELOPE_PAGES);
        m_frame->ShowMailNavigation();
        // The renderer that draws the page: the one that has drawn for a good
        // part of a second since.
        windowtest::PumpUntil(
            [&] {
                for (const auto& [pid, used] : testsupport::ChildProcessorTimes()) {
                    const auto known = before.find(pid);
                    const auto earlier =
                        known != before.end() ? known->second : std::chrono::milliseconds(0);
                    if (used - earlier >= std::chrono::milliseconds(300)) m_renderer = pid;
                }
                return m_renderer != 0;
            },
            std::chrono::seconds(60));
        ASSERT_NE(m_renderer, 0) << "no renderer drew the page";
    }

    // Whether the renderer that drew the page is still there: true when what
    // the user did waited for the page.
    bool DrawingRendererLives() const {
        return testsupport::ChildProcessorTimes().count(m_renderer) != 0;
    }

    pid_t m_renderer = 0;
};

// The open command while a page of the document is being drawn: the open
// waits for no drawing of it (its renderer is ended), nothing is reported
// about it, the package opens and the window answers a click on a tab.
TEST_F(WhileAPageDraws, OpeningAPackageEndsTheDrawingOfThePageBefore) {
    const BoxCatcher boxes;
    ChooseFile(m_package);
    ClickRibbonButton(*m_frame, commands::ID_FILE_OPEN);
    EXPECT_FALSE(DrawingRendererLives()) << "the open waited for the page being drawn";
    Settle();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(m_package.string()));
    EXPECT_EQ(Document().Pages().GetGroupCount(), 2u);
    CFennocRibbonBar* ribbon = m_frame->GetRibbonBar();
    const std::size_t other = ribbon->GetActivePage() == static_cast<int>(shell::CATEGORY_START)
                                  ? shell::CATEGORY_MAIL_NAVIGATION
                                  : shell::CATEGORY_START;
    ClickRibbonTab(*m_frame, other);
    EXPECT_EQ(ribbon->GetActivePage(), static_cast<int>(other));
    windowtest::SaveScreenshot(*m_frame, "open-while-a-page-draws");
}

// New while a page is being drawn: the chain's first question comes without
// waiting for the page.
TEST_F(WhileAPageDraws, NewEndsTheDrawingOfThePageBefore) {
    bool waited = true;
    WhenOpens<dialogs::CSelMailTypeDialog>([&](dialogs::CSelMailTypeDialog& type) {
        waited = DrawingRendererLives();
        ClickEnabled(type, wxID_CANCEL);
    });
    ClickRibbonButton(*m_frame, commands::ID_FILE_NEW);
    Settle();
    EXPECT_FALSE(waited) << "New waited for the page being drawn";
    ExpectEmptyStart(*m_frame, Document());
}

// Closing the window while a page is being drawn does not wait for it.
TEST_F(WhileAPageDraws, ClosingTheWindowEndsTheDrawingOfThePage) {
    const BoxCatcher boxes;
    m_frame->Close();
    EXPECT_FALSE(DrawingRendererLives()) << "the close waited for the page being drawn";
    Settle();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_EQ(m_session->Document(), nullptr);
}

}  // namespace
