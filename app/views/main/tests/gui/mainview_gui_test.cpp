// The main view in a frame on a virtual display, over the document on the
// invoker and the fake platform: what it paints, its scroll bars and zoom,
// and marks placed and moved with the mouse reaching the package.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "docfixture.h"
#include "document/csvload.h"
#include "document/marks.h"
#include "gdi/blit.h"
#include "gdi/objects.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "views/mainview.h"
#include "win32/window.h"

namespace {

// Pixels per millimetre at 96 dpi, so the MMTOPIXEL96 fake turns the A4 width of 210 mm into about
// 793.7 pixels.
constexpr double kPx = 96 / 25.4;
// The colour the DrawEnclosure fake paints. A pixel of this colour inside the page shows that the
// draw job's picture reached the screen, not the white placeholder.
const wxColour kPageColour(200, 40, 40);
// The colour expected outside the page, in the client area the view paints as its background.
const wxColour kBackground(141, 180, 227);

// A page record with only its id and its mail page kind set; every other field is zero.
PAGEINFO Page(UINT id, MAILPAGETYPE type) {
    return PAGEINFO{id, 0, {0}, {type}, 0};
}

// Reads one pixel as an opaque colour. The point must lie inside the image, because wxImage does
// not clip these reads.
wxColour At(const wxImage& image, POINT point) {
    return {image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y),
            image.GetBlue(point.x, point.y)};
}

// Within the display's colour rounding.
bool Near(const wxColour& shown, const wxColour& expected) {
    // Compares each channel separately with a tolerance of 3. For example, (198, 42, 40) counts as
    // kPageColour, but (196, 40, 40) does not.
    return std::abs(shown.Red() - expected.Red()) <= 3 &&
           std::abs(shown.Green() - expected.Green()) <= 3 &&
           std::abs(shown.Blue() - expected.Blue()) <= 3;
}

class MainViewWindowTest : public doc_test::DocumentTest {
protected:
    // The fakes and the document state are set before the frame and the view are made, so the
    // view's first layout and paint on Show already see the A4 page and the mail group.
    void SetUp() override {
        DocumentTest::SetUp();
        // Posted messages reach the toolkit's loop, as the application's
        // wake hook brings them.
        win32::SetMessageWakeHook(GetCurrentThreadId(), [] {
            // CallAfter queues the dispatch on the wx event loop, so messages posted by the
            // cache's jobs are handled whenever the tests pump or yield that loop.
            if (wxTheApp != nullptr) wxTheApp->CallAfter([] { win32::DispatchPending(); });
        });
        // Converts millimetres to 96-dpi pixels linearly, with no rounding, so the page geometry
        // in the assertions can be computed from kPx.
        FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * kPx; });
        FAKE_RESULT(GetMailPageCount, 9);
        // The fake fills a 10000-pixel square whatever area it is asked for, so every pixel of the
        // drawn page turns kPageColour. The brush is deleted once the fill is done.
        FAKE_ON_CALL(DrawEnclosure, [](PackageHandle, HDC dc, double, int, RECT*, int, int) {
            const RECT all{0, 0, 10000, 10000};
            HBRUSH brush = CreateSolidBrush(RGB(200, 40, 40));
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            return true;
        });
        FAKE_RESULT(DrawEnvelop, true);
        FAKE_RESULT(DrawFormLayout, true);
        // The document is marked as set up, with A4 enclosures and the envelope paper size, and it
        // holds one mail group: enclosure page 101 followed by envelope page 102.
        m_doc->StateForTests().m_bSetUp = TRUE;
        m_doc->StateForTests().m_enclosurePaper.code = static_cast<PAPERSIZETYPE>(9);  // A4
        m_doc->StateForTests().m_envelopePaper.code = PAPERSIZETYPE_ENVELOPE_233X296;
        m_doc->PagesForTests().AddGroup().assign(
            {Page(101, MAILPAGETYPE_ENCLOSURE), Page(102, MAILPAGETYPE_ENVELOPE)});

        // The view is a child of this 700 x 600 frame, so destroying the frame in TearDown also
        // destroys the view.
        m_window = new wxFrame(nullptr, wxID_ANY, "main view", wxDefaultPosition, wxSize(700, 600));
        views::MainViewFrameLink link;
        // The view reads its address list from the fixture's m_addresses and reports each guidance
        // request by incrementing m_guidanceShown.
        link.addressList = [this] { return &m_addresses; };
        link.showGuidance = [this] { ++m_guidanceShown; };
        m_view = new views::CFennocView(m_window, *m_doc, std::move(link));
        m_window->Show();
        windowtest::ShowAndSettle(*m_window);
    }
    void TearDown() override {
        // wx defers the destruction of a top-level window to idle time. Yield runs that
        // destruction before the wake hook is removed and the document is torn down.
        m_window->Destroy();
        wxTheApp->Yield(true);
        win32::SetMessageWakeHook(GetCurrentThreadId(), {});
        DocumentTest::TearDown();
    }

    // Sets the document's mode and has the core follow it, then settles the window so the new
    // layout and paint are on screen before any pixel is read.
    void ShowMode(EDITMODE mode) {
        m_doc->SetEditMode(mode);
        m_view->Core().FollowEditMode();
        windowtest::ShowAndSettle(*m_window);
    }
    // The client point of a page point (display pixels at zoom 1).
    POINT Client(double x, double y) const {
        // Rounds to the nearest client pixel; for example, 100.4 becomes 100 and 100.5 becomes
        // 101.
        const POINT_2D client = m_view->Core().PageToClientPoint({x, y});
        return {static_cast<LONG>(std::lround(client.x)), static_cast<LONG>(std::lround(client.y))};
    }
    void Mouse(wxEventType type, POINT at) { windowtest::Mouse(*m_view, type, at.x, at.y); }

    CsvLoad m_addresses;
    int m_guidanceShown = 0;
    wxFrame* m_window = nullptr;
    views::CFennocView* m_view = nullptr;
};

