// The frame's file and import commands and the new-document chain as a user
// meets them, each from a fresh start of the application on a virtual
// display, with the package library as built: the dialogs, the file
// choosers and the message boxes are answered by script.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/printsetdialog.h"
#include "dialogs/propertiesdialog.h"
#include "document/fennocdoc.h"
#include "fennocshell/commands/layoutcommands.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "pointerhand.h"
#include "register/packagelib.h"
#include "spooler/printer.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "views/areawindow.h"
#include "views/pagedialogs.h"
#include "win32/folders.h"
#include "win32/unique_fd.h"

namespace {

namespace fs = std::filesystem;
using shell::AppSession;
using windowtest::Click;
using namespace framedriver;

constexpr int kLetterPages = 6;

class FrameCommands : public FreshStart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letters.pdf", kLetterPages));
    }
};

TEST_F(FrameCommands, StartChainMakesALetterDocumentThatIsSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    EXPECT_FALSE(m_session->NewDocumentFlowDue());
    EXPECT_EQ(Document().PagesForTests().GetPageList(PAGELIST_ALL).size(),
              static_cast<std::size_t>(kLetterPages));
    EXPECT_EQ(Document().Pages().GetGroupCount(), 2u);
    EXPECT_TRUE(Document().HasVariableMail());
    EXPECT_TRUE(m_frame->GetRibbonBar()->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION));

    const BoxCatcher boxes;
    const fs::path package = m_dir.path() / "letters.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, package));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(package.string()));

    ChooseFile(package);
    ClickRibbonButton(*m_frame, ID_FILE_OPEN);
    Settle();
    EXPECT_EQ(Document().GetPathName(), win32::FromLinuxPath(package.string()));
    EXPECT_EQ(Document().PagesForTests().GetPageList(PAGELIST_ALL).size(),
              static_cast<std::size_t>(kLetterPages));
    EXPECT_EQ(Document().Pages().GetGroupCount(), 2u);
}

// A new user's print: the printer chosen with the ribbon's printer button
// (the only target printer, the PDF driver's), the saved package printed
// from the ribbon; the print changes nothing to save, so the application
// closes without a question or an error.
TEST_F(FrameCommands, APrinterChosenOnTheRibbonPrintsAndTheApplicationClosesWithoutBoxes) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    const fs::path package = m_dir.path() / "letters.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, package));
    ASSERT_EQ(Document().IsModified(), FALSE);

    ClickOk<dialogs::CPropertiesDialog>();
    ClickRibbonButton(*m_frame, ID_PRINTER_PROPERTIES);
    Settle();
    EXPECT_EQ(CFennocDoc::GetDocument()->Printing().GetAppProfile().printerName,
              PDF_DRIVER_PRINTER_NAME);

    const fs::path pdf =
        fs::path(win32::LocationPath(win32::Location::Documents)) / "letters.vqd.pdf";
    const BoxCatcher boxes;
    ClickOk<dialogs::CPrintSetDialog>();
    ClickRibbonButton(*m_frame, ID_FILE_PRINT);
    Settle();
    EXPECT_EQ(testsupport::ReadPdf(pdf).pages, kLetterPages);
    EXPECT_EQ(Document().IsModified(), FALSE);

    m_frame->Close();
    Settle();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_EQ(m_session->Document(), nullptr);
}

// The copy count typed by hand past its range in the print settings over
// the frame: left with Tab, or with a click on another of the settings, it
// shows the count within 1 to 9999 before OK.
TEST_F(FrameCommands, TheCopyCountShowsItsRangeOnceLeft) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    ASSERT_NO_FATAL_FAILURE(SaveAs(*m_frame, m_dir.path() / "letters.vqd"));
    ClickOk<dialogs::CPropertiesDialog>();
    ClickRibbonButton(*m_frame, ID_PRINTER_PROPERTIES);
    Settle();
    wxString afterTab;
    wxString afterClick;
    WhenOpens<dialogs::CPrintSetDialog>([&](dialogs::CPrintSetDialog& settings) {
        TypeOverByHand(settings, 1059, "12000");
        ASSERT_TRUE(KeysByHand({XK_Tab})) << "the display took no key";
        afterTab = dynamic_cast<wxTextCtrl&>(*settings.FindWindow(1059)).GetValue();
        TypeOverByHand(settings, 1059, "0");
        // The mail selection's switch.
        ClickOnByHand(*settings.FindWindow(1129));
        afterClick = dynamic_cast<wxTextCtrl&>(*settings.FindWindow(1059)).GetValue();
        windowtest::SaveScreenshot(settings, "print-copies-left");
        ClickEnabled(settings, wxID_CANCEL);
    });
    ClickRibbonButton(*m_frame, ID_FILE_PRINT);
    Settle();
    EXPECT_EQ(afterTab, "9999");
    EXPECT_EQ(afterClick, "1");
}

