// The ribbon used from the keyboard with the display server's keys: F10
// puts the keyboard on the active tab, Left and Right move along the tabs
// and the buttons, Enter gives a button's command and Escape leaves. And the
// quick access toolbar customized through its menu and the customize dialog.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/textentry.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/appsession.h"
#include "fennocshell/commands/commandids.h"
#include "fennocshell/quickaccess.h"
#include "fennocshell/ribbon/customize.h"
#include "fennocshell/ribbon/quickaccessbar.h"
#include "fennocshell/userprofile.h"
#include "frame/fennocribbonbar.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"
#include "menuhand.h"
#include "pointerhand.h"

namespace {

using framedriver::Settle;
using shell::ribbon::RibbonKeyStop;

class RibbonKeys : public framedriver::StartedApp {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        m_ribbon = m_frame->GetRibbonBar();
        ASSERT_NE(m_ribbon, nullptr);
        // The keys go to the window under the pointer: the frame's middle.
        ASSERT_TRUE(framedriver::MoveByHand(m_frame->GetScreenRect().GetPosition() +
                                            m_frame->GetScreenRect().GetSize() / 2));
        Settle();
    }

    static void Press(int key) { framedriver::PressKey(key); }

    // A click of the display server's pointer at a point of the window.
    static void ClickAt(wxWindow& window, wxPoint at) {
        ASSERT_TRUE(framedriver::ClickByHand(window.ClientToScreen(at)))
            << "the display took no click";
        Settle();
    }

    RibbonKeyStop Tab(std::size_t category) {
        return {RibbonKeyStop::Kind::Tab, m_ribbon->GetCategory(category), 0};
    }

    CFennocRibbonBar* m_ribbon = nullptr;
};

TEST_F(RibbonKeys, LeftAndRightWalkTheTabsAndTheActiveCategorysButtons) {
    m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_VARIABLE_MAIL);
    Settle();
    ASSERT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_VARIABLE_MAIL));

    Press(WXK_F10);
    ASSERT_TRUE(m_ribbon->IsKeyboardNavigating());
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_VARIABLE_MAIL));

    // A tab reached makes its category the active one.
    Press(WXK_LEFT);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_START));
    EXPECT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_START));
    windowtest::SaveScreenshot(*m_frame, "ribbon-keys-tab");
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_VARIABLE_MAIL));
    EXPECT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_VARIABLE_MAIL));

    // Past the last tab: the active category's first enabled button.
    const std::vector<RibbonKeyStop> stops = m_ribbon->KeyStops();
    ASSERT_GE(stops.size(), 3u);
    ASSERT_EQ(stops[2].kind, RibbonKeyStop::Kind::Button);
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), stops[2]);
    windowtest::SaveScreenshot(*m_frame, "ribbon-keys-button");
    // Past the last place the category's own tab: the category stays.
    for (std::size_t step = 2; step < stops.size(); ++step) Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_VARIABLE_MAIL));
    EXPECT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_VARIABLE_MAIL));
    // Round at the ends of the tabs: before the first tab, that category's
    // last place, and past it the first tab again.
    Press(WXK_LEFT);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_START));
    const RibbonKeyStop last = m_ribbon->KeyStops().back();
    EXPECT_EQ(last.kind, RibbonKeyStop::Kind::Button);
    Press(WXK_LEFT);
    EXPECT_EQ(m_ribbon->KeyFocus(), last);
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_START));

    Press(WXK_ESCAPE);
    EXPECT_FALSE(m_ribbon->IsKeyboardNavigating());

    // Minimised, the ribbon's tabs are only focused; no element is
    // reached.
    ASSERT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_START));
    m_ribbon->ShowPanels(false);
    Settle();
    ASSERT_TRUE(m_ribbon->IsMinimized());
    Press(WXK_F10);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_START));
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_VARIABLE_MAIL));
    EXPECT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_START));
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_START));
    Press(WXK_ESCAPE);
    m_ribbon->ShowPanels(true);
}

