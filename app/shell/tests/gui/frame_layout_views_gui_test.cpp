// The frame's layout commands reaching its views, from the ribbon: the
// rotation of the page shown in the mail navigation, the main view made
// ready for an envelope area by the edit-mode buttons, and the page
// commands carried out by the thumbnail view.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/slider.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/appsession.h"
#include "dialogs/numberedit.h"
#include "document/fennocdoc.h"
#include "document/marks.h"
#include "envelopemailsapp.h"
#include "fennocshell/pagenumberdlg.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "menuhand.h"
#include "piececore/units.h"
#include "pointerhand.h"
#include "testsupport/pdf_facts.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

// How long the display may take to show what the toolkit drew.
constexpr std::chrono::seconds kDrawWait{10};

using framedriver::ClickRibbonButton;
using framedriver::Settle;

// The centre of the ink of a drawn page, its dark pixels inside its
// outline, from the page's top-left corner; none while the page is blank.
std::optional<wxPoint> InkCentre(wxWindow& view, const wxRect& page) {
    const wxImage shown = windowtest::ShownPixels(view);
    wxRect inside = page;
    inside.Deflate(4);
    inside.Intersect(wxRect(0, 0, shown.GetWidth(), shown.GetHeight()));
    long long sumX = 0;
    long long sumY = 0;
    long long count = 0;
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            if (framedriver::DarkPixels(shown, wxRect(x, y, 1, 1)) == 0) continue;
            sumX += x - page.x;
            sumY += y - page.y;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    return wxPoint(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
}

// The shared document, with what the layout tests read of the views.
class FrameLayoutViews : public EnvelopeMailsApp {
protected:
    // Where the enclosure page shown lies in the view, turned or not.
    wxRect ShownPage() {
        CMainViewCore& core = frame->GetMainView()->Core();
        const POINT_2D corner = core.PageToClientPoint({0, 0});
        const DBLSIZE extent = core.GetPageExtent(0);
        const bool across = core.GetRotation() % 180 != 0;
        return {static_cast<int>(corner.x), static_cast<int>(corner.y),
                static_cast<int>(across ? extent.height : extent.width),
                static_cast<int>(across ? extent.width : extent.height)};
    }

    // Pumps until the page's ink shows where wanted says; the view is
    // repainted meanwhile. The last centre seen.
    std::optional<wxPoint> InkWhere(const std::function<bool(wxPoint)>& wanted) {
        views::CFennocView& view = *frame->GetMainView();
        std::optional<wxPoint> centre;
        windowtest::PumpUntil(
            [&] {
                view.Refresh();
                centre = InkCentre(view, ShownPage());
                return centre && wanted(*centre);
            },
            std::chrono::seconds(20));
        return centre;
    }

    bool CommandEnabled(int id) {
        wxUpdateUIEvent update(id);
        frame->ProcessWindowEvent(update);
        return update.GetSetEnabled() && update.GetEnabled();
    }
    bool CommandChecked(int id) {
        wxUpdateUIEvent update(id);
        frame->ProcessWindowEvent(update);
        return update.GetSetChecked() && update.GetChecked();
    }

    std::vector<UINT> FirstMailPageIds() const {
        std::vector<UINT> ids;
        for (const PAGEINFO& page : document->PagesForTests().GetGroup(0)) ids.push_back(page.id);
        return ids;
    }
};

// The rotation buttons used to reach no view: the page stayed as it was.
TEST_F(FrameLayoutViews, RotationButtonsTurnThePageShownInTheMailNavigation) {
    CMainViewCore& core = frame->GetMainView()->Core();
    ASSERT_EQ(core.GetEditMode(), EDITMODE_MAIL_NAVIGATION) << "the view shows the frame's mode";
    // "Page 1" stands near the page's top-left corner.
    const std::optional<wxPoint> upright = InkWhere([](wxPoint) { return true; });
    ASSERT_TRUE(upright) << "the upright page shows";

    ClickRibbonButton(*frame, commands::ID_ROTATE_RIGHT);
    EXPECT_EQ(core.GetRotation(), 90);
    const wxRect page = ShownPage();
    EXPECT_GT(page.width, page.height) << "the turned page lies across";
    // Turned clockwise, the text's corner goes right along the top edge.
    const auto turnedRight = [&](wxPoint centre) {
        return centre.x > upright->x + 50 && std::abs(centre.y - upright->y) < 30;
    };
    const std::optional<wxPoint> turned = InkWhere(turnedRight);
    windowtest::SaveScreenshot(*frame, "layout-views-rotated");
    EXPECT_TRUE(turned && turnedRight(*turned)) << "the page is drawn again turned";

    const struct {
        int command;
        int rotation;
    } turns[] = {{commands::ID_ROTATE_LEFT, 0},    {commands::ID_ROTATE_LEFT, 270},
                 {commands::ID_ROTATE_RIGHT, 0},   {commands::ID_ROTATE_RIGHT, 90},
                 {commands::ID_ROTATE_RIGHT, 180}, {commands::ID_ROTATE_RIGHT, 270},
                 {commands::ID_ROTATE_RIGHT, 0}};
    for (const auto& turn : turns) {
        ClickRibbonButton(*frame, turn.command);
        EXPECT_EQ(core.GetRotation(), turn.rotation) << turn.command;
    }
    const auto asUpright = [&](wxPoint centre) {
        return std::abs(centre.x - upright->x) < 3 && std::abs(centre.y - upright->y) < 3;
    };
    const std::optional<wxPoint> again = InkWhere(asUpright);
    EXPECT_TRUE(again && asUpright(*again)) << "a full turn shows the page upright again";
}

// The edit-mode buttons used to leave the view turned, on the envelope
// page, with its address mark pending and at the mail navigation's zoom.
TEST_F(FrameLayoutViews, EditModeButtonsMakeTheViewReadyForTheArea) {
    views::CFennocView& view = *frame->GetMainView();
    CMainViewCore& core = view.Core();
    ASSERT_TRUE(document->HasEnvelopes());  // the envelope pages as imported
    ASSERT_NO_FATAL_FAILURE(LoadAddressList());
    frame->ShowMailNavigation();
    Settle();
    view.ShowPage(4);  // the envelope page
    ClickRibbonButton(*frame, commands::ID_ROTATE_RIGHT);
    core.SetPendingAddressMark(true);
    ASSERT_EQ(view.GetZoom(), 50);
    ASSERT_EQ(core.GetRotation(), 90);
    DrawToolState& tools = views::ProcessDrawTools().State();
    tools = DrawToolState{};

    // The view's mouse tools are the frame's: the rectangle tool under the
    // cross on a panel.
    framedriver::ClickRibbonButton(*frame, commands::ID_EDIT_FRONT);
    EXPECT_EQ(tools.currentTool, kRectToolId);
    EXPECT_TRUE(tools.cursor.cross);
    Settle();
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_FRONT);
    EXPECT_EQ(core.GetEditMode(), EDITMODE_FRONT);
    EXPECT_EQ(core.GetRotation(), 0);
    EXPECT_FALSE(core.IsAddressMarkPending());
    EXPECT_EQ(view.GetZoom(), 100);
    EXPECT_EQ(frame->m_nZoomPercent, 100);
    EXPECT_FALSE(document->HasEnvelopes());
    // The front panel fills the scroll range: 212 mm across at 100 %.
    EXPECT_NEAR(core.GetPageExtent(REGIONTYPE_FRONT).width, MMTOPIXEL96(212, true), 1);
    windowtest::SaveScreenshot(*frame, "layout-views-front");

    framedriver::ClickRibbonButton(*frame, commands::ID_EDIT_WHOLE_SHEET);
    EXPECT_EQ(tools.currentTool, kSelectToolId);
    Settle();
    EXPECT_EQ(core.GetEditMode(), EDITMODE_WHOLE_SHEET);
    EXPECT_EQ(view.GetZoom(), 50);
    EXPECT_EQ(frame->m_nZoomPercent, 50);
}