// Command 361 on a split run: the keyword-position choice, the question
// before the mails are merged, and the keyword window over the frame;
// closed without a split, the choice comes back and Cancel ends there.
TEST_F(FrameCommands, RestartingTheKeywordSplitMergesTheMailsAndOpensTheKeywordWindow) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    ASSERT_EQ(Document().Pages().GetGroupCount(), 2u);
    windowtest::BoxSeen merge;
    bool windowShown = false;
    bool choiceAgain = false;
    WhenOpens<dialogs::CSelPageSpecifyDialog>([&](dialogs::CSelPageSpecifyDialog& keyword) {
        CloseBox(merge, wxID_OK);
        WhenOpens<views::CSpecifyKeywordFrame>([&](views::CSpecifyKeywordFrame& window) {
            windowShown = true;
            EXPECT_EQ(window.m_nCallerKind, 1);
            EXPECT_EQ(Document().Pages().GetGroupCount(), 0u);
            WhenOpens<dialogs::CSelPageSpecifyDialog>([&](dialogs::CSelPageSpecifyDialog& again) {
                choiceAgain = true;
                Click(again, wxID_CANCEL);
            });
            window.Close();
        });
        ClickCard(keyword, 1);
        Click(keyword, wxID_OK);
    });
    ClickRibbonButton(*m_frame, commands::ID_RESTART_KEYWORD_SPLIT);
    EXPECT_TRUE(windowtest::PumpUntil([&] { return choiceAgain; }, std::chrono::seconds(20)));
    Settle();
    EXPECT_TRUE(windowShown);
    EXPECT_FALSE(merge.text.empty());
    EXPECT_EQ(merge.text, langres::WxString(commands::ASK_MERGE_MAILS));
    EXPECT_EQ(Document().MailRun().State().m_nKeywordPosition, KEYWORDPOSITION_LAST_PAGE);
    EXPECT_EQ(Document().MailRun().State().m_bMailsSplit, FALSE);
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_FALSE(m_frame->GetRibbonBar()->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION));
}

// Head and tail pages through their own dialogs, opened from the ribbon's
// buttons with the part chosen by hand: each part comes into every mail and
// goes again, and while the mails have one they are not split again.
TEST_F(FrameCommands, HeadAndTailPagesComeAndGoThroughTheirDialogs) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    const fs::path extra = m_dir.path() / "extra.pdf";
    ASSERT_TRUE(testsupport::WriteNumberedPdf(extra, 1));
    ASSERT_EQ(Document().Pages().GetGroupCount(), 2u);
    const std::size_t entries = Document().Pages().GetGroup(0).size();
    EXPECT_TRUE(RibbonButtonEnabled(*m_frame, commands::ID_SPLIT_BY_PAGE_COUNT));
    const auto mailSizes = [this] {
        std::vector<std::size_t> sizes;
        for (std::size_t g = 0; g < Document().Pages().GetGroupCount(); ++g) {
            sizes.push_back(Document().Pages().GetGroup(static_cast<int>(g)).size());
        }
        return sizes;
    };
    const struct {
        const char* name;
        int command;
        int radio;  // the part's choice in the dialog
        bool head;
        bool tail;
        std::size_t entries;
    } steps[] = {
        {"tail added", commands::ID_ADD_VARIABLE_PAGES, 9002, false, true, entries + 1},
        {"head added", commands::ID_ADD_VARIABLE_PAGES, 9001, true, true, entries + 2},
        {"tail deleted", commands::ID_DELETE_VARIABLE_PAGES, 9005, true, false, entries + 1},
        {"head deleted", commands::ID_DELETE_VARIABLE_PAGES, 9004, false, false, entries},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const bool adding = step.command == commands::ID_ADD_VARIABLE_PAGES;
        bool opened = false;
        WhenOpens<views::CVmPageDialog>([&](views::CVmPageDialog& dialog) {
            opened = true;
            EXPECT_EQ(dynamic_cast<views::CVmAddToDialog*>(&dialog) != nullptr, adding);
            wxWindow* part = dialog.FindWindow(step.radio);
            ASSERT_NE(part, nullptr);
            ClickOnByHand(*part);
            if (adding) ChooseFile(extra);
            ClickEnabled(dialog, wxID_OK);
        });
        ClickRibbonButton(*m_frame, step.command);
        Settle();
        EXPECT_TRUE(opened);
        EXPECT_EQ(Document().MailRun().State().m_bHeadExtra, step.head ? TRUE : FALSE);
        EXPECT_EQ(Document().MailRun().State().m_bTailExtra, step.tail ? TRUE : FALSE);
        EXPECT_EQ(mailSizes(), std::vector<std::size_t>(2, step.entries));
        EXPECT_EQ(RibbonButtonEnabled(*m_frame, commands::ID_SPLIT_BY_PAGE_COUNT),
                  !step.head && !step.tail);
    }
}

