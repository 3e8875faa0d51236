// The frame's package and printer commands as a user meets them, each from a
// fresh start of the application on a virtual display, with the package
// library as built.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "dialogs/traysettingdialog.h"
#include "document/fennocdoc.h"
#include "fennocshell/frameprofile.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "testsupport/pdf_facts.h"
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
        ASSERT_EQ(Document().GetGroupCount(), 2u);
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
    RibbonCommand(*m_frame, ID_TRAY_SETTINGS);
    Settle();
    windowtest::BoxSeen question;
    CloseBox(question, wxID_NO);
    m_frame->Close();
    Settle();
    EXPECT_EQ(question.text, langres::WxString(IDS_SAVE_CHANGES));
    EXPECT_EQ(m_session->Document(), nullptr);
}

// A file the package library cannot open: the document reports it and the
// frame goes back to the empty start, with only the start category, no
// pane, no content and the status bar's labels alone.
TEST_F(OpenedPackage, AFailedOpenLeavesTheEmptyStart) {
    const fs::path broken = m_dir.path() / "broken.vqd";
    std::ofstream(broken) << "no package";
    const BoxCatcher boxes;
    ChooseFile(broken);
    RibbonCommand(*m_frame, ID_FILE_OPEN);
    Settle();
    EXPECT_FALSE(boxes.texts.empty()) << "no error shown";
    EXPECT_TRUE(Document().GetPathName().empty());
    const shell::FrameContent& content = m_frame->m_content;
    EXPECT_TRUE(content.noVariableMail && content.noEnclosure && content.noEnvelope &&
                content.noAddressList && content.noFormImage);
    EXPECT_EQ(content.editMode, 0);
    CFennocRibbonBar* ribbon = m_frame->GetRibbonBar();
    EXPECT_TRUE(ribbon->IsCategoryVisible(shell::CATEGORY_START));
    for (std::size_t category = shell::CATEGORY_VARIABLE_MAIL;
         category <= shell::CATEGORY_MAIL_NAVIGATION; ++category) {
        EXPECT_FALSE(ribbon->IsCategoryVisible(category)) << category;
    }
    EXPECT_FALSE(m_frame->IsPaneShown(m_frame->GetNavigationPane()));
    EXPECT_FALSE(m_frame->IsPaneShown(m_frame->GetAddressPane()));
    const shell::StatusTexts labels = shell::MakeStatusTexts(
        PAPERSIZE{}, PAPERSIZE{}, 0, [](unsigned int id) { return langres::String(id); });
    EXPECT_EQ(m_frame->GetStatusPaneText(shell::ID_STATUS_ENVELOPE),
              langres::ToWx(labels.envelope));
    EXPECT_EQ(m_frame->GetStatusPaneText(shell::ID_STATUS_ENCLOSURE),
              langres::ToWx(labels.enclosure));
    EXPECT_EQ(m_frame->GetStatusPaneText(shell::ID_STATUS_DUPLEX), langres::ToWx(labels.duplex));
}

}  // namespace