// The edit-mode buttons change the zoom while the view paints the new area
// (100 % for a panel, 50 % for the whole sheet): the zoom's text and the
// slider as the display shows it follow each change, the slider filled
// less far for a smaller zoom.
TEST_F(FrameLayoutViews, TheZoomSliderFollowsTheZoomOfEachEditMode) {
    ASSERT_NO_FATAL_FAILURE(LoadAddressList());
    wxSlider& slider = *frame->GetZoomSlider();
    std::optional<std::pair<int, double>> before;  // zoom, the slider filled
    for (const int mode : {commands::ID_EDIT_BACK, commands::ID_EDIT_WHOLE_SHEET,
                           commands::ID_EDIT_FRONT, commands::ID_EDIT_WHOLE_SHEET}) {
        SCOPED_TRACE(mode);
        ASSERT_NO_FATAL_FAILURE(ClickRibbonButton(*frame, mode));
        ASSERT_TRUE(framedriver::MoveByHand(frame->GetMainView()->GetScreenRect().GetPosition() +
                                            wxPoint(40, 40)));
        Settle();
        const int zoom = frame->GetMainView()->GetZoom();
        EXPECT_EQ(frame->GetStatusPaneText(commands::ID_ZOOM_TEXT), wxString::Format("%d%%", zoom));
        ASSERT_EQ(slider.GetValue(), zoom);
        // The display shows the slider once the toolkit drew it.
        const auto follows = [&](double filled) {
            if (!before) return true;
            const auto [zoomBefore, filledBefore] = *before;
            return (zoom < zoomBefore) == (filled < filledBefore) &&
                   (zoom == zoomBefore) == (filled == filledBefore);
        };
        windowtest::PumpUntil([&] { return follows(framedriver::ShownSliderFill(slider)); },
                              kDrawWait);
        const double filled = framedriver::ShownSliderFill(slider);
        if (before) {
            const auto [zoomBefore, filledBefore] = *before;
            EXPECT_EQ(zoom < zoomBefore, filled < filledBefore)
                << zoomBefore << "% to " << zoom << "%";
            EXPECT_EQ(zoom == zoomBefore, filled == filledBefore)
                << zoomBefore << "% to " << zoom << "%";
        }
        before = {zoom, filled};
    }
    windowtest::SaveScreenshot(*frame, "layout-views-zoom-slider");
}