TEST_F(RibbonKeys, EnterOnAButtonGivesItsCommand) {
    Press(WXK_F10);
    ASSERT_TRUE(m_ribbon->IsKeyboardNavigating());
    // The start category's buttons: New, then Open.
    const std::vector<RibbonKeyStop> stops = m_ribbon->KeyStops();
    const auto open = std::find(stops.begin(), stops.end(),
                                RibbonKeyStop{RibbonKeyStop::Kind::Button,
                                              m_ribbon->FindButtonBar(framedriver::ID_FILE_OPEN),
                                              framedriver::ID_FILE_OPEN});
    ASSERT_NE(open, stops.end());
    while (m_ribbon->KeyFocus() != *open) {
        const RibbonKeyStop before = m_ribbon->KeyFocus();
        Press(WXK_RIGHT);
        ASSERT_NE(m_ribbon->KeyFocus(), before);
    }
    bool chooserOpened = false;
    framedriver::WhenOpens<wxFileDialog>([&](wxFileDialog& chooser) {
        chooserOpened = true;
        chooser.EndModal(wxID_CANCEL);
    });
    Press(WXK_RETURN);
    EXPECT_TRUE(windowtest::PumpUntil([&] { return chooserOpened; }, std::chrono::seconds(10)))
        << "Enter on Open opens the package chooser";
    EXPECT_FALSE(m_ribbon->IsKeyboardNavigating());
}

// On an empty start Save As and Print are greyed: the keyboard passes them
// by, round the whole ribbon. Up and Down leave it where it rests, still
// shown there.
TEST_F(RibbonKeys, GreyedButtonsArePassedByAndUpAndDownKeepThePlace) {
    wxRibbonButtonBar* file = m_ribbon->FindButtonBar(framedriver::ID_FILE_SAVE_AS);
    wxRibbonButtonBar* print = m_ribbon->FindButtonBar(framedriver::ID_FILE_PRINT);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(print, nullptr);
    const RibbonKeyStop saveAs{RibbonKeyStop::Kind::Button, file, framedriver::ID_FILE_SAVE_AS};
    const RibbonKeyStop printStop{RibbonKeyStop::Kind::Button, print, framedriver::ID_FILE_PRINT};
    const RibbonKeyStop open{RibbonKeyStop::Kind::Button,
                             m_ribbon->FindButtonBar(framedriver::ID_FILE_OPEN),
                             framedriver::ID_FILE_OPEN};
    for (const int id : {framedriver::ID_FILE_SAVE_AS, framedriver::ID_FILE_PRINT}) {
        wxUpdateUIEvent rule(id);
        rule.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(rule);
        ASSERT_TRUE(rule.GetSetEnabled() && !rule.GetEnabled()) << id << " is greyed";
    }
    windowtest::SaveScreenshot(*m_frame, "ribbon-keys-greyed");

    Press(WXK_F10);
    ASSERT_TRUE(m_ribbon->IsKeyboardNavigating());
    const RibbonKeyStop start = m_ribbon->KeyFocus();
    std::vector<RibbonKeyStop> reached;
    do {
        Press(WXK_RIGHT);
        reached.push_back(m_ribbon->KeyFocus());
    } while (m_ribbon->KeyFocus() != start && reached.size() < 100);
    EXPECT_EQ(m_ribbon->KeyFocus(), start) << "Right goes round the ribbon";
    EXPECT_EQ(std::count(reached.begin(), reached.end(), saveAs), 0);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), printStop), 0);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), open), 1);

    for (std::size_t step = 0; step < reached.size() && m_ribbon->KeyFocus() != open; ++step) {
        Press(WXK_RIGHT);
    }
    ASSERT_EQ(m_ribbon->KeyFocus(), open);
    for (const int key : {WXK_DOWN, WXK_UP}) {
        Press(key);
        EXPECT_TRUE(m_ribbon->IsKeyboardNavigating()) << key;
        EXPECT_EQ(m_ribbon->KeyFocus(), open) << key;
    }
    windowtest::SaveScreenshot(*m_frame, "ribbon-keys-down");
    Press(WXK_ESCAPE);
    EXPECT_FALSE(m_ribbon->IsKeyboardNavigating());
}

