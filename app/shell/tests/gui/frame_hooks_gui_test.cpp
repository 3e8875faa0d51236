// What the main view asks of the frame, the mail navigation's ribbon and
// the busy cursor of long jobs, as a user meets them, each from a fresh
// start of the application on a virtual display.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/appsession.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/propertiesdialog.h"
#include "document/drawtext.h"
#include "document/fennocdoc.h"
#include "fennocshell/commands/layoutcommands.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "piececore/units.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/tempdir.h"
#include "views/mainview.h"

namespace {

namespace fs = std::filesystem;
using namespace framedriver;

constexpr int ID_POSITION_X = 32900;
constexpr int ID_WIDTH = 32894;
constexpr int IDC_UNIT_INCH = 1005;

class FrameHooks : public FreshStart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FreshStart::SetUp());
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letters.pdf", 6));
    }
    void MakeAddressListDocument() {
        ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "letter.pdf", 1));
        std::ofstream(m_dir.path() / "addresses.csv") << "name,town\nAnna,Bern\nBen,Chur\n";
        FreshStart::MakeAddressListDocument(m_dir.path() / "letter.pdf",
                                            m_dir.path() / "addresses.csv");
    }
    CFennocRibbonBar& Ribbon() { return *m_frame->GetRibbonBar(); }
    // The text the ribbon's numeric edit of the id shows.
    std::u16string EditText(int id) {
        auto* edit = dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(Ribbon().ActiveNumEdit(id));
        return edit != nullptr ? edit->Text() : u"(none)";
    }
    // Whether the window of the element id shows on the screen.
    bool ShownOnScreen(int id) {
        wxWindow* element = shell::FindElement(m_frame, id);
        return element != nullptr && element->IsShownOnScreen();
    }
};

// An address block drawn with the tool is selected: the context tab shows
// with its place and size; the back panel's editing lets it go and the tab
// goes, its panels with it, back to the address-list page.
TEST_F(FrameHooks, ASelectedAddressBlockShowsTheContextTab) {
    ASSERT_NO_FATAL_FAILURE(MakeAddressListDocument());
    ASSERT_EQ(Ribbon().GetActivePage(), static_cast<int>(shell::CATEGORY_ADDRESS_LIST));
    ClickRibbonButton(*m_frame, ID_TOOL_ADDRESS_BLOCK);
    views::CFennocView& view = *m_frame->GetMainView();
    DragOnPage(view, {MMTOPIXEL96(25.4, true), MMTOPIXEL96(20, true)},
               {MMTOPIXEL96(76.2, true), MMTOPIXEL96(40, true)});
    ASSERT_EQ(view.Core().GetMarkSelection().size(), 1u);
    EXPECT_TRUE(Ribbon().IsCategoryVisible(shell::CATEGORY_CONTEXT));
    EXPECT_EQ(Ribbon().GetActivePage(), static_cast<int>(shell::CATEGORY_CONTEXT));
    EXPECT_EQ(EditText(ID_POSITION_X), u"25.4 mm");
    EXPECT_EQ(EditText(ID_WIDTH), u"50.8 mm");
    EXPECT_TRUE(ShownOnScreen(ID_POSITION_X));

    ClickRibbonButton(*m_frame, commands::ID_EDIT_BACK);
    Settle();
    EXPECT_TRUE(view.Core().GetMarkSelection().empty());
    EXPECT_FALSE(Ribbon().IsCategoryVisible(shell::CATEGORY_CONTEXT));
    EXPECT_EQ(Ribbon().GetActivePage(), static_cast<int>(shell::CATEGORY_ADDRESS_LIST));
    EXPECT_FALSE(ShownOnScreen(ID_POSITION_X));
}