TEST_F(MainViewWindowTest, MailNavigationShowsThePagePictureOnceItIsDrawn) {
    // Clearing the caches waits for a running job: the document opens first.
    m_view->OnUpdate(HINT_DOCUMENT_OPENED, nullptr);
    // The draw job stops inside GetMailPageCount until it is released, which keeps the page in its
    // placeholder state.
    auto gate = fakeplatform::Block("GetMailPageCount");
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    // Waiting until the job has entered the gate means the request has started before the
    // placeholder is checked.
    ASSERT_TRUE(gate->WaitEntered());
    // Page point (100, 100) lies well inside the A4 page. Client point (5, 5) lies in the margin,
    // where the background is painted.
    const POINT inPage = Client(100, 100);
    const POINT outside{5, 5};
    // The display shows the paint on its own clock: awaited, not timed.
    EXPECT_TRUE(windowtest::PumpUntil([&] {
        return Near(At(windowtest::ShownPixels(*m_view), inPage), *wxWHITE);
    })) << "a white page while drawn";
    gate->Release();
    // Once released, the job fills the page with kPageColour. The cache then messages the view,
    // and the repaint may take up to ten seconds.
    ASSERT_TRUE(windowtest::PumpUntil(
        [&] { return Near(At(windowtest::ShownPixels(*m_view), inPage), kPageColour); },
        std::chrono::seconds(10)))
        << "the picture drawn by the job shows after the cache's message";
    const wxImage shown = windowtest::ShownPixels(*m_view);
    EXPECT_TRUE(Near(At(shown, outside), kBackground)) << At(shown, outside).GetAsString();
    windowtest::SaveScreenshot(*m_window, "mainview-mail-navigation");
}

TEST_F(MainViewWindowTest, ZoomAndScrollStepsMoveTheScrollBars) {
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    // The A4 width in pixels: lround(210 x 3.7795) = 794.
    const int pageWidth = std::lround(210 * kPx);
    m_view->SetZoom(100);
    EXPECT_EQ(m_view->GetZoom(), 100);
    const int margin = 50;
    // At zoom 100 the range is the page width plus a 50-pixel margin on each side plus one: 794 +
    // 100 + 1 = 895.
    EXPECT_EQ(m_view->GetScrollRange(wxHORIZONTAL), pageWidth + 2 * margin + 1);

    const int before = m_view->GetScrollPos(wxVERTICAL);
    // One line-down step on the vertical bar moves the position by 50 pixels.
    wxScrollWinEvent step(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    step.SetEventObject(m_view);
    m_view->ProcessWindowEvent(step);
    EXPECT_EQ(m_view->GetScrollPos(wxVERTICAL), before + 50);

    m_view->SetZoom(25);
    EXPECT_EQ(m_view->GetZoom(), 25);
    // At 25 % the whole range stays below half the page width at 100 %, which is 397.
    EXPECT_LT(m_view->GetScrollRange(wxHORIZONTAL), pageWidth / 2);
}

TEST_F(MainViewWindowTest, TheHorizontalWheelGoesOnOnlyWhileTheViewIsActive) {
    ShowMode(EDITMODE_MAIL_NAVIGATION);
    // The same 120-unit horizontal wheel event is sent once with the view active and once
    // inactive.
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        m_view->OnActivateView(active);
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(m_view);
        wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
        wheel.m_wheelRotation = 120;
        wheel.m_wheelDelta = 120;
        m_view->ProcessWindowEvent(wheel);
        // A skipped event is passed on. The view passes the horizontal wheel on while it is active
        // and keeps it while it is inactive.
        EXPECT_EQ(wheel.GetSkipped(), active);
    }
}