TEST_F(FrameCommands, CancellingTheStartChainLeavesTheEmptyStart) {
    CancelStartChain(*m_session);
    CFennocRibbonBar* ribbon = m_frame->GetRibbonBar();
    EXPECT_TRUE(ribbon->IsCategoryVisible(shell::CATEGORY_START));
    for (std::size_t category = shell::CATEGORY_VARIABLE_MAIL;
         category <= shell::CATEGORY_MAIL_NAVIGATION; ++category) {
        EXPECT_FALSE(ribbon->IsCategoryVisible(category)) << category;
    }
    EXPECT_TRUE(Document().PagesForTests().GetPageList(PAGELIST_ALL).empty());
    EXPECT_FALSE(Document().HasVariableMail());
}

// The open command on a package that another holder keeps locked: the
// package file dialog refuses it with the in-use error, the chooser asks
// again and the user gives up; nothing is opened.
class HeldPackageOpen : public FrameCommands {
protected:
    void SetUp() override {
        FrameCommands::SetUp();
        CancelStartChain(*m_session);
        std::ofstream(m_held) << "package";
        ASSERT_TRUE(m_holder);
        ASSERT_EQ(::flock(m_holder.get(), LOCK_EX), 0);
    }
    void OpenHeldAndGiveUp() {
        windowtest::BoxSeen seen;
        ChooseFile(m_held, [&seen] {
            WhenOpens<wxGenericMessageDialog>([&seen](wxGenericMessageDialog& box) {
                seen = {box.GetTitle(), box.GetMessage(), box.GetMessageDialogStyle(),
                        box.GetParent()};
                WhenOpens<wxFileDialog>([](wxFileDialog& again) { again.EndModal(wxID_CANCEL); });
                box.EndModal(wxID_OK);
            });
        });
        ClickRibbonButton(*m_frame, ID_FILE_OPEN);
        Settle();
        EXPECT_NE(seen.text.Find(langres::WxString(ERR_FILE_IN_USE)), wxNOT_FOUND) << seen.text;
        EXPECT_TRUE(Document().GetPathName().empty());
    }

    const fs::path m_held = m_dir.path() / "held.vqd";
    const win32::UniqueFd m_holder{
        ::open(m_held.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR)};
};

TEST_F(HeldPackageOpen, IsRefusedWithTheError) {
    OpenHeldAndGiveUp();
}

// The package the open command chose last (since saved under another name)
// is no package of this document: held elsewhere, it is refused too.
TEST_F(HeldPackageOpen, IsRefusedAlsoWhenTheOpenCommandChoseItLast) {
    CFennocDoc::GetDocument()->RememberPackagePath(win32::FromLinuxPath(m_held.string()));
    OpenHeldAndGiveUp();
}

TEST_F(FrameCommands, AVariableMailImportReplacesThePagesAfterTheQuestion) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "memo.pdf", 4));
    windowtest::BoxSeen question;
    windowtest::BoxSeen replaced;
    CloseBox(question, wxID_OK);
    ChooseFile(m_dir.path() / "memo.pdf", [&replaced] { CloseBox(replaced, wxID_OK); });
    ClickRibbonButton(*m_frame, ID_IMPORT_VARIABLE_MAIL);
    Settle();
    EXPECT_EQ(question.text, langres::WxString(commands::ASK_REPLACE_VARIABLE_MAIL));
    EXPECT_EQ(replaced.text, langres::WxString(commands::MSG_VARIABLE_MAIL_REPLACED));
    EXPECT_EQ(Document().PagesForTests().GetPageList(PAGELIST_ALL).size(), 4u);
    EXPECT_TRUE(Document().HasVariableMail());
    // The split mails went with the old pages.
    EXPECT_FALSE(m_frame->GetRibbonBar()->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION));
    EXPECT_FALSE(m_frame->IsPaneShown(m_frame->GetNavigationPane()));
    const fs::path shot = windowtest::SaveScreenshot(*m_frame, "frame_after_import");
    if (!shot.empty()) std::cout << "screenshot: " << shot << '\n';
}