// The address block drawn with the tool by a hand's drag, the event loop
// running between its steps: the block takes the dragged size and shows the
// selected row's text; made too low for its text and then high again with
// the height edit, it shows the text again, and so does the package.
TEST_F(FrameHooks, ADraggedAddressBlockHasTheDraggedSizeAndShowsItsAddress) {
    ASSERT_NO_FATAL_FAILURE(MakeAddressListDocument());
    ClickRibbonButton(*m_frame, ID_TOOL_ADDRESS_BLOCK);
    views::CFennocView& view = *m_frame->GetMainView();
    const auto mm = [](double length) { return MMTOPIXEL96(length, true); };
    DragOnPage(view, {mm(20), mm(20)}, {mm(150), mm(50)});
    ASSERT_EQ(Document().MarkSet().GetMarks().size(), 1u);
    auto* block = dynamic_cast<CDrawTextBlock*>(Document().MarkSet().GetMarks().front().get());
    ASSERT_NE(block, nullptr);
    const auto expectShown = [&](double height) {
        const DBLRECT bound = block->GetBoundRect();
        EXPECT_NEAR(bound.width, mm(130), 1.5);
        EXPECT_NEAR(bound.height, mm(height), 1.5);
        EXPECT_EQ(block->GetText(), u"Anna");
        EXPECT_EQ(block->GetFontBlock().color.alpha, 255);
        // The text's pixels inside the block, its selection frame left out.
        const POINT_2D low = view.Core().PageToClientPoint({bound.x, bound.y});
        const POINT_2D high =
            view.Core().PageToClientPoint({bound.x + bound.width, bound.y + bound.height});
        const wxRect inside(wxPoint(static_cast<int>(low.x) + 6, static_cast<int>(low.y) + 6),
                            wxPoint(static_cast<int>(high.x) - 6, static_cast<int>(high.y) - 6));
        EXPECT_GT(DarkPixels(windowtest::ShownPixels(view), inside), 50);
    };
    {
        SCOPED_TRACE("drawn");
        expectShown(30);
    }
    auto* height = Ribbon().ActiveNumEdit(commands::ID_CONTEXT_HEIGHT);
    ASSERT_NE(height, nullptr);
    TypeInto(*height, "3");
    Settle();
    EXPECT_NEAR(block->GetBoundRect().height, mm(3), 1.5);
    EXPECT_EQ(block->GetFontBlock().color.alpha, 0) << "a 16-point text does not fit 3 mm";
    TypeInto(*height, "25");
    Settle();
    {
        SCOPED_TRACE("made high again");
        expectShown(25);
    }
    ASSERT_NO_FATAL_FAILURE(SaveAsAndOpen(*m_frame, m_dir.path() / "block.vqd"));
    ASSERT_EQ(Document().MarkSet().GetMarks().size(), 1u);
    const auto* opened =
        dynamic_cast<const CDrawTextBlock*>(Document().MarkSet().GetMarks().front().get());
    ASSERT_NE(opened, nullptr);
    EXPECT_NEAR(opened->GetBoundRect().height, mm(25), 1.5);
    EXPECT_EQ(opened->GetFontBlock().color.alpha, 255);
}

// Inches chosen in the printer properties: the selected block's place and
// size show in inches at once, from the block itself and not from the
// rounded millimetres.
TEST_F(FrameHooks, AUnitChangeShowsTheSelectionInTheNewUnit) {
    ASSERT_NO_FATAL_FAILURE(MakeAddressListDocument());
    ClickRibbonButton(*m_frame, ID_TOOL_ADDRESS_BLOCK);
    views::CFennocView& view = *m_frame->GetMainView();
    // 84 pixels: 22.225 mm shown as "22.2 mm", which reads back as 0.874 inch.
    DragOnPage(view, {84, 76}, {84 + 192, 152});
    ASSERT_EQ(EditText(ID_POSITION_X), u"22.2 mm");

    ClickOk<dialogs::CPropertiesDialog>([](dialogs::CPropertiesDialog& dialog) {
        windowtest::SelectRadio(dialog, langres::WindowId(IDC_UNIT_INCH));
    });
    ClickRibbonButton(*m_frame, ID_PRINTER_PROPERTIES);
    Settle();
    ASSERT_EQ(m_frame->GetUnit(), "inch");
    EXPECT_EQ(EditText(ID_POSITION_X), u"0.88 inch");
    EXPECT_EQ(EditText(ID_WIDTH), u"2.00 inch");
}