TEST_F(MainViewWindowTest, AnAddressMarkPlacedAndMovedWithTheMouseIsInThePackage) {
    std::map<UINT, DBLRECT> package;
    // Both fakes record the rectangle written to the package under its id. AddGraphicsObject
    // assigns id 41, so later attribute writes update the same entry.
    FAKE_ON_CALL(AddGraphicsObject, [&](REGIONTYPE, GRAPHICSOBJECTATTRIBUTE* record) {
        record->id = 41;
        package[41] = {record->x, record->y, record->width, record->height};
        return true;
    });
    FAKE_ON_CALL(SetGraphicsObjectAttribute, [&](GRAPHICSOBJECTATTRIBUTE* record) {
        package[record->id] = {record->x, record->y, record->width, record->height};
        return true;
    });
    // With an address column chosen, the front mode places an address mark with the mouse.
    m_doc->Addresses().SetCurrentColumn(0);
    ShowMode(EDITMODE_FRONT);

    // Moving the mouse first lets the view choose its cursor and tool at that point before the
    // button goes down.
    Mouse(wxEVT_MOTION, Client(100, 100));
    Mouse(wxEVT_LEFT_DOWN, Client(100, 100));
    Mouse(wxEVT_MOTION, Client(200, 140));
    Mouse(wxEVT_MOTION, Client(300, 180));
    // Dragging from (100, 100) to (300, 180) gives x 100, y 100, width 200 and height 80 in page
    // units.
    Mouse(wxEVT_LEFT_UP, Client(300, 180));
    ASSERT_EQ(package.count(41), 1u);
    EXPECT_NEAR(package[41].x, 100, 1);
    EXPECT_NEAR(package[41].y, 100, 1);
    EXPECT_NEAR(package[41].width, 200, 1);
    EXPECT_NEAR(package[41].height, 80, 1);
    windowtest::SaveScreenshot(*m_window, "mainview-front-mark");

    // The body dragged by (40, 20).
    Mouse(wxEVT_MOTION, Client(150, 120));
    // Pressing inside the body at (150, 120) and releasing at (190, 140) moves the mark by (40,
    // 20): x becomes 140, y becomes 120, and the width stays 200.
    Mouse(wxEVT_LEFT_DOWN, Client(150, 120));
    Mouse(wxEVT_MOTION, Client(170, 130));
    Mouse(wxEVT_MOTION, Client(190, 140));
    Mouse(wxEVT_LEFT_UP, Client(190, 140));
    EXPECT_NEAR(package[41].x, 140, 1);
    EXPECT_NEAR(package[41].y, 120, 1);
    EXPECT_NEAR(package[41].width, 200, 1);
    // There is still only one mark, so the second press moved the mark instead of placing another.
    ASSERT_EQ(m_doc->MarkSet().GetMarks().size(), 1u);
    EXPECT_TRUE(m_view->CanDeleteSelection());
}

