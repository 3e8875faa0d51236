// The address pane, the navigation list and the thumbnail view as windows
// over a document of one mail: what they show, and the user's clicks,
// drags and commands reaching the document.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <dlfcn.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gdi/blit.h"
#include "gdi/objects.h"
#include "guitest/windowtest.h"
#include "listfixture.h"
#include "views/addresspane.h"
#include "views/markpainter.h"
#include "views/pagecache.h"
#include "views/thumbnailview.h"
#include "win32/folders.h"

namespace doc_test {
namespace {

constexpr double kPx = 96 / 25.4;  // PIXEL96 per millimetre at 96 dpi

// The colour a fake page is drawn in: one of its own for each position.
COLORREF PageColour(int page) {
    return RGB(200, 40 * page, 255 - 40 * page);
}

void FillDc(HDC dc, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT all{0, 0, 10000, 10000};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

// Lets the toolkit paint and the cache's messages arrive.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        win32::PumpMessages(std::chrono::milliseconds(20));
        wxTheApp->Yield(true);
    }
}

class PanesTest : public ListDocumentTest {
protected:
    void SetUp() override {
        ListDocumentTest::SetUp();
        FAKE_ON_CALL(MMTOPIXEL96, [](double mm, bool) { return mm * kPx; });
        FAKE_ON_CALL(DrawEnclosure, [](PackageHandle, HDC dc, double, int page, RECT*, int, int) {
            FillDc(dc, PageColour(page));
            return true;
        });
        FAKE_ON_CALL(DrawEnvelop, [](PackageHandle, HDC dc, double, int, RECT*, int, bool, int) {
            FillDc(dc, RGB(255, 230, 120));
            return true;
        });
        FAKE_ON_CALL(GetPageNumber, [](UINT id) { return static_cast<int>(id); });
        FAKE_RESULT(GetMailPageCount, 9);
        m_doc->StateForTests().m_enclosurePaper.code = static_cast<PAPERSIZETYPE>(9);  // A4
        m_doc->StateForTests().m_envelopePaper.code = PAPERSIZETYPE_ENVELOPE_233X296;
        Simplex();
        m_window = new wxFrame(nullptr, wxID_ANY, "panes", wxDefaultPosition, wxSize(320, 640));
    }
    void TearDown() override {
        m_window->DestroyChildren();
        m_window->Destroy();
        ListDocumentTest::TearDown();
    }

    views::CNavigationPane& NavigationPane() {
        auto* pane = new views::CNavigationPane(m_window, *m_doc, m_ui);
        pane->SetSize(m_window->GetClientSize());
        pane->OnUpdate(HINT_RESET_PAGES, nullptr);
        pane->GetView().GetCommands().m_nNavigationKind = 1;
        windowtest::ShowAndSettle(*m_window);
        return *pane;
    }
    // The hints the document sent since the last call, passed to the view.
    void PassHints(views::CThumbnailView& view) {
        const std::vector<UPDATEHINT> hints = std::exchange(m_views.hints, {});
        for (const UPDATEHINT hint : hints) view.OnUpdate(hint, nullptr);
    }
    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (const PAGEINFO& entry : m_doc->PagesForTests().GetGroup(0)) ids.push_back(entry.id);
        return ids;
    }
    // A click of the left button at a point of the list, Ctrl held or not.
    static void Click(wxWindow& list, POINT at, bool control = false) {
        windowtest::LeftClick(list, at.x, at.y, control);
    }

    FakeThumbnailUi m_ui;
    wxFrame* m_window = nullptr;
};

// The colour of a pixel of a saved picture.
std::string PixelOf(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
        .GetAsString(wxC2S_HTML_SYNTAX)
        .ToStdString();
}

// The pixels of a rectangle of a picture that are nearly black: text.
int DarkPixels(const wxImage& image, const wxRect& rect) {
    int dark = 0;
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y) {
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x) {
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 240 ? 1 : 0;
        }
    }
    return dark;
}

std::string ColourOf(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c))
        .GetAsString(wxC2S_HTML_SYNTAX)
        .ToStdString();
}