// A button clicked by hand opens its dialog; the pointer leaves the button
// while the dialog is up. Once the dialog is gone the button and its panel
// no longer look as if the pointer were over them.
TEST_F(RibbonKeys, AButtonLetsGoOfItsHighlightAfterItsDialog) {
    wxRibbonButtonBar* file = m_ribbon->FindButtonBar(framedriver::ID_FILE_OPEN);
    ASSERT_NE(file, nullptr);
    auto* panel = dynamic_cast<wxRibbonPanel*>(file->GetParent());
    ASSERT_NE(panel, nullptr);
    // The picture half of the button: its drop-down half lists recent files.
    const wxRect button = file->GetItemRect(framedriver::ID_FILE_OPEN);
    const wxPoint picture =
        file->ClientToScreen(wxPoint(button.x + button.width / 2, button.y + button.height / 4));
    const wxPoint away = m_frame->GetScreenRect().GetPosition() +
                         wxPoint(m_frame->GetSize().x / 2, m_frame->GetSize().y * 3 / 4);
    bool chooserOpened = false;
    framedriver::WhenOpens<wxFileDialog>([&](wxFileDialog& chooser) {
        chooserOpened = true;
        EXPECT_TRUE(framedriver::MoveByHand(away));
        chooser.EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(framedriver::ClickByHand(picture));
    ASSERT_TRUE(windowtest::PumpUntil([&] { return chooserOpened; }, std::chrono::seconds(10)))
        << "Open opens the package chooser";
    // The display's crossing reaches the ribbon once the dialog's grab ends.
    windowtest::PumpUntil([&] { return file->GetHoveredItem() == nullptr && !panel->IsHovered(); },
                          std::chrono::seconds(5));
    Settle();
    EXPECT_EQ(file->GetHoveredItem(), nullptr) << "Open still looks hovered";
    EXPECT_FALSE(panel->IsHovered()) << "its panel still looks hovered";
    windowtest::SaveScreenshot(*m_frame, "ribbon-after-dialog");
}

// An edit of the ribbon reached with the keys takes the keyboard; Right
// and Left move its caret (the edit's own keys) until the caret stands at
// the text's end or start, and then go on; Escape gives the keyboard back.
TEST_F(RibbonKeys, AnEditReachedTakesTheKeyboardUntilItsTextEnds) {
    // The layout's edits take input once the frame's commands are on, as
    // with a document set up.
    m_frame->m_bCommandsEnabled = TRUE;
    Settle();
    Press(WXK_F10);
    const std::vector<RibbonKeyStop> stops = m_ribbon->KeyStops();
    const auto edit = std::find_if(stops.begin(), stops.end(), [](const RibbonKeyStop& stop) {
        return stop.kind == RibbonKeyStop::Kind::Window;
    });
    ASSERT_NE(edit, stops.end()) << "the start category shows the layout's edits";
    ASSERT_NE(edit + 1, stops.end());
    while (m_ribbon->KeyFocus() != *edit) {
        const RibbonKeyStop before = m_ribbon->KeyFocus();
        Press(WXK_RIGHT);
        ASSERT_NE(m_ribbon->KeyFocus(), before);
    }
    const auto inEdit = [&] {
        for (wxWindow* at = wxWindow::FindFocus(); at != nullptr; at = at->GetParent()) {
            if (at == edit->window) return true;
        }
        return false;
    };
    ASSERT_TRUE(inEdit()) << "the edit has the keyboard";
    auto* text = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
    ASSERT_NE(text, nullptr);
    ASSERT_GT(text->GetLastPosition(), 1);
    // The caret inside the text: Right is the edit's.
    text->SetInsertionPoint(1);
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), *edit);
    text->SetInsertionPointEnd();
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), *(edit + 1)) << "at the text's end Right goes on";
    // A next edit takes the keyboard too: from the start of its text Left
    // goes back.
    if (auto* next = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus())) {
        next->SetInsertionPoint(0);
    }
    Press(WXK_LEFT);
    ASSERT_EQ(m_ribbon->KeyFocus(), *edit);
    text = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
    ASSERT_NE(text, nullptr);
    text->SetInsertionPoint(0);
    Press(WXK_LEFT);
    EXPECT_EQ(m_ribbon->KeyFocus(), *(edit - 1)) << "at the text's start Left goes back";
    Press(WXK_ESCAPE);
    EXPECT_FALSE(m_ribbon->IsKeyboardNavigating());
    EXPECT_FALSE(inEdit()) << "Escape gives the keyboard back";
}

