// A context menu walked by hand: the keys pass over separators and disabled
// entries as the toolkit's menu does, and go into submenus.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "guitest/windowtest.h"
#include "menuhand.h"

namespace {

enum Entry { kOff = wxID_HIGHEST + 100, kFirst, kSubOff, kSubFirst, kSubSecond, kLast };

// A window whose context menu is a disabled entry, a separator, an entry,
// a submenu of the same kinds and a last entry.
class MenuWindow {
public:
    MenuWindow() {
        m_frame->SetPosition({40, 40});
        m_frame->SetClientSize(300, 200);
        m_panel->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
            if (!hasMenu) return;
            wxMenu menu;
            menu.Append(kOff, "off");
            menu.Enable(kOff, false);
            menu.AppendSeparator();
            menu.Append(kFirst, "first");
            auto* sub = new wxMenu;
            sub->Append(kSubOff, "sub off");
            sub->Enable(kSubOff, false);
            sub->AppendSeparator();
            sub->Append(kSubFirst, "sub first");
            sub->Append(kSubSecond, "sub second");
            menu.AppendSubMenu(sub, "sub");
            menu.Append(kLast, "last");
            m_panel->PopupMenu(&menu);
        });
        m_panel->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { chosen = event.GetId(); });
        windowtest::ShowAndSettle(*m_frame);
    }
    ~MenuWindow() { m_frame->Destroy(); }
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    void Choose(int id) {
        const wxRect area = m_panel->GetScreenRect();
        framedriver::ChooseFromContextMenu(*m_panel, area.GetPosition() + area.GetSize() / 2, id);
    }

    int chosen = 0;
    bool hasMenu = true;

private:
    wxFrame* m_frame = new wxFrame(nullptr, wxID_ANY, "menu");
    wxPanel* m_panel = new wxPanel(m_frame);
};

TEST(MenuHand, ChoosesTheEntryPastSeparatorsAndDisabledEntries) {
    MenuWindow window;
    for (const int id : {kSubSecond, kLast, kFirst}) {
        SCOPED_TRACE(id);
        window.chosen = 0;
        window.Choose(id);
        EXPECT_EQ(window.chosen, id);
    }
}

TEST(MenuHand, RefusesADisabledEntryAndClosesTheMenu) {
    MenuWindow window;
    EXPECT_NONFATAL_FAILURE(window.Choose(kSubOff), "no enabled entry");
    EXPECT_EQ(window.chosen, 0);
    window.Choose(kFirst);
    EXPECT_EQ(window.chosen, kFirst) << "the menu opens again after Escape closed it";
}

// A click that opens no menu fails as soon as the application took it.
TEST(MenuHand, FailsWhenTheClickOpensNoMenu) {
    MenuWindow window;
    window.hasMenu = false;
    EXPECT_NONFATAL_FAILURE(window.Choose(kFirst), "no menu opened");
    EXPECT_EQ(window.chosen, 0);
}

}  // namespace