TEST_F(PanesTest, TheNavigationListShowsThePagesOfTheMail) {
    FAKE_ON_CALL(GetTrayValueEnclosurePage, [](int n) { return n; });
    views::CNavigationPane& pane = NavigationPane();
    views::CNavigationCtrl& list = pane.GetView().GetList();
    ASSERT_TRUE(list.HasDrawingManager());
    EXPECT_EQ(list.GetRowCount(), 5);
    // The pictures arrive from the worker; the list repaints when told.
    const auto drawn = [&] {
        int ready = 0;
        list.GetDrawingManager()
            ->GetCurrent(CPageDrawingManager::Enclosure)
            .ForEach(
                [&](unsigned int, CSyncPageBufferDC& buffer) { ready += buffer.GetReady() != 0; });
        return ready >= 4;
    };
    ASSERT_TRUE(win32::PumpUntil(drawn, std::chrono::seconds(10)));
    Click(list, At(2));
    Settle();
    const auto shot = windowtest::SaveScreenshot(*m_window, "navigation_list_simplex");
    ASSERT_FALSE(shot.empty());
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG));
    // The middle of the first and second page cells: pages 1 and 2.
    const wxPoint offset = list.GetScreenPosition() - m_window->GetScreenPosition();
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        const POINT at = At(n);
        EXPECT_EQ(PixelOf(picture, offset.x + at.x, offset.y + at.y - 10), ColourOf(PageColour(n)));
    }

    Duplex();
    pane.OnUpdate(HINT_DOCUMENT_OPENED, nullptr);
    EXPECT_EQ(list.GetRowCount(), 3);
    Settle();
    const auto duplex = windowtest::SaveScreenshot(*m_window, "navigation_list_duplex");
    ASSERT_FALSE(duplex.empty());
    ASSERT_TRUE(picture.LoadFile(duplex.string(), wxBITMAP_TYPE_PNG));
    // The front and back columns are titled in the caption row.
    const int header = list.GetHeaderHeight();
    ASSERT_GT(header, 0);
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        const NavigationList& rows = pane.GetView().GetCommands().List();
        EXPECT_GT(DarkPixels(picture, wxRect(offset.x + rows.ColumnLeft(column), offset.y,
                                             rows.Columns().at(column).width, header)),
                  10);
    }
}

TEST_F(PanesTest, AClickSelectsAPageAndADragMovesIt) {
    views::CNavigationPane& pane = NavigationPane();
    views::CThumbnailView& view = pane.GetView();
    views::CNavigationCtrl& list = view.GetList();
    Click(list, At(2));
    EXPECT_EQ(view.GetCommands().List().Selection().anchorId, 2);
    EXPECT_EQ(view.GetCommands().m_nSelectionKind, kSelectionEnclosures);
    ASSERT_FALSE(m_ui.shown.empty());
    EXPECT_EQ(m_ui.shown.back(), std::make_pair(false, 2));
    Click(list, At(3), true);
    EXPECT_EQ(view.GetCommands().List().Selection().selection.size(), 2u);

    // A right press selects the page under it for the context menu.
    windowtest::Mouse(list, wxEVT_RIGHT_DOWN, At(5).x, At(5).y);
    EXPECT_EQ(view.GetCommands().List().Selection().anchorId, static_cast<int>(kEnvelopeId));
    EXPECT_EQ(view.GetCommands().m_nSelectionKind, kSelectionEnvelope);

    // Page 1 pressed and dragged onto the upper half of page 4.
    Click(list, At(1));
    windowtest::Mouse(list, wxEVT_LEFT_DOWN, At(1).x, At(1).y);
    windowtest::Mouse(list, wxEVT_MOTION, At(1).x + 5, At(1).y + 5);
    EXPECT_TRUE(list.IsDragging());
    EXPECT_TRUE(list.HasDragImage());
    windowtest::Mouse(list, wxEVT_MOTION, At(4, 0, -40).x, At(4, 0, -40).y);
    EXPECT_EQ(view.GetCommands().List().DragHit().index, 3);
    windowtest::Mouse(list, wxEVT_LEFT_UP, At(4, 0, -40).x, At(4, 0, -40).y);
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(Ids(), (std::vector<UINT>{2, 3, 1, 4, kEnvelopeId}));
    EXPECT_EQ(m_doc->IsModified(), TRUE);
    PassHints(view);
    // The list shows the new order.
    EXPECT_EQ(view.GetCommands().List().Cell(0, 1).pageId, 2u);
    EXPECT_EQ(view.GetCommands().List().Cell(2, 1).pageId, 1u);
}

