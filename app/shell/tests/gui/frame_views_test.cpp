// The frame's views on the real invoker and platform: a package with pages
// in the main view and the navigation list, the document's hints reaching
// every view, the address pane listing a loaded address list, the zoom
// commands reaching the main view, and the envelope areas the frame gives
// the document.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/appsession.h"
#include "document/drawtext.h"
#include "document/fennocdoc.h"
#include "fennocshell/commandtable.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "pointerhand.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/slow_pdfs.h"
#include "views/pagecache.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

namespace fs = std::filesystem;

using framedriver::DarkPixels;
using framedriver::Settle;
using windowtest::ShownPixels;

bool IsWhite(const wxImage& image, POINT point) {
    return image.GetRed(point.x, point.y) > 245 && image.GetGreen(point.x, point.y) > 245 &&
           image.GetBlue(point.x, point.y) > 245;
}

// A started application whose document holds three A4 letter pages and two
// envelope pages of paper 261, one mail per envelope page.
class FrameViews : public framedriver::StartedApp {
protected:
    void SetUp() override {
        printertest::UseNoCups(m_dir.path());
        ASSERT_NO_FATAL_FAILURE(Start());
        frame = m_frame;
        document = m_session->Document();
        ASSERT_NE(frame->GetMainView(), nullptr);
        ASSERT_NE(frame->GetThumbnailView(), nullptr);
        ASSERT_NE(frame->GetAddressView(), nullptr);
        Settle();
    }

    void MakeMails() {
        ASSERT_NO_FATAL_FAILURE(MakeEnvelopeMails());
        frame->ShowMailNavigation();
        Settle();
    }

    CMainFrame* frame = nullptr;
    CFennocDoc* document = nullptr;
};

TEST_F(FrameViews, PagePicturesShowInTheMainViewAndTheNavigationList) {
    ASSERT_NO_FATAL_FAILURE(MakeMails());
    views::CFennocView& view = *frame->GetMainView();
    views::CNavigationCtrl& list = frame->GetThumbnailView()->GetList();
    // The list took its cache from the side views' attachment and shows
    // the first mail's pages: three letter pages and the envelope.
    ASSERT_TRUE(list.HasDrawingManager());
    EXPECT_EQ(list.GetRowCount(), 4);
    EXPECT_EQ(frame->GetThumbnailView()->GetCommands().m_nNavigationKind, 1);

    // The page's line "Page 1" (10 points, its baseline 72 points in and
    // 100 points down) where the page puts it once the worker has drawn it;
    // the page is white until then.
    const POINT_2D corner = view.Core().PageToClientPoint({0, 0});
    const POINT_2D from = view.Core().PageToClientPoint({90, 115});
    const POINT_2D to = view.Core().PageToClientPoint({160, 136});
    const wxRect text(wxPoint(static_cast<int>(from.x), static_cast<int>(from.y)),
                      wxPoint(static_cast<int>(to.x), static_cast<int>(to.y)));
    const bool drawn = windowtest::PumpUntil(
        [&] {
            view.Refresh();
            return DarkPixels(ShownPixels(view), text) > 0;
        },
        std::chrono::seconds(20));
    windowtest::SaveScreenshot(*frame, "frame-views-mail-navigation");
    ASSERT_TRUE(drawn) << "the page picture shows in the main view";
    EXPECT_TRUE(IsWhite(ShownPixels(view),
                        {static_cast<LONG>(corner.x) + 200, static_cast<LONG>(corner.y) + 200}));
    EXPECT_EQ(frame->GetStatusPaneText(commands::ID_ZOOM_TEXT), "50%");
}