TEST_F(MainViewWindowTest, AnAddressBlockShowsTheTextOfTheSelectedRow) {
    FAKE_RESULT(AddGraphicsObject, true);
    // Column 1 gets the header "Name" and two rows, one with Latin and one with CJK text, so the
    // two rows draw different glyphs.
    m_doc->Addresses().ListForTests().SetHeaderCell(1, u"Name");
    m_doc->Addresses().ListForTests().AppendRow();
    m_doc->Addresses().ListForTests().SetFirstCell(1, u"Anna Berg");
    m_doc->Addresses().ListForTests().AppendRow();
    m_doc->Addresses().ListForTests().SetFirstCell(2, u"山田 太郎");
    ShowMode(EDITMODE_FRONT);
    // The block starts at 20 mm, 20 mm and measures 120 x 25 mm, all given in page pixels.
    auto block = std::make_unique<CDrawAddressMark>();
    block->InitDefaults();
    block->SetRect({20 * kPx, 20 * kPx, 120 * kPx, 25 * kPx}, FALSE);
    ASSERT_NE(m_doc->MarkSet().AddDrawObject(std::move(block)), nullptr);
    // Inside the block, clear of its outline and handles.
    const POINT from = Client(22 * kPx, 22 * kPx);
    const POINT to = Client(138 * kPx, 43 * kPx);
    const wxRect inside(from.x, from.y, to.x - from.x, to.y - from.y);
    // Selects a row, repaints and settles, then returns only the cropped inside of the block.
    const auto shown = [&](int row) {
        m_doc->Addresses().SetCurrentRow(row);
        m_view->Refresh();
        windowtest::ShowAndSettle(*m_window);
        return windowtest::ShownPixels(*m_view).GetSubImage(inside);
    };
    // Counts as ink every pixel whose red channel is below 128.
    const auto inked = [](const wxImage& image) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) count += At(image, {x, y}).Red() < 128;
        }
        return count;
    };
    // Row -1 selects no row, so the block should draw no text.
    const wxImage none = shown(-1);
    const wxImage first = shown(0);
    const wxImage second = shown(1);
    EXPECT_EQ(inked(none), 0) << "no row, no text";
    EXPECT_GT(inked(first), 50) << "the first row's name";
    EXPECT_GT(inked(second), 50) << "the second row's name";
    const auto bytes = [](const wxImage& image) {
        const std::size_t size = static_cast<std::size_t>(image.GetWidth()) *
                                 static_cast<std::size_t>(image.GetHeight()) * 3;
        return std::vector<unsigned char>(image.GetData(), image.GetData() + size);
    };
    // Different names must give different pixel bytes, not just similar ink counts.
    EXPECT_NE(bytes(first), bytes(second));
    windowtest::SaveScreenshot(*m_window, "mainview-front-address-row-2");
    // CompareWindowWithGolden returns an empty string when the window matches the stored image.
    EXPECT_EQ(windowtest::CompareWindowWithGolden(*m_view, "mainview-front-address"), "");
}

TEST_F(MainViewWindowTest, ThePanelControlsShowTheLibrarysLabelAndGuidanceImage) {
    ShowMode(EDITMODE_FRONT);
    auto* label = dynamic_cast<wxTextCtrl*>(
        m_view->FindWindow(langres::WindowId(views::IDC_ADDRESS_FIELD_LABEL)));
    auto* guidance =
        dynamic_cast<wxButton*>(m_view->FindWindow(langres::WindowId(views::IDC_GUIDANCE_BUTTON)));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(guidance, nullptr);
    EXPECT_TRUE(label->IsShown());
    EXPECT_EQ(label->GetValue(), "Address field:");
    EXPECT_TRUE(guidance->GetBitmap().IsOk());
    // The click reaches the link's showGuidance, which increments the counter exactly once.
    windowtest::Click(*m_view, langres::WindowId(views::IDC_GUIDANCE_BUTTON));
    EXPECT_EQ(m_guidanceShown, 1);

    auto* fields = dynamic_cast<wxChoice*>(
        m_view->FindWindow(langres::WindowId(views::IDC_ADDRESS_FIELD_COMBO)));
    ASSERT_NE(fields, nullptr);
    // Headers are set for column 2 and then column 1. After HINT_ADDRESSES_LOADED the choice holds
    // two entries, "Zip" is at index 1, and the first entry is selected.
    m_addresses.SetHeaderCell(2, u"Zip");
    m_addresses.SetHeaderCell(1, u"Name");
    m_view->OnUpdate(HINT_ADDRESSES_LOADED, nullptr);
    EXPECT_EQ(fields->GetCount(), 2u);
    EXPECT_EQ(fields->GetString(1), "Zip");
    EXPECT_EQ(fields->GetSelection(), 0);
    windowtest::SaveScreenshot(*m_window, "mainview-front-controls");
}

}  // namespace