TEST_F(PanesTest, ADragNearTheBottomEdgeScrollsTheList) {
    Simplex({1, 2, 3, 4, 5, 6, 7, 8});
    m_window->SetClientSize(320, 400);
    views::CNavigationCtrl& list = NavigationPane().GetView().GetList();
    ASSERT_EQ(list.GetScrollY(), 0);
    windowtest::Mouse(list, wxEVT_LEFT_DOWN, At(1).x, At(1).y);
    const int bottom = list.GetClientSize().y - 5;
    windowtest::Mouse(list, wxEVT_MOTION, At(1).x, bottom);
    ASSERT_TRUE(list.IsDragging());
    const auto start = std::chrono::steady_clock::now();
    while (list.GetScrollY() == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // A step or more, as the timer ticked while the test waited, or the end
    // of the rows when a slow paint let it tick often.
    const int scrolled = list.GetScrollY();
    const int end = list.GetRowCount() * kNavRowHeight - list.GetClientSize().y;
    EXPECT_GT(scrolled, 0);
    EXPECT_TRUE(scrolled % kNavAutoscrollStep == 0 || scrolled == end) << scrolled;
    // Back in the middle the list stays where it is.
    windowtest::Mouse(list, wxEVT_MOTION, At(1).x, bottom / 2);
    for (int i = 0; i < 40; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ(list.GetScrollY(), scrolled);
    windowtest::Mouse(list, wxEVT_LEFT_UP, At(1).x, bottom / 2);
    EXPECT_FALSE(list.IsDragging());
}

TEST_F(PanesTest, PageCommandsOfTheThumbnailView) {
    FAKE_RESULT(DeletePage, true);
    views::CNavigationPane& pane = NavigationPane();
    views::CThumbnailView& view = pane.GetView();
    views::CNavigationCtrl& list = view.GetList();
    // The move command as a menu item: page 1 to place 3.
    Click(list, At(1));
    m_ui.number = 3;
    wxCommandEvent menu(wxEVT_MENU, langres::WindowId(ID_PAGE_MOVE));
    menu.SetEventObject(&view);
    view.ProcessWindowEvent(menu);
    EXPECT_EQ(m_ui.limitAsked, 4);
    EXPECT_EQ(Ids(), (std::vector<UINT>{2, 3, 1, 4, kEnvelopeId}));
    PassHints(view);
    // The Delete key on the list, confirmed: the page now first goes.
    Click(list, At(1));
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_DELETE;
    key.SetEventObject(&list);
    list.ProcessWindowEvent(key);
    EXPECT_EQ(m_ui.questions, std::vector<UINT>{IDS_DELETE_PAGES});
    EXPECT_EQ(Ids(), (std::vector<UINT>{3, 1, 4, kEnvelopeId}));
    PassHints(view);
    EXPECT_EQ(list.GetRowCount(), 4);
}

// The whole screen saved as <name>.png in the pictures' folder.
void SaveScreen(const std::string& name) {
    const char* folder = std::getenv("TOLVANE_SHOTS");
    if (folder == nullptr) return;
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    std::filesystem::create_directories(folder);
    bitmap.SaveFile((std::filesystem::path(folder) / (name + ".png")).string(), wxBITMAP_TYPE_PNG);
}

TEST_F(PanesTest, TheContextMenuOfEnclosurePages) {
    FAKE_RESULT(GetTrayValueEnclosurePage, 2);
    views::CNavigationPane& pane = NavigationPane();
    views::CThumbnailView& view = pane.GetView();
    views::CNavigationCtrl& list = view.GetList();
    // Only for enclosure pages: none for the envelope page.
    windowtest::Mouse(list, wxEVT_RIGHT_DOWN, At(5).x, At(5).y);
    EXPECT_EQ(view.CreateContextMenu(), nullptr);
    windowtest::Mouse(list, wxEVT_RIGHT_DOWN, At(1).x, At(1).y);
    ASSERT_EQ(view.GetCommands().m_nSelectionKind, kSelectionEnclosures);
    const std::unique_ptr<wxMenu> menu = view.CreateContextMenu();
    ASSERT_NE(menu, nullptr);
    // Every command of the view but Delete under its own label; the page's
    // tray checked.
    for (const UINT command :
         {ID_PAGE_TRAY_FIRST, ID_PAGE_TRAY_LAST, ID_PAGE_MOVE, ID_PAGE_ADD, ID_PAGE_DELETE,
          ID_VM_PAGE_ADD, ID_VM_PAGE_DELETE, ID_EDIT_SELECT_ALL}) {
        SCOPED_TRACE(command);
        const wxMenuItem* item = menu->FindItem(langres::WindowId(command));
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->GetItemLabelText().empty());
        EXPECT_EQ(views::CThumbnailView::CommandOfWindowId(item->GetId()), command);
    }
    EXPECT_TRUE(menu->FindItem(langres::WindowId(ID_PAGE_TRAY_FIRST + 2))->IsChecked());
    EXPECT_FALSE(menu->FindItem(langres::WindowId(ID_PAGE_TRAY_FIRST + 1))->IsChecked());
    EXPECT_TRUE(menu->FindItem(langres::WindowId(ID_PAGE_MOVE))->IsEnabled());
    EXPECT_FALSE(menu->FindItem(langres::WindowId(ID_VM_PAGE_ADD))->IsEnabled());

    // Shown at the pointer, pictured and closed again.
    wxMenu* shown = nullptr;
    view.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (shown == nullptr) shown = event.GetMenu();
        event.Skip();
    });
    using Popdown = void (*)(void* menu);
    const auto popdown = reinterpret_cast<Popdown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));
    ASSERT_NE(popdown, nullptr);
    wxTimer close;
    close.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (shown == nullptr) return;
        SaveScreen("thumbnail_context_menu");
        close.Stop();
        popdown(shown->m_menu);
    });
    close.Start(300);
    wxContextMenuEvent request(wxEVT_CONTEXT_MENU, view.GetId(),
                               list.ClientToScreen(wxPoint(At(1).x, At(1).y)));
    request.SetEventObject(&view);
    view.ProcessWindowEvent(request);
    close.Stop();
    EXPECT_NE(shown, nullptr);
}

