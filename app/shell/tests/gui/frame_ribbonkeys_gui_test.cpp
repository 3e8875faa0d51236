// The ribbon used from the keyboard with the display server's keys: F10
// puts the keyboard on the active tab, Left and Right move along the tabs
// and the buttons, Enter gives a button's command and Escape leaves.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/appsession.h"
#include "fennocshell/commands/commandids.h"
#include "frame/fennocribbonbar.h"
#include "frame/mainframe.h"
#include "framedriver.h"
#include "frameids.h"
#include "guitest/windowtest.h"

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
        wxUIActionSimulator pointer;
        pointer.MouseMove(m_frame->GetScreenRect().GetPosition() +
                          m_frame->GetScreenRect().GetSize() / 2);
        Settle();
    }

    // A key pressed and let go on the display server; then the toolkit
    // settles.
    static void Press(int key) {
        wxUIActionSimulator keys;
        keys.Char(key);
        windowtest::PumpUntil([] { return false; }, std::chrono::milliseconds(150));
        Settle();
    }

    RibbonKeyStop Tab(std::size_t category) {
        return {RibbonKeyStop::Kind::Tab, m_ribbon->GetCategory(category), 0};
    }

    CFennocRibbonBar* m_ribbon = nullptr;
};

TEST_F(RibbonKeys, LeftAndRightWalkTheTabsAndTheActiveCategorysButtons) {
    m_frame->ShowRibbonForPattern0(true);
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

    // Past the last tab: the active category's first button, then the next.
    const std::vector<RibbonKeyStop> stops = m_ribbon->KeyStops();
    ASSERT_GE(stops.size(), 4u);
    ASSERT_EQ(stops[2].kind, RibbonKeyStop::Kind::Button);
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), stops[2]);
    Press(WXK_RIGHT);
    EXPECT_EQ(m_ribbon->KeyFocus(), stops[3]);
    windowtest::SaveScreenshot(*m_frame, "ribbon-keys-button");
    // Round from the first tab to the last place.
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    EXPECT_EQ(m_ribbon->KeyFocus(), Tab(shell::CATEGORY_START));
    const RibbonKeyStop last = m_ribbon->KeyStops().back();
    EXPECT_EQ(last.kind, RibbonKeyStop::Kind::Button);
    Press(WXK_LEFT);
    EXPECT_EQ(m_ribbon->KeyFocus(), last);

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

}  // namespace