// A person's road to the customize dialog: the quick access toolbar's
// customize button, its menu's "More Commands...". The command added there
// shows on the toolbar after OK, gives its command from there, and is still
// there when the application starts again.
class QuickAccess : public RibbonKeys {
protected:
    void TearDown() override {
        // The next test's frame starts with the toolbar as it comes.
        shell::RegistryProfile profile(shell::kCompanyKey, shell::kProductKey);
        shell::WriteQuickAccessCommands(profile, shell::DefaultQuickAccessCommands());
        RibbonKeys::TearDown();
    }
};

TEST_F(QuickAccess, MoreCommandsAddsAButtonThatGivesItsCommandAndStays) {
    using shell::ribbon::CFennocRibbonCustomizeDialog;
    using shell::ribbon::CRibbonQuickAccessBar;
    CRibbonQuickAccessBar* toolbar = m_frame->GetQuickAccessBar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->Commands(), shell::DefaultQuickAccessCommands());
    constexpr int kPages = 185;
    const bool paneShown = m_frame->IsPaneShown(m_frame->GetNavigationPane());

    bool opened = false;
    framedriver::WhenOpens<CFennocRibbonCustomizeDialog>([&](CFennocRibbonCustomizeDialog& dialog) {
        opened = true;
        wxListBox& commands = *dialog.Commands();
        const int pages = commands.FindString("    " + langres::WxString(kPages));
        ASSERT_NE(pages, wxNOT_FOUND);
        commands.SetSelection(pages);
        wxCommandEvent chosen(wxEVT_LISTBOX, commands.GetId());
        chosen.SetEventObject(&commands);
        chosen.SetInt(pages);
        commands.HandleWindowEvent(chosen);
        framedriver::ClickEnabled(dialog, CFennocRibbonCustomizeDialog::kAddButton);
        EXPECT_EQ(dialog.QuickAccess()->GetString(dialog.QuickAccess()->GetCount() - 1),
                  langres::WxString(kPages));
        windowtest::SaveScreenshot(dialog, "ribbon-customize");
        framedriver::ClickEnabled(dialog, wxID_OK);
    });
    // The menu the customize button drops: its one item chosen with the keys.
    const wxRect customize = toolbar->GetToolRect(CRibbonQuickAccessBar::kCustomizeButton);
    framedriver::ChooseFromMenu(
        *toolbar, toolbar->ClientToScreen(customize.GetPosition() + customize.GetSize() / 2),
        framedriver::HandButton::Left, CRibbonQuickAccessBar::kMoreCommands);
    ASSERT_TRUE(windowtest::PumpUntil([&] { return opened; }, std::chrono::seconds(10)))
        << "More Commands... opens the customize dialog";
    Settle();

    std::vector<int> expected = shell::DefaultQuickAccessCommands();
    expected.push_back(kPages);
    EXPECT_EQ(toolbar->Commands(), expected);
    windowtest::SaveScreenshot(*m_frame, "ribbon-quickaccess");
    const wxRect pages = toolbar->GetToolRect(kPages);
    ASSERT_FALSE(pages.IsEmpty());
    ClickAt(*toolbar, pages.GetPosition() + pages.GetSize() / 2);
    EXPECT_TRUE(windowtest::PumpUntil([&] {
        return m_frame->IsPaneShown(m_frame->GetNavigationPane()) != paneShown;
    })) << "the toolbar's button gives its command: the page list shown or hidden";

    ASSERT_NO_FATAL_FAILURE(Close());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NE(m_frame->GetQuickAccessBar(), nullptr);
    EXPECT_EQ(m_frame->GetQuickAccessBar()->Commands(), expected);
}

}  // namespace