// The address list of three rows in the frame, and the pane over it.
class AddressPaneTest : public PanesTest {
protected:
    void SetUp() override {
        PanesTest::SetUp();
        const std::string path = m_temp.path().string() + "/addresses.csv";
        WriteAll(path,
                 "\xEF\xBB\xBFName,Street,Town\nAnna,Elm 1,Oslo\nBo,Oak 2,Umea\nCy,Ash 3,Riga\n");
        m_doc->Addresses().ListForTests().Load(win32::FromLinuxPath(path).c_str(),
                                               STRING_CODE_UTF8);
        ASSERT_EQ(m_doc->Addresses().ListForTests().GetRowCount(), 3u);
        m_pane = new views::AddressNaviPane(m_window, *m_doc, [this] { ++m_selectTools; });
        m_pane->SetSize(602, 302);
        windowtest::ShowAndSettle(*m_window);
    }

    views::AddressNaviPane* m_pane = nullptr;
    int m_selectTools = 0;
};

TEST_F(AddressPaneTest, LoadedAddressesShowAndTheFirstRowIsChosen) {
    m_pane->OnUpdate(HINT_ADDRESSES_LOADED, nullptr);
    views::AddressNaviCtrl& list = m_pane->GetView().GetList();
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(0), list.GetClientSize().x / 3);
    wxListItem title;
    title.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list.GetColumn(2, title));
    EXPECT_EQ(title.GetText(), "Town");
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 1), "Oak 2");
    EXPECT_EQ(m_doc->Addresses().GetCurrentRow(), 0);
    Settle();
    windowtest::SaveScreenshot(*m_window, "address_pane");
}

TEST_F(AddressPaneTest, AChosenRowBecomesTheCurrentAddress) {
    m_pane->OnUpdate(HINT_ADDRESSES_LOADED, nullptr);
    views::AddressNaviCtrl& list = m_pane->GetView().GetList();
    const struct {
        EDITMODE editMode;
        int row;
        int selectTools;
    } rows[] = {
        {EDITMODE_MAIL_NAVIGATION, 2, 1},
        {EDITMODE_FRONT, 1, 1},  // the panel's tool stays
        {EDITMODE_WHOLE_SHEET, 0, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        m_doc->SetEditMode(row.editMode);
        m_views.hints.clear();
        for (long item = 0; item < list.GetItemCount(); ++item) {
            list.SetItemState(item, 0, wxLIST_STATE_SELECTED);
        }
        list.SetItemState(row.row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        EXPECT_EQ(m_doc->Addresses().GetCurrentRow(), row.row);
        // Every address mark shows the chosen row.
        EXPECT_EQ(MarkSceneOf(*m_doc, {}).currentAddressRow, row.row);
        EXPECT_EQ(m_views.hints, std::vector<UPDATEHINT>{HINT_OBJECT_CHANGED});
        EXPECT_EQ(m_selectTools, row.selectTools);
    }
    // Loading addresses again makes the first row current once more.
    list.SetItemState(0, 0, wxLIST_STATE_SELECTED);
    list.SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_EQ(m_doc->Addresses().GetCurrentRow(), 2);
    m_pane->OnUpdate(HINT_ADDRESSES_LOADED, nullptr);
    EXPECT_EQ(m_doc->Addresses().GetCurrentRow(), 0);
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    EXPECT_EQ(list.GetSelectedItemCount(), 1);
}

}  // namespace
}  // namespace doc_test