// A letter whose first page takes seconds to draw, shown in the mail
// navigation: once the zoom changes, the main view draws it again, and
// meanwhile a click on a ribbon tab and on the navigation list is taken
// before that drawing ends.
TEST_F(FrameViews, TheWindowAnswersClicksWhileAPageDraws) {
    ASSERT_TRUE(testsupport::WriteSlowPdf(m_dir.path() / "letter.pdf", 1, 1500));
    ASSERT_TRUE(testsupport::WriteNumberedPdf(m_dir.path() / "more.pdf", 2));
    ASSERT_NO_FATAL_FAILURE(framedriver::MakeEnvelopePagesDocument(
        *document, m_dir.path() / "letter.pdf", m_dir.path() / "more.pdf"));
    frame->ShowMailNavigation();
    views::CFennocView& view = *frame->GetMainView();
    CPageDrawingManager& list = *frame->GetThumbnailView()->GetList().GetDrawingManager();
    CPageDrawingManager& shown = view.Core().MailCache();
    const UINT slow = document->Pages().GetSelPageInfo(0, 1).info.id;
    const auto drawn = [slow](CPageDrawingManager& cache) {
        CSyncPageBufferDC* buffer = cache.GetCurrent(CPageDrawingManager::Enclosure).Find(slow);
        return buffer != nullptr && buffer->GetReady() == 1;
    };
    ASSERT_TRUE(windowtest::PumpUntil([&] { return drawn(list) && drawn(shown); },
                                      std::chrono::seconds(120)));

    const int zoom = view.GetZoom();
    const wxPoint centre = view.GetScreenRect().GetPosition() + view.GetClientSize() / 2;
    ASSERT_TRUE(framedriver::ClickByHand(centre, framedriver::HandButton::WheelAway, true));
    ASSERT_TRUE(windowtest::PumpUntil([&] {
        return view.GetZoom() != zoom &&
               shown.GetCurrent(CPageDrawingManager::Enclosure).Find(slow) != nullptr;
    })) << "the zoom asked for no page";
    ASSERT_FALSE(drawn(shown)) << "the zoom waited for the page being drawn";

    ASSERT_NO_FATAL_FAILURE(framedriver::ClickRibbonTab(*frame, shell::CATEGORY_START));
    EXPECT_EQ(frame->GetRibbonBar()->GetActivePage(), static_cast<int>(shell::CATEGORY_START));
    EXPECT_FALSE(drawn(shown)) << "the tab waited for the page being drawn";
    ASSERT_NO_FATAL_FAILURE(framedriver::ClickThumbnail(*frame, 2));
    EXPECT_EQ(frame->GetThumbnailView()->GetCommands().List().Selection().anchorIndex, 1);
    EXPECT_FALSE(drawn(shown)) << "the navigation list waited for the page being drawn";
    windowtest::SaveScreenshot(*frame, "frame-views-answers-while-a-page-draws");
}

TEST_F(FrameViews, HintsReachEveryViewAndTheAddressPaneListsTheAddresses) {
    ASSERT_NO_FATAL_FAILURE(MakeMails());
    const fs::path csv = m_dir.path() / "addresses.csv";
    testsupport::WriteFile(csv, "Name,City\nAda,London\nCarl,Brunswick\nEmmy,Erlangen\n");
    ASSERT_EQ(
        document->Addresses().ListForTests().Load(Path("addresses.csv").c_str(), STRING_CODE_ANSI),
        static_cast<CSVERROR>(0));
    document->PublishForTests(HINT_ADDRESSES_LOADED);
    auto* field = dynamic_cast<wxChoice*>(
        frame->GetMainView()->FindWindow(langres::WindowId(views::IDC_ADDRESS_FIELD_COMBO)));
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->GetCount(), 2u);
    EXPECT_EQ(field->GetString(0), "Name");
    EXPECT_EQ(field->GetString(1), "City");
    EXPECT_EQ(field->GetSelection(), 0);

    // One hint: the main view back on its first page, the navigation list
    // counting its rows again, the address pane's list rebuilt.
    frame->GetMainView()->ShowPage(3);
    ASSERT_EQ(frame->GetMainView()->Core().GetPageNumber(), 3);
    views::CNavigationCtrl& list = frame->GetThumbnailView()->GetList();
    list.SetPageCount(0);
    document->PublishForTests(HINT_RESET_PAGES);
    EXPECT_EQ(frame->GetMainView()->Core().GetPageNumber(), 1);
    EXPECT_EQ(list.GetRowCount(), 4);

    frame->ShowPane(frame->GetAddressPane(), true);
    document->PublishForTests(HINT_ADDRESSES_LOADED);
    Settle();
    views::AddressNaviCtrl& addresses = frame->GetAddressView()->GetList();
    ASSERT_EQ(addresses.GetColumnCount(), 2);
    ASSERT_EQ(addresses.GetItemCount(), 3);
    EXPECT_EQ(addresses.GetItemText(1, 0), "Carl");
    EXPECT_EQ(addresses.GetItemText(2, 1), "Erlangen");
    windowtest::SaveScreenshot(*frame, "frame-views-addresses");
}

TEST_F(FrameViews, ZoomCommandsChangeTheMainViewsZoom) {
    ASSERT_NO_FATAL_FAILURE(MakeMails());
    views::CFennocView& view = *frame->GetMainView();
    frame->OnZoom(32226);
    EXPECT_EQ(view.GetZoom(), 125);
    EXPECT_EQ(frame->m_nZoomPercent, 125);
    frame->OnZoom(32220);
    EXPECT_EQ(view.GetZoom(), 100);
    // Fitting the width gives the view a zoom of its own, which the
    // indicator shows.
    frame->OnZoom(32221);
    EXPECT_NE(view.GetZoom(), 100);
    EXPECT_EQ(frame->m_nZoomPercent, view.GetZoom());
    EXPECT_EQ(frame->GetZoomSlider()->GetValue(), view.GetZoom());
}

}  // namespace