// A list that reads as CSV but that the package does not take as an address
// list (it has no ".csv" name), chosen in the start's chain: the chain asks
// for the kind of address again, with no list in the frame and no address
// pane showing one.
TEST_F(FrameCommands, AnAddressListThePackageRefusesShowsNoAddressPane) {
    const fs::path list = m_dir.path() / "names.txt";
    std::ofstream(list) << "name,zip\r\nA,1\r\nB,2\r\n";
    const BoxCatcher boxes;
    bool askedAgain = false;
    const auto refused = [this, &askedAgain](dialogs::CSelMailFormType& again) {
        askedAgain = true;
        EXPECT_FALSE(Document().Addresses().IsFromCsv());
        EXPECT_EQ(Document().Addresses().GetList().GetRowCount(), 0u);
        EXPECT_FALSE(m_frame->IsPaneShown(m_frame->GetAddressPane()));
        Click(again, wxID_CANCEL);
    };
    const fs::path letter = m_dir.path() / "letters.pdf";
    WhenOpens<dialogs::CSelMailTypeDialog>([&](dialogs::CSelMailTypeDialog& mailType) {
        ClickOk<dialogs::CConfirmEncDialog>([&](dialogs::CConfirmEncDialog&) {
            ChooseFile(letter, [&] {
                ClickOk<dialogs::CSelMailFormType>([&](dialogs::CSelMailFormType& form) {
                    ClickCard(form, 0);
                    ChooseFile(list, [&] { WhenOpens<dialogs::CSelMailFormType>(refused); });
                });
            });
        });
        ClickCard(mailType, 0);
        Click(mailType, wxID_OK);
    });
    m_session->RunDueNewDocumentFlow();
    Settle();
    EXPECT_FALSE(Document().Addresses().IsFromCsv());
    EXPECT_TRUE(askedAgain) << "the chain did not ask for the kind of address again";
    EXPECT_FALSE(boxes.texts.empty()) << "the refusal showed no message";
    EXPECT_FALSE(m_frame->IsPaneShown(m_frame->GetAddressPane()));
}

// An address-list package given on the command line, as the application
// starts with it: the front panel and the address pane show at once.
class AddressListPackageStart : public FrameCommands {
protected:
    fs::path MakePackage() {
        std::ofstream(m_dir.path() / "names.csv") << "name,zip\r\nA,1\r\nB,2\r\n";
        EXPECT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letter.pdf", 1));
        MakeAddressListDocument(m_dir.path() / "letter.pdf", m_dir.path() / "names.csv");
        EXPECT_EQ(Document().State().m_nDocPattern, DOCPATTERNTYPE_ADDRESS_LIST);
        fs::path package = m_dir.path() / "addresses.vqd";
        SaveAs(*m_frame, package);
        Close();
        return package;
    }
    void StartWith(const fs::path& package) {
        m_session = std::make_unique<AppSession>();
        ASSERT_EQ(m_session->Start({"Fennoc", package.string()}).outcome,
                  shell::StartResult::Outcome::Started);
        m_frame = m_session->Frame();
        ASSERT_NE(m_frame, nullptr);
        Settle();
    }
};

TEST_F(AddressListPackageStart, ShowsTheFrontPanelAndTheAddressPane) {
    const fs::path package = MakePackage();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(StartWith(package));
    EXPECT_FALSE(m_session->NewDocumentFlowDue());
    // The start's in-use test passed: the open did not test the file again.
    EXPECT_EQ(CFennocDoc::GetDocument()->GetRememberedPackagePath(),
              win32::FromLinuxPath(package.string()));
    EXPECT_EQ(CFennocDoc::GetDocument()->Addresses().GetList().GetRowCount(), 2u);
    EXPECT_TRUE(m_frame->IsPaneShown(m_frame->GetAddressPane()));
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_FRONT);
    EXPECT_EQ(m_frame->GetMainView()->GetEditMode(), EDITMODE_FRONT);
    const fs::path shot = windowtest::SaveScreenshot(*m_frame, "start_address_package");
    if (!shot.empty()) std::cout << "screenshot: " << shot << '\n';
    ASSERT_NO_FATAL_FAILURE(Close());
}

}  // namespace
