// What the document dialogs' windows do with the user's actions: refused
// OKs keep the dialog open with the message, the chain's back and open
// results, and the selection following the mouse in the background image
// preview.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "dialogs/envimagedialog.h"
#include "dialogs/newdocumentdialogs.h"
#include "dialogs/traysettingdialog.h"
#include "document/fennocdoc.h"
#include "fakes.h"
#include "guitest/windowtest.h"

namespace {

using namespace dialogs;
using windowtest::Choose;
using windowtest::Click;
using windowtest::kStillOpen;
using windowtest::RunModal;
using Shown = windowtest::ScriptedMessages::Shown;

// Destroys a dialog made on the stack's behalf.
template <class Dialog>
struct Made {
    // Forwards its arguments to a heap-allocated Dialog, and the destructor hands it to
    // windowtest::Dispose instead of deleting it. Copying is deleted so that Dispose runs once for
    // each dialog.
    template <class... Args>
    explicit Made(Args&&... args) : dialog(new Dialog(std::forward<Args>(args)...)) {}
    ~Made() { windowtest::Dispose(*dialog); }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    Dialog* operator->() const { return dialog; }
    Dialog& operator*() const { return *dialog; }
    Dialog* dialog;
};

// Choice index 0 in a tray list is the automatic tray.
constexpr int kTrayAuto = 0;

// The envelope tray 2 is also the tray of enclosure page 3 (sheetTrays[2]), which makes a
// conflict. The first OK is refused with ERR_TRAY_CONFLICT and the dialog stays modal; setting
// 9101 to automatic lets the second OK end it with IDOK. Only the envelope tray changes, and no
// second message appears.
TEST(TrayWindow, AConflictKeepsTheDialogOpenUntilTheEnvelopeTrayIsChanged) {
    fakes::TraySource source;
    source.envelopeTray = 2;
    source.sheetTrays = {1, 1, 2, 1, 1, 1};
    CTraySettingModel model;
    windowtest::ScriptedMessages messages;
    Made<CTraySettingDialog> dialog(model, source, messages);
    ASSERT_TRUE(dialog->Create(nullptr));
    // RunModal runs the script while the dialog is modal and returns the code it ended with.
    const int result = RunModal(*dialog, [&] {
        Click(*dialog, wxID_OK);
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(messages.shown, (std::vector<Shown>{{0, ERR_TRAY_CONFLICT}}));
        Choose(*dialog, 9101, kTrayAuto);
        Click(*dialog, wxID_OK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(model.m_nEnvelopeTray, kTrayAuto);
    // Index 2 is page 3, whose tray 2 from the source is kept.
    EXPECT_EQ(model.m_nSheetTray.at(2), 2);
    EXPECT_EQ(messages.shown.size(), 1U);
}

// With a limit of 2 sheets, 9103 stays enabled while 9104 and 9112 are disabled. With a single
// enclosure tray, 9102 shows and 9103 is hidden, along with labels 9110, 9111 and 9115, which the
// limited dialog still shows.
TEST(TrayWindow, RowsBeyondTheLimitAreDisabledAndOneTrayHidesTheOthers) {
    fakes::TraySource source;
    CTraySettingModel model;
    model.m_nEnclosureSheetLimit = 2;
    windowtest::ScriptedMessages messages;
    Made<CTraySettingDialog> limited(model, source, messages);
    ASSERT_TRUE(limited->Create(nullptr));
    EXPECT_TRUE(limited->FindWindow(9103)->IsEnabled());
    EXPECT_FALSE(limited->FindWindow(9104)->IsEnabled());
    EXPECT_FALSE(limited->FindWindow(9112)->IsEnabled());

    CTraySettingModel single;
    single.m_bSingleEnclosureTray = true;
    Made<CTraySettingDialog> one(single, source, messages);
    ASSERT_TRUE(one->Create(nullptr));
    EXPECT_TRUE(one->FindWindow(9102)->IsShown());
    EXPECT_FALSE(one->FindWindow(9103)->IsShown());
    for (const int label : {9110, 9111, 9115}) EXPECT_FALSE(one->FindWindow(label)->IsShown());
    EXPECT_TRUE(limited->FindWindow(9110)->IsShown());
}

// Two faults stand at once: 5 pages against a limit of 3, and both trays set to 2. The first OK
// reports only the tray conflict. Once the envelope tray is automatic, the second OK reports the
// page count. Choosing two-sided raises the limit to six, so 5 pages fit and the third OK ends
// with IDOK.
TEST(NewDocumentWindow, OkRefusesTooManyPagesAndSharedTraysUntilTheUserMendsThem) {
    CNewDialogModel model;
    model.m_nMaxEnclosurePages = 3;
    model.m_nEnclosurePages = 5;
    model.m_envelopeTray = 2;
    model.m_enclosureTray = 2;
    windowtest::ScriptedMessages messages;
    Made<CNewDialog> dialog(model, false, messages);
    ASSERT_TRUE(dialog->Create(nullptr));
    const int result = RunModal(*dialog, [&] {
        Click(*dialog, wxID_OK);
        Choose(*dialog, 1003, 0);  // the envelope tray automatic
        Click(*dialog, wxID_OK);
        Choose(*dialog, 1102, 1);  // two-sided: six pages a mail
        Click(*dialog, wxID_OK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(messages.shown,
              (std::vector<Shown>{{0, ERR_TRAY_CONFLICT}, {0, ERR_TOO_MANY_ENCLOSURES}}));
    EXPECT_EQ(model.m_envelopeTray, 0);
    EXPECT_EQ(model.m_duplex, 1);
}

// Without the Japanese flag, 1149 is hidden. The envelope paper decides which enclosure sizes are
// offered: with only one size 1009 is disabled, and with two it is enabled and the enclosure paper
// moves to legal.
TEST(NewDocumentWindow, EnvelopePaperChangesTheEnclosureListAndTheFinishFollowsClicks) {
    CNewDialogModel model;
    windowtest::ScriptedMessages messages;
    Made<CNewDialog> dialog(model, false, messages);
    ASSERT_TRUE(dialog->Create(nullptr));
    EXPECT_FALSE(dialog->FindWindow(1149)->IsShown());
    Choose(*dialog, 1006, 1);  // envelope 233 x 391: A4 alone
    EXPECT_FALSE(dialog->FindWindow(1009)->IsEnabled());
    Choose(*dialog, 1006, 2);  // envelope 243 x 296: legal and letter
    EXPECT_TRUE(dialog->FindWindow(1009)->IsEnabled());
    EXPECT_EQ(model.m_enclosurePaper.code, PAPERSIZETYPE_LEGAL);

    // The Japanese flag shows 40022. A click on the picture 1127 chooses finish 2 for both the
    // current and the clicked finish, and also turns on landscape.
    CNewDialogModel japaneseModel;
    Made<CNewDialog> japanese(japaneseModel, true, messages);
    ASSERT_TRUE(japanese->Create(nullptr));
    EXPECT_TRUE(japanese->FindWindow(langres::WindowId(40022))->IsShown());
    windowtest::Mouse(*japanese->FindWindow(1127), wxEVT_LEFT_DOWN, 10, 10);
    EXPECT_EQ(japaneseModel.m_nFinish, 2);
    EXPECT_EQ(japaneseModel.m_nClickedFinish, 2);
    EXPECT_TRUE(japaneseModel.m_bLandscape);
}

// Each card dialog's back button ends it with its own id; a card click
// chooses; the title bar's close cancels.
TEST(ChainWindows, BackButtonsEndWithTheirIdsAndCardsChoose) {
    struct Case {
        CCardChoiceModel model;
        int back;
    };
    Case cases[] = {{MakeMailFormTypeModel(), IDC_MAIL_FORM_BACK},
                    {MakeMailSpecifyModel(), IDC_MAIL_SPECIFY_BACK},
                    {MakePageSpecifyModel(), IDC_PAGE_SPECIFY_BACK}};
    // Clicking card 1 and then card 0 leaves choice, clicked card and framed card all at 0. The
    // back button ends the dialog with its own id, not with IDCANCEL.
    for (Case& c : cases) {
        SCOPED_TRACE(c.back);
        Made<CSelMailFormType> dialog(c.model);
        ASSERT_TRUE(dialog->Create(nullptr));
        const int result = RunModal(*dialog, [&] {
            windowtest::Mouse(*dialog->FindWindow(langres::WindowId(c.model.Layout().cards[1])),
                              wxEVT_LEFT_DOWN, 20, 20);
            windowtest::Mouse(*dialog->FindWindow(langres::WindowId(c.model.Layout().cards[0])),
                              wxEVT_LEFT_DOWN, 20, 20);
            Click(*dialog, c.back);
        });
        EXPECT_EQ(result, c.back);
        EXPECT_EQ(c.model.m_nChoice, 0);
        EXPECT_EQ(c.model.m_nClicked, 0);
        EXPECT_EQ(c.model.FramedCard(), 0);
    }
    CCardChoiceModel model = MakeMailFormTypeModel();
    Made<CSelMailFormType> closed(model);
    ASSERT_TRUE(closed->Create(nullptr));
    // Closing from the title bar ends the dialog with IDCANCEL.
    EXPECT_EQ(RunModal(*closed, [&] { closed->Close(); }), IDCANCEL);
}

TEST(ChainWindows, TheOpenCommandsRequestAPackageAndOnlyCommandThreeCloses) {
    CSelMailTypeModel model;
    Made<CSelMailTypeDialog> dialog(model);
    ASSERT_TRUE(dialog->Create(nullptr));
    // IDC_OPEN_PACKAGE sets m_bOpenFile but leaves the dialog running, so the script ends with it
    // still open. After the click on 40021, m_nRemember is 1.
    EXPECT_EQ(RunModal(*dialog,
                       [&] {
                           windowtest::Mouse(*dialog->FindWindow(langres::WindowId(40021)),
                                             wxEVT_LEFT_DOWN, 5, 5);
                           windowtest::Command(*dialog, IDC_OPEN_PACKAGE);
                       }),
              kStillOpen);
    EXPECT_TRUE(model.m_bOpenFile);
    EXPECT_EQ(model.m_nRemember, 1);
    // The same dialog is run again; IDC_OPEN_PACKAGE_AND_CLOSE requests the package and ends with
    // IDOK.
    EXPECT_EQ(RunModal(*dialog, [&] { Click(*dialog, IDC_OPEN_PACKAGE_AND_CLOSE); }), IDOK);
    EXPECT_TRUE(model.m_bOpenFile);

    Made<CConfirmEncDialog> confirm;
    ASSERT_TRUE(confirm->Create(nullptr));
    EXPECT_EQ(RunModal(*confirm, [&] { Click(*confirm, IDC_CONFIRM_ENCLOSURE_BACK); }),
              IDC_CONFIRM_ENCLOSURE_BACK);
    Made<CDetailVmDialog> detail;
    ASSERT_TRUE(detail->Create(nullptr));
    EXPECT_EQ(RunModal(*detail, [&] { Click(*detail, wxID_CANCEL); }), IDCANCEL);
}

class EnvelopeImageWindow : public testing::Test {
protected:
    // A 500 x 400 page, which the preview starts showing at 25 %.
    EnvelopeImageWindow() {
        model.m_pageSize = {500, 400};
        dialog = new CSelectEnvBackGroundImageDlg(model, page);
        created = dialog->Create(nullptr);
        preview = dialog->FindWindow(langres::WindowId(IDC_PREVIEW));
        // The mouse is captured by a window on the screen.
        dialog->Show();
        wxYield();
    }
    ~EnvelopeImageWindow() override { windowtest::Dispose(*dialog); }

    // Exactly one motion between press and release.
    void Drag(wxPoint from, wxPoint to) {
        windowtest::Mouse(*preview, wxEVT_LEFT_DOWN, from.x, from.y);
        windowtest::Mouse(*preview, wxEVT_MOTION, to.x, to.y);
        windowtest::Mouse(*preview, wxEVT_LEFT_UP, to.x, to.y);
    }
    // Sends a scroll event that carries the slider's current value, as the toolkit would after a
    // page step.
    void SlideZoom(wxEventType type) {
        auto* slider = dialog->Control<wxSlider>(IDC_ZOOM_SLIDER);
        wxScrollEvent event(type, slider->GetId(), slider->GetValue(), wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->ProcessWindowEvent(event);
    }

    CSelectEnvBackGroundImageModel model;
    BlankPagePreview page;
    CSelectEnvBackGroundImageDlg* dialog;
    bool created;
    wxWindow* preview;
};

// The page of 500 x 400 shows at 25 %: the selection (100, 160, 400, 240)
// at (25, 40, 100, 60) in the preview.
TEST_F(EnvelopeImageWindow, TheSelectionFollowsADragAndStopsAtThePageEdge) {
    ASSERT_TRUE(created);
    ASSERT_NE(preview, nullptr);
    Drag({50, 50}, {60, 55});
    Click(*dialog, wxID_OK);
    EXPECT_EQ(dialog->GetReturnCode(), IDOK);
    EXPECT_DOUBLE_EQ(model.m_selection.left, 140);
    EXPECT_DOUBLE_EQ(model.m_selection.top, 180);
    EXPECT_DOUBLE_EQ(model.m_selection.right, 440);
    EXPECT_DOUBLE_EQ(model.m_selection.bottom, 260);

    Drag({60, 55}, {110, 55});  // would leave the page at 125 preview pixels
    Click(*dialog, wxID_OK);
    // A further 200 units would put the right edge at 640; it stops at the 500-unit page edge and
    // keeps the 300-unit width, so left becomes 200.
    EXPECT_DOUBLE_EQ(model.m_selection.right, 500);
    EXPECT_DOUBLE_EQ(model.m_selection.left, 200);
}

// The toolkit may fold a drag's last moves into the button's release (a
// busy machine): a move or a resize ends where the button was let go.
TEST_F(EnvelopeImageWindow, TheReleaseEndsADragWhoseLastMovesWereFolded) {
    ASSERT_TRUE(created);
    windowtest::Mouse(*preview, wxEVT_LEFT_DOWN, 50, 50);
    windowtest::Mouse(*preview, wxEVT_MOTION, 55, 52);
    // The release point (60, 55), not the last motion (55, 52), decides the move: the result
    // equals the full 10 by 5 pixel drag.
    windowtest::Mouse(*preview, wxEVT_LEFT_UP, 60, 55);
    Click(*dialog, wxID_OK);
    EXPECT_DOUBLE_EQ(model.m_selection.left, 140);
    EXPECT_DOUBLE_EQ(model.m_selection.top, 180);
    EXPECT_DOUBLE_EQ(model.m_selection.right, 440);
    EXPECT_DOUBLE_EQ(model.m_selection.bottom, 260);

    // The bottom-right handle, now at (110, 65), let go with no move at all.
    windowtest::Mouse(*preview, wxEVT_LEFT_DOWN, 110, 65);
    // The handle at right 440 / 4 = 110 and bottom 260 / 4 = 65 is released 10 pixels further each
    // way, so right and bottom grow by 40 units to 480 and 300, and left stays put.
    windowtest::Mouse(*preview, wxEVT_LEFT_UP, 120, 75);
    Click(*dialog, wxID_OK);
    EXPECT_DOUBLE_EQ(model.m_selection.left, 140);
    EXPECT_DOUBLE_EQ(model.m_selection.right, 480);
    EXPECT_DOUBLE_EQ(model.m_selection.bottom, 300);
}

TEST_F(EnvelopeImageWindow, ACornerHandleResizesAndAPressOffThePageStartsNoDrag) {
    ASSERT_TRUE(created);
    // The page fills only 125 x 100 preview pixels at 25 %, so (300, 300) misses it.
    windowtest::Mouse(*preview, wxEVT_LEFT_DOWN, 300, 300);  // below the 100-pixel page
    EXPECT_FALSE(model.IsDragging());
    // (100, 60) is the bottom-right corner of the first selection, right 400 and bottom 240 at 25
    // %. Moving it 10 pixels each way adds 40 units to right and bottom while left stays at 100.
    Drag({100, 60}, {110, 70});  // the bottom-right handle
    Click(*dialog, wxID_OK);
    EXPECT_DOUBLE_EQ(model.m_selection.left, 100);
    EXPECT_DOUBLE_EQ(model.m_selection.right, 440);
    EXPECT_DOUBLE_EQ(model.m_selection.bottom, 280);
}

TEST_F(EnvelopeImageWindow, TheSliderSnapsTheZoomAndTheBarsScrollTheLargerPage) {
    ASSERT_TRUE(created);
    // A page up at 25 % leaves the zoom at 25.
    SlideZoom(wxEVT_SCROLL_PAGEUP);
    EXPECT_EQ(model.Zoom(), 25);
    for (int step = 0; step < 7; ++step) SlideZoom(wxEVT_SCROLL_PAGEDOWN);
    EXPECT_EQ(model.Zoom(), 200);
    EXPECT_EQ(dialog->Control<wxStaticText>(IDC_ZOOM_TEXT)->GetLabel(), "200%");
    EXPECT_EQ(dialog->Control<wxSlider>(IDC_ZOOM_SLIDER)->GetValue(), 200);
    // The pictures are drawn anew once the zoom has been still for a while.
    EXPECT_FALSE(model.IsZoomSettled());
    const wxLongLong deadline = wxGetLocalTimeMillis() + 5000;
    // Yield(true) lets the pending timer run; the deadline keeps the loop from waiting forever.
    while (!model.IsZoomSettled() && wxGetLocalTimeMillis() < deadline) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    EXPECT_TRUE(model.IsZoomSettled());
    // At 200 % the page is 1000 x 800 pixels; the bars step by 10 and 50.
    auto* bar = dialog->Control<wxScrollBar>(IDC_PREVIEW_HSCROLL);
    // Both events carry position 0, yet the bar moves one line of 10 and one page of 50 from where
    // it was, which makes 60.
    wxScrollEvent line(wxEVT_SCROLL_LINEDOWN, bar->GetId(), 0, wxHORIZONTAL);
    bar->ProcessWindowEvent(line);
    wxScrollEvent page(wxEVT_SCROLL_PAGEDOWN, bar->GetId(), 0, wxHORIZONTAL);
    bar->ProcessWindowEvent(page);
    EXPECT_EQ(dialog->ScrollH(), 60);
    EXPECT_EQ(bar->GetThumbPosition(), 60);
    EXPECT_EQ(windowtest::CompareWindowWithGolden(*dialog, "envimage-200"), "");
}

TEST_F(EnvelopeImageWindow, TheRadiosChooseTheAreaPastingAndGuidePicture) {
    ASSERT_TRUE(created);
    // The guide picture's resource id follows the region and pasting radios; it changes from 32975
    // to 33000 after both choices.
    EXPECT_EQ(model.GuideBitmap(), 32975U);
    windowtest::SelectRadio(*dialog, langres::WindowId(IDC_REGION_FRONT + 2));
    windowtest::SelectRadio(*dialog, langres::WindowId(IDC_PASTING_1 + 1));
    EXPECT_EQ(model.m_nRegion, REGIONTYPE_WHOLE_SHEET);
    EXPECT_EQ(model.m_nPastingType, 2);
    EXPECT_EQ(model.GuideBitmap(), 33000U);
    EXPECT_EQ(windowtest::CompareWindowWithGolden(*dialog, "envimage-whole-sheet"), "");
}

}  // namespace