// The guidance button of the front panel shows the mail-form guidance
// again, as the start's chain showed it.
TEST_F(FrameHooks, TheGuidanceButtonShowsTheGuidance) {
    ASSERT_NO_FATAL_FAILURE(MakeAddressListDocument());
    wxWindow* button =
        m_frame->GetMainView()->FindWindow(langres::WindowId(views::IDC_GUIDANCE_BUTTON));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsShownOnScreen());
    bool shown = false;
    WhenOpens<dialogs::CMailFormGuidanceDlg>([&shown](dialogs::CMailFormGuidanceDlg& dialog) {
        shown = true;
        ClickEnabled(dialog, wxID_OK);
    });
    windowtest::Click(*m_frame->GetMainView(), langres::WindowId(views::IDC_GUIDANCE_BUTTON));
    Settle();
    EXPECT_TRUE(shown);
}

// A package opened through the package file dialog keeps the zoom the
// user chose; the start's chain showed the mails at 50 %.
TEST_F(FrameHooks, APackageOpenedWithThePackageDialogKeepsTheZoom) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    ASSERT_EQ(m_frame->GetStatusPaneText(commands::ID_ZOOM_TEXT), "50%");
    ClickRibbonButton(*m_frame, ID_ZOOM_100);
    ASSERT_EQ(m_frame->GetStatusPaneText(commands::ID_ZOOM_TEXT), "100%");
    const fs::path package = m_dir.path() / "letters.vqd";
    ASSERT_NO_FATAL_FAILURE(SaveAsAndOpen(*m_frame, package));
    ASSERT_EQ(Document().Pages().GetGroupCount(), 2u);
    EXPECT_EQ(m_frame->GetStatusPaneText(commands::ID_ZOOM_TEXT), "100%");
    EXPECT_EQ(m_frame->GetMainView()->GetZoom(), 100);
}

// A replacing import ends the mail navigation: its tab and its panels go,
// and the variable-mail page shows.
TEST_F(FrameHooks, HiddenMailNavigationTakesItsPanelsAlong) {
    ASSERT_NO_FATAL_FAILURE(MakeLetterDocument(m_dir.path() / "letters.pdf"));
    ASSERT_TRUE(ShownOnScreen(commands::ID_MAIL_NUMBER_EDIT));
    ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "memo.pdf", 4));
    const BoxCatcher boxes;
    ChooseFile(m_dir.path() / "memo.pdf");
    ClickRibbonButton(*m_frame, ID_IMPORT_VARIABLE_MAIL);
    Settle();
    ASSERT_FALSE(Ribbon().IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION));
    EXPECT_FALSE(ShownOnScreen(commands::ID_MAIL_NUMBER_EDIT));
    EXPECT_EQ(Ribbon().GetActivePage(), static_cast<int>(shell::CATEGORY_VARIABLE_MAIL));
    EXPECT_TRUE(Ribbon().GetPage(static_cast<int>(shell::CATEGORY_VARIABLE_MAIL))->IsShown());
    windowtest::SaveScreenshot(*m_frame, "hooks_mailnav_hidden");
}

// The open of a file that is no package runs under the busy cursor, which
// still shows with the error and is gone once the command ended.
TEST_F(FrameHooks, TheBusyCursorShowsWhileAPackageOpensAndEndsWithIt) {
    CancelStartChain(*m_session);
    const fs::path broken = m_dir.path() / "broken.vqd";
    std::ofstream(broken) << "no package";
    bool busyWithError = false;
    ChooseFile(broken, [&busyWithError] {
        WhenOpens<wxGenericMessageDialog>([&busyWithError](wxGenericMessageDialog& box) {
            busyWithError = wxIsBusy();
            box.EndModal(wxID_OK);
        });
    });
    ASSERT_FALSE(wxIsBusy());
    ClickRibbonButton(*m_frame, ID_FILE_OPEN);
    Settle();
    EXPECT_TRUE(busyWithError);
    EXPECT_FALSE(wxIsBusy());
}

}  // namespace