// The page commands of the ribbon used to reach no thumbnail view: they
// stayed disabled and did nothing.
TEST_F(FrameLayoutViews, PageCommandsReachTheThumbnailView) {
    ThumbnailCommands& pages = frame->GetThumbnailView()->GetCommands();
    EXPECT_EQ(pages.m_nNavigationKind, 1);
    const std::vector<UINT> before = FirstMailPageIds();
    ASSERT_EQ(before.size(), 4u);  // three letter pages and the envelope

    // The first page moved behind the third.
    pages.List().SelectPageNumber(1, false);
    EXPECT_TRUE(CommandEnabled(commands::ID_MOVE_PAGES));
    framedriver::ModalWindows modal;
    framedriver::ClickOk<CMoveToDialog>(
        [](CMoveToDialog& dialog) { dialog.GetEdit()->ChangeValue("3"); });
    ClickRibbonButton(*frame, commands::ID_MOVE_PAGES);
    Settle();
    EXPECT_EQ(FirstMailPageIds(), (std::vector<UINT>{before[1], before[2], before[0], before[3]}));

    // The second page deleted after the question.
    pages.List().SelectPageNumber(2, false);
    EXPECT_TRUE(CommandEnabled(commands::ID_DELETE_PAGES));
    windowtest::BoxSeen question;
    framedriver::CloseBox(question, wxID_OK);
    ClickRibbonButton(*frame, commands::ID_DELETE_PAGES);
    Settle();
    EXPECT_FALSE(question.text.empty());
    EXPECT_EQ(FirstMailPageIds(), (std::vector<UINT>{before[1], before[0], before[3]}));
    windowtest::SaveScreenshot(*frame, "layout-views-pages");
}

// The tray commands used to reach no view from the ribbon: the selected
// pages kept their trays, and the ribbon's tray-4 button followed the
// frame's rules instead of the view's.
TEST_F(FrameLayoutViews, TrayCommandsSetTheTraysOfTheSelectedPages) {
    framedriver::ModalWindows modal;
    CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
    views::CThumbnailView& view = *frame->GetThumbnailView();
    const auto trayOf = [&](int sheet) { return invoker.ZT7_GetTrayValueEnclosurePage(sheet); };
    constexpr int kTray2 = static_cast<int>(ID_PAGE_TRAY_FIRST) + 2;
    constexpr int kTray4 = static_cast<int>(ID_PAGE_TRAY_LAST);
    framedriver::ClickThumbnail(*frame, 1);
    framedriver::ClickThumbnail(*frame, 3, true);
    ASSERT_EQ(view.GetCommands().List().Selection().selection.size(), 2u);
    const int untouched = trayOf(2);
    ASSERT_NE(untouched, 2);
    document->SetModifiedFlag(FALSE);

    // The page list's menu, opened on a selected page: its tray submenu.
    const std::optional<wxPoint> first = framedriver::ThumbnailOnScreen(*frame, 1);
    ASSERT_TRUE(first) << "the page list shows page 1";
    framedriver::ChooseFromContextMenu(view, *first, langres::WindowId(ID_PAGE_TRAY_FIRST + 2));
    ASSERT_EQ(view.GetCommands().List().Selection().selection.size(), 2u);
    EXPECT_EQ(trayOf(1), 2);
    EXPECT_EQ(trayOf(3), 2);
    EXPECT_EQ(trayOf(2), untouched);
    EXPECT_EQ(document->IsModified(), TRUE);
    for (int tray = 0; tray <= 4; ++tray) {
        EXPECT_EQ(CommandChecked(static_cast<int>(ID_PAGE_TRAY_FIRST) + tray), tray == 2) << tray;
    }

    // A printer with the option offers tray 4 alone, and only for
    // enclosure pages.
    PrinterState& printer = document->Printing().PrinterStateForTests();
    printer.optionFlag = true;
    printer.fourthFeeder = false;
    EXPECT_FALSE(CommandEnabled(kTray2));
    EXPECT_TRUE(CommandEnabled(kTray4));
    framedriver::ClickThumbnail(*frame, 4);  // the envelope page
    EXPECT_FALSE(CommandEnabled(kTray4));
    printer.optionFlag = false;

    // Tray 4 is the envelope's: the button refuses it for enclosure pages.
    framedriver::ClickThumbnail(*frame, 1);
    framedriver::ClickThumbnail(*frame, 2, true);
    frame->GetRibbonBar()->SetActivePage(shell::CATEGORY_START);
    Settle();
    const framedriver::BoxCatcher boxes;
    framedriver::ClickRibbonButton(*frame, kTray4);
    Settle();
    windowtest::SaveScreenshot(*frame, "layout-views-trays");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts.front().find("(0, 10013)"), std::string::npos) << boxes.texts.front();
    EXPECT_EQ(trayOf(1), 2);
    EXPECT_EQ(trayOf(2), untouched);
}

// The context category showed a mark that reaches past the panel's left
// edge as if it lay inside.
TEST_F(FrameLayoutViews, TheContextCategoryShowsTheSelectedMarkAsItIs) {
    ASSERT_NO_FATAL_FAILURE(EditFrontPanel());
    auto made = std::make_unique<CDrawAddressMark>();
    made->SetRegion(REGIONTYPE_FRONT);
    made->InitDefaults();
    made->SetRect(DBLRECT{MMTOPIXEL96(-12, true), 100, 200, 80}, FALSE);
    CDrawObj* mark = document->MarkSet().AddDrawObject(std::move(made));
    frame->GetMainView()->Core().SelectMark(mark, FALSE);
    ASSERT_LT(document->MarkSet().GetObjectDisplayPos(mark).x, 0);
    // The view's call when its selection changes.
    const CDrawObj* const selected[] = {mark};
    frame->UpdateContextCategory(selected, {});
    auto* x = dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(shell::FindElement(frame, 32900));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Text().substr(0, 1), u"-") << win32::Utf16ToUtf8(x->Text());
    // The size as it is: 200 pixels are 52.9 mm.
    auto* width =
        dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(shell::FindElement(frame, 32894));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->Text().substr(0, 4), u"52.9") << win32::Utf16ToUtf8(width->Text());
}

// A prefix typed used to reach no view; with the view reached but not its
// box, the view's timer cleared the mark's prefix instead.
TEST_F(FrameLayoutViews, APrefixTypedReachesTheSelectedAddressMarkAndItsHistory) {
    ASSERT_NO_FATAL_FAILURE(EditFrontPanel());
    auto made = std::make_unique<CDrawAddressMark>();
    made->SetRegion(REGIONTYPE_FRONT);
    made->InitDefaults();
    made->SetRect(DBLRECT{100, 100, 200, 80}, FALSE);
    const auto* mark = static_cast<const CDrawAddressMark*>(made.get());
    frame->GetMainView()->Core().SelectMark(document->MarkSet().AddDrawObject(std::move(made)),
                                            FALSE);
    auto* element =
        dynamic_cast<shell::ribbon::CRibbonTextEditComboBox*>(shell::FindElement(frame, 32938));
    ASSERT_NE(element, nullptr);
    wxComboBox* box = element->Combo();

    // Typing goes on after the key-up; the text shown when the view's timer
    // fires is the one applied.
    box->ChangeValue("Messrs. and Co.");
    wxKeyEvent keyUp(wxEVT_KEY_UP);
    keyUp.SetEventObject(box);
    box->ProcessWindowEvent(keyUp);
    EXPECT_EQ(box->GetValue(), "Messrs. an");
    EXPECT_TRUE(windowtest::PumpUntil([&] { return mark->GetPrefix() == u"Messrs. an"; }))
        << "the prefix reaches the mark once the view's timer fires";
    EXPECT_EQ(box->GetValue(), "Messrs. an");
    ASSERT_GE(box->GetCount(), 2u);
    EXPECT_EQ(box->GetString(0), "");
    EXPECT_EQ(box->GetString(1), "Messrs. an") << "the text heads the history";
}

}  // namespace
