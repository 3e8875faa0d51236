// The frame's ribbon elements driven as the user drives them, their values
// reaching the frame; the unit of the length edits, the zoom commands, the
// frame's timers, its update rules and its recent files.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/spinbutt.h>
#include <wx/vlbox.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/appsession.h"
#include "app/appstrings.h"
#include "document/fennocdoc.h"
#include "fennocshell/ribbon/colorbutton.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "frame/ribbonfontcombo.h"
#include "framedriver.h"
#include "guitest/windowtest.h"

namespace {

using framedriver::Settle;
using namespace shell::ribbon;

// Depth-first search below root for the first window of type T. Each child is tried before its own
// subtree, root itself is never tried, and the result is nullptr when nothing matches.
template <typename T>
T* FindChild(wxWindow* root) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* found = FindChild<T>(child)) return found;
    }
    return nullptr;
}

// One recorded menu command. The defaulted equality lets EXPECT_EQ compare whole vectors of
// expected and received commands.
struct Command {
    int id = 0;
    long value = 0;
    std::string text;
    bool operator==(const Command&) const = default;
};

// Found by argument-dependent lookup, so googletest prints a failing Command as {id, value,
// "text"} instead of raw bytes.
void PrintTo(const Command& c, std::ostream* out) {
    *out << "{" << c.id << ", " << c.value << ", \"" << c.text << "\"}";
}

// A started application whose frame records every command it receives.
class FrameRibbon : public framedriver::StartedApp {
protected:
    // Start has to succeed before anything else runs. The handler bound here records every menu
    // command the frame receives, as id, extra long and string. Each test clears the commands
    // vector itself, so the vector holds only what has been sent since the last clear.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        frame = m_frame;
        document = m_session->Document();
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            // Skip lets the frame's own handlers still act on the command after it is recorded;
            // without it, the recording handler would end the command's processing.
            event.Skip();
            commands.push_back(
                {event.GetId(), event.GetExtraLong(), event.GetString().utf8_string()});
        });
        // Shows the context category, so its elements are shown along with the other categories'.
        frame->GetRibbonBar()->ShowContextCategory(true);
        Settle();
    }

    template <typename T>
    T* Element(int id) {
        auto* element = dynamic_cast<T*>(shell::FindElement(frame, id));
        EXPECT_NE(element, nullptr) << id;
        return element;
    }
    // The length unit chosen with the printer properties (0 millimetres).
    void ChooseUnit(int unit) {
        const APPPROFILEINFO& profile = document->Printing().GetAppProfile();
        document->Printing().ChoosePrinter(
            {profile.printerName, profile.driverName, unit, profile.maxEnclosurePages}, nullptr);
    }

    CMainFrame* frame = nullptr;
    CFennocDoc* document = nullptr;
    // Every menu command since the last clear, in the order the frame received them.
    std::vector<Command> commands;
};

// A press on the upper arrow of a numeric edit's spin button.
void SpinUp(CRibbonNumEditBase* edit) {
    // A left press at (3, 1), near the top of the spin button, followed by a release. Both are
    // handed straight to the spin button's handler rather than through the display server.
    CRibbonSpinButton* spin = edit->SpinCtrl();
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(3, 1));
    press.SetEventObject(spin);
    spin->HandleWindowEvent(press);
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetEventObject(spin);
    spin->HandleWindowEvent(release);
}

TEST_F(FrameRibbon, EachElementSendsItsValueToTheFrame) {
    // One address mark selected: the update rules enable the elements.
    frame->m_bCommandsEnabled = TRUE;
    frame->SetViewRuleProvider([] {
        shell::ViewRuleState view;
        view.exists = true;
        view.selected = 1;
        view.oneAddressMark = true;
        return view;
    });
    // Applies the update rules at once instead of waiting for idle time, so the assertion below
    // sees the enabled state.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(Element<CRibbonNumEditBase>(32895)->SpinCtrl()->IsEnabled());
    struct Case {
        const char* what;
        std::function<void()> drive;
        std::vector<Command> expected;
    };
    // Typed and spun edits send two commands: first a live one with extra long 1, then the
    // committed one with 0. A drop-down pick sends its row index as the value, e.g. row 3 arrives
    // as {32890, 3, "1 pt"}.
    const Case cases[] = {
        {"width typed: live, then committed",
         [&] { framedriver::TypeInto(*Element<CRibbonNumEditBase>(32894), "25"); },
         {{32894, 1, "25.0 mm"}, {32894, 0, "25.0 mm"}}},
        {"rotation spun",
         [&] { SpinUp(Element<CRibbonNumEditBase>(32895)); },
         {{32895, 1, "90"}, {32895, 0, "90 \u00B0"}}},
        {"line width chosen from the drop-down",
         [&] {
             auto* list = Element<CRibbonListButton>(32890);
             list->ShowPopup();
             // The drop-down's rows are the list box inside the popup that ShowPopup opened under
             // the list button.
             auto* rows = FindChild<wxVListBox>(FindChild<wxPopupTransientWindow>(list));
             ASSERT_NE(rows, nullptr);
             EXPECT_EQ(rows->GetItemCount(), 9u);
             // The selection event a click on row 3 would produce, sent to the list box directly.
             wxCommandEvent pick(wxEVT_LISTBOX, rows->GetId());
             pick.SetEventObject(rows);
             pick.SetInt(3);
             rows->HandleWindowEvent(pick);
         },
         {{32890, 3, "1 pt"}}},
        {"fill colour button clicked",
         [&] {
             auto* button = Element<ExtraMFCRibbonColorButton>(32883);
             // A plain click on the fill colour button sends its current colour, expected here as
             // 0xFFFFFF, with no text.
             wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, 32883, button);
             button->HandleWindowEvent(click);
         },
         {{32883, 0xFFFFFF, ""}}},
        {"text colour: first theme colour of the palette",
         [&] {
             auto* button = Element<ExtraMFCRibbonColorButton>(32885);
             button->ShowPopup();
             auto* popup = FindChild<wxPopupTransientWindow>(button);
             ASSERT_NE(popup, nullptr);
             // Below the automatic button at the top and the group's label.
             wxMouseEvent up(wxEVT_LEFT_UP);
             // A quarter of the popup's height lands in the first row of theme colours.
             up.SetPosition(wxPoint(12, popup->GetClientSize().y / 4));
             up.SetEventObject(popup);
             popup->HandleWindowEvent(up);
         },
         {}},
        {"text direction picked in the gallery",
         [&] {
             auto* gallery = Element<CRibbonGallery>(32887);
             gallery->Select(1);
             // Select alone sends nothing; the selection event after it is what sends item 1 to
             // the frame.
             wxRibbonGalleryEvent chosen(wxEVT_RIBBONGALLERY_SELECTED, gallery->GetId());
             chosen.SetEventObject(gallery);
             gallery->HandleWindowEvent(chosen);
         },
         {{32887, 1, ""}}},
        {"prefix typed",
         [&] { Element<CRibbonTextEditComboBox>(32938)->Combo()->SetValue("Dr."); },
         {{32938, 0, "Dr."}}},
        {"font size chosen",
         [&] {
             wxComboBox* combo = Element<CRibbonTextEditComboBox>(32879)->Combo();
             combo->SetSelection(combo->FindString("12"));
             wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
             chosen.SetEventObject(combo);
             // The event carries the chosen text itself, and that text is what the frame receives
             // as the command's string.
             chosen.SetString("12");
             combo->HandleWindowEvent(chosen);
         },
         {{32879, 0, "12"}}},
        {"font face chosen by its name",
         [&] {
             CFontCombo* combo = Element<CMFCRibbonFontComboBox>(32878)->Combo();
             // Selects by face name; the command then carries that name as its text.
             combo->SelectFace(u"DejaVu Sans");
             wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
             chosen.SetEventObject(combo);
             combo->HandleWindowEvent(chosen);
         },
         {{32878, 0, "DejaVu Sans"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each case, so each case compares only the commands its own driving
        // produced.
        commands.clear();
        c.drive();
        Settle();
        // An empty expectation marks the palette case. Its colour is not known in advance, so the
        // one command must carry whatever colour the button holds afterwards, and that colour must
        // not be 0.
        if (c.expected.empty()) {
            // The palette's colour is the one the button then holds.
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].id, 32885);
            EXPECT_EQ(commands[0].value, Element<ExtraMFCRibbonColorButton>(32885)->Colour());
            EXPECT_NE(commands[0].value, 0);
            continue;
        }
        EXPECT_EQ(commands, c.expected);
    }
}

TEST_F(FrameRibbon, ListButtonsShowTheirPicturesWhereBuilt) {
    // Alignment and line style beside the picture on its left; the line
    // widths read their width left of the line.
    const std::pair<int, PicturePlace> cases[] = {
        {32886, PicturePlace::Left}, {32892, PicturePlace::Left}, {32890, PicturePlace::Right}};
    // 32886 and 32892 must place their picture on the left; 32890 on the right.
    for (const auto& [id, place] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Element<CRibbonListButton>(id)->Place(), place);
    }
}

TEST_F(FrameRibbon, PaletteNamesTheColourUnderTheMouse) {
    auto* button = Element<ExtraMFCRibbonColorButton>(32884);
    button->ShowPopup();
    auto* popup = FindChild<wxPopupTransientWindow>(button);
    ASSERT_NE(popup, nullptr);
    // The theme colours below their group's label, the shades one row later.
    const int themeTop = 4 + button->GetCharHeight() + 2;
    // Swatches are 19 pixels apart across. A row down adds 19 plus a 4-pixel gap, and the +8 aims
    // at a swatch's middle. Each point is paired with the string id its tooltip must show.
    const std::pair<wxPoint, UINT> cases[] = {{{12, themeTop + 8}, 401},
                                              {{12 + 19, themeTop + 8}, 402},
                                              {{12, themeTop + 19 + 4 + 8}, 411}};
    for (const auto& [at, name] : cases) {
        SCOPED_TRACE(name);
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(at);
        move.SetEventObject(popup);
        popup->HandleWindowEvent(move);
        EXPECT_EQ(popup->GetToolTipText(), shell::AppString(name));
    }
    // Closes the palette opened above.
    popup->Dismiss();
}

TEST_F(FrameRibbon, UnitReachesEveryLengthEditWithItsDecimals) {
    auto* width = Element<CMFCRibbonUnitNumEdit>(32894);
    auto* x = Element<CMFCRibbonUnitNumEdit>(32900);
    // Set once in millimetres. The inch case must read 1.00 inch with two decimals; switching back
    // must give 25.4 mm again, one decimal, so the conversion is reversible.
    width->SetTextAll(u"25.4 mm");
    struct Case {
        const char* unit;
        std::u16string widthText;
    };
    // Both the width and the x edit must take the unit, showing that one choice reaches every
    // length edit.
    for (const Case& c : {Case{"inch", u"1.00 inch"}, Case{"mm", u"25.4 mm"}}) {
        SCOPED_TRACE(c.unit);
        ChooseUnit(std::string(c.unit) == "inch" ? 1 : 0);
        EXPECT_EQ(width->Unit(), langres::FromWx(c.unit));
        EXPECT_EQ(x->Unit(), langres::FromWx(c.unit));
        EXPECT_EQ(width->Text(), c.widthText);
        EXPECT_EQ(width->EditCtrl()->GetValue(), langres::ToWx(c.widthText));
    }
}

TEST_F(FrameRibbon, SizeAndPositionShowInTheUnitOrEmptyWhenTheyDiffer) {
    struct Case {
        const char* unit;
        bool differs;
        std::u16string first, second, x, y;
    };
    const Case cases[] = {
        {"mm", false, u"25.4 mm", u"12.7 mm", u"50.8 mm", u"0.0 mm"},
        {"inch", false, u"1.00 inch", u"0.50 inch", u"2.00 inch", u"0.00 inch"},
        {"mm", true, u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        ChooseUnit(std::string(c.unit) == "inch" ? 1 : 0);
        // Sizes are shown as absolute values.
        frame->SetSizeEditTexts(c.differs, c.differs, -96.0, 48.0);
        frame->SetPositionEditTexts(c.differs, c.differs, 192.0, 0.0);
        EXPECT_EQ(Element<CRibbonNumEditBase>(32894)->Text(), c.first);
        EXPECT_EQ(Element<CRibbonNumEditBase>(32893)->Text(), c.second);
        EXPECT_EQ(Element<CRibbonNumEditBase>(32900)->Text(), c.x);
        EXPECT_EQ(Element<CRibbonNumEditBase>(32901)->Text(), c.y);
    }
}

// The main view as the zoom commands see it.
class FakeZoom final : public shell::IZoomTarget {
public:
    void ZoomTo(int percent) override { calls.push_back(percent); }
    // Records a fit as the negated mode. Mode 1 reports 87 percent, any other mode 42, so the
    // indicator's value shows which fit ran.
    int ZoomToFit(int mode) override {
        calls.push_back(-mode);
        return mode == 1 ? 87 : 42;
    }
    // Holds every zoom request in order; the test clears it at the start of each case.
    std::vector<int> calls;  // percentages, and -1 / -2 for the fits
};

TEST_F(FrameRibbon, ZoomCommandsReachTheViewAndTheIndicator) {
    FakeZoom view;
    frame->SetZoomTarget(&view);
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<int> calls;
        int shown;
    };
    // Builds a case that sends a zoom menu item as if it came from the menu button with id 32219.
    const auto menu = [&](int id) {
        return [this, id] {
            // The zoom menu button's menu sends its items to the frame.
            auto* button = Element<CRibbonPopMenuButton>(32219);
            wxCommandEvent item(wxEVT_MENU, id);
            item.SetEventObject(button);
            button->HandleWindowEvent(item);
        };
    };
    const Case cases[] = {
        {"slider moved",
         [&] {
             frame->GetZoomSlider()->SetValue(150);
             wxCommandEvent moved(wxEVT_SLIDER, shell::ID_ZOOM_SLIDER);
             moved.SetEventObject(frame->GetZoomSlider());
             frame->GetZoomSlider()->HandleWindowEvent(moved);
         },
         {150},
         150},
        {"125 from the zoom menu", menu(32226), {125}, 125},
        {"25 from the zoom menu", menu(32229), {25}, 25},
        {"100 button",
         [&] {
             wxRibbonButtonBar* bar = frame->GetRibbonBar()->FindButtonBar(32220);
             ASSERT_NE(bar, nullptr);
             wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, 32220, bar);
             bar->HandleWindowEvent(click);
         },
         {100},
         100},
        {"page width", [&] { frame->OnZoom(32221); }, {-1}, 87},
        {"whole page", [&] { frame->OnZoom(32222); }, {-2}, 42},
        {"menu button shows the slider only",
         [&] {
             frame->GetZoomSlider()->SetValue(60);
             // With a slider value of 60 and no zoom call expected, the indicator must follow the
             // slider alone.
             frame->OnZoom(32219);
         },
         {},
         60},
    };
    // Each case checks that the view got the expected calls and that m_nZoomPercent, the status
    // pane text (e.g. "125%") and the slider all show the same value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.calls.clear();
        c.send();
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(frame->m_nZoomPercent, c.shown);
        EXPECT_EQ(frame->GetStatusPaneText(commands::ID_ZOOM_TEXT),
                  wxString::Format("%d%%", c.shown));
        EXPECT_EQ(frame->GetZoomSlider()->GetValue(), c.shown);
    }
    // Without a view a fit changes nothing; a fixed zoom is still shown.
    frame->SetZoomTarget(nullptr);
    frame->OnZoom(32221);
    EXPECT_EQ(frame->m_nZoomPercent, 60);
    frame->OnZoom(32224);
    EXPECT_EQ(frame->m_nZoomPercent, 175);
}

TEST_F(FrameRibbon, TypedMailNumberIsHeldToTheMailsASecondLater) {
    // Twelve mails, so typed numbers are held to the range 1 to 12.
    document->MailRun().StateForTests().m_nMailCount = 12;
    frame->ShowMailNavigation();
    auto* number = Element<CMFCRibbonMailNumEdit>(commands::ID_MAIL_NUMBER_EDIT);
    struct Case {
        const char* typed;
        std::u16string shown;
        int mail;
    };
    // 999 becomes 12, 0 becomes 1, and 7 stays 7.
    for (const Case& c : {Case{"999", u"12", 12}, Case{"0", u"1", 1}, Case{"7", u"7", 7}}) {
        SCOPED_TRACE(c.typed);
        framedriver::TypeInto(*number, c.typed);
        EXPECT_EQ(commands.back().id, commands::ID_MAIL_NUMBER_EDIT);
        // Polls for up to 30 seconds, sleeping 20 ms and settling each round, so a delayed move to
        // the mail is waited for.
        const wxLongLong start = wxGetLocalTimeMillis();
        while (document->MailRun().State().m_nCurrentMail != c.mail &&
               wxGetLocalTimeMillis() - start < 30000) {
            wxMilliSleep(20);
            Settle();
        }
        EXPECT_EQ(number->Text(), c.shown);
        EXPECT_EQ(document->MailRun().State().m_nCurrentMail, c.mail);
    }
}

// The update rules as the toolkit asks for them: for a ribbon button, an
// element's window and the zoom slider.
TEST_F(FrameRibbon, UpdateRequestsFollowTheFramesFlags) {
    // Sends the toolkit's update request for the id to the window. A state counts only if a
    // handler set it, so an unanswered request reads as disabled and unchecked. The result pairs
    // enabled with checked.
    const auto state = [&](wxWindow* window, int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
        return std::pair{event.GetSetEnabled() && event.GetEnabled(),
                         event.GetSetChecked() && event.GetChecked()};
    };
    wxRibbonButtonBar* saveBar = frame->GetRibbonBar()->FindButtonBar(57603);
    auto* width = Element<CRibbonNumEditBase>(32894);
    wxSlider* slider = frame->GetZoomSlider();
    shell::ViewRuleState view;
    // The provider captures the local view by reference, so changes made by the cases take effect
    // on the next request.
    frame->SetViewRuleProvider([&] { return view; });
    struct Case {
        const char* what;
        std::function<void()> change;
        bool save, width, slider;
    };
    // The cases build on one another and nothing is undone between them. The width edit turns on
    // only once commands are on, the document is set up and a mark is selected; the slider turns
    // on only in mail navigation mode.
    const Case cases[] = {
        {"before a document", [] {}, false, false, false},
        {"commands on, nothing set up", [&] { frame->m_bCommandsEnabled = TRUE; }, false, false,
         false},
        {"document set up", [&] { document->StateForTests().m_bSetUp = TRUE; }, true, false, false},
        {"an address mark selected",
         [&] {
             view.exists = true;
             view.selected = 1;
             view.oneAddressMark = true;
         },
         true, true, false},
        {"mail navigation mode", [&] { document->SetEditMode(EDITMODE_MAIL_NAVIGATION); }, true,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(state(saveBar, 57603).first, c.save);
        EXPECT_EQ(state(width, width->GetId()).first, c.width);
        EXPECT_EQ(state(slider, shell::ID_ZOOM_SLIDER).first, c.slider);
    }
    // The window takes the state the toolkit asks for at idle time; the
    // context category's page (id 32232) is no command and stays enabled.
    frame->m_bCommandsEnabled = FALSE;
    // With commands off, the recursive update must disable the width edit but leave the context
    // page enabled.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(width->IsEnabled());
    EXPECT_TRUE(frame->GetRibbonBar()->ContextPage()->IsThisEnabled());
    frame->m_bCommandsEnabled = TRUE;
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(width->IsEnabled());
    // The navigation pane's button is checked while the pane shows.
    wxRibbonButtonBar* pane =
        frame->GetRibbonBar()->FindButtonBar(commands::ID_VIEW_NAVIGATION_PANE);
    // The checked state follows the navigation pane's visibility both ways.
    frame->ShowPane(frame->GetNavigationPane(), true);
    EXPECT_TRUE(state(pane, commands::ID_VIEW_NAVIGATION_PANE).second);
    frame->ShowPane(frame->GetNavigationPane(), false);
    EXPECT_FALSE(state(pane, commands::ID_VIEW_NAVIGATION_PANE).second);
    // Removes the provider, since it refers to a local that ends with this test.
    frame->SetViewRuleProvider(nullptr);
}

TEST_F(FrameRibbon, RecentFileOpensOnlyAfterTheSavePromptAndLeavesWhenItFails) {
    shell::RecentFiles& files = frame->RecentFileList();
    while (!files.Entries().empty()) files.Remove(0);
    frame->AddRecentFile(u"/nonexistent/b.vqd");
    // Added last, so a.vqd comes first: "&1 a.vqd" with the first window id, then "&2 b.vqd".
    frame->AddRecentFile(u"/nonexistent/a.vqd");
    // The open button drops down the files, most recent first.
    const std::unique_ptr<wxMenu> menu = frame->RecentFilesMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), langres::WindowId(shell::ID_FILE_MRU_FIRST));
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel(), "&1 a.vqd");
    EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabel(), "&2 b.vqd");
    // Cancel at the save prompt: nothing happens.
    document->SetModifiedFlag(TRUE);
    windowtest::BoxSeen seen;
    windowtest::CloseNextBox(seen, wxID_CANCEL);
    wxCommandEvent chosen(wxEVT_MENU, menu->FindItemByPosition(1)->GetId());
    chosen.SetEventObject(frame);
    frame->ProcessWindowEvent(chosen);
    EXPECT_FALSE(seen.text.empty());
    EXPECT_EQ(document->IsModified(), TRUE);
    EXPECT_EQ(files.Entries().size(), 2u);
    // A file that does not open leaves the list.
    document->SetModifiedFlag(FALSE);
    windowtest::CloseNextBox(seen, wxID_OK);
    // Index 1 is b.vqd. It fails to open, after its box is closed with OK, and leaves the list
    // with only a.vqd.
    EXPECT_FALSE(frame->OpenRecentFile(shell::ID_FILE_MRU_FIRST + 1));
    EXPECT_EQ(files.Entries(), std::vector<std::u16string>{u"/nonexistent/a.vqd"});
    // An index past the list's end opens nothing.
    EXPECT_FALSE(frame->OpenRecentFile(shell::ID_FILE_MRU_FIRST + 3));
}

// The frame's bar as the resource made it: the visual manager in force, the
// one-item context menu checked while minimised, and the printer button's
// text following the printer's fourth feeder.
TEST_F(FrameRibbon, BarHasTheVisualManagerItsMenuAndThePrinterText) {
    CFennocRibbonBar* bar = frame->GetRibbonBar();
    EXPECT_NE(dynamic_cast<CMFCVisualManagerWin7Custom*>(bar->GetArtProvider()), nullptr);
    // In both states the bar's context menu has one item, checked only while the panels are
    // hidden.
    for (const bool minimised : {true, false}) {
        SCOPED_TRACE(minimised);
        bar->ShowPanels(!minimised);
        const std::unique_ptr<wxMenu> menu = bar->RibbonContextMenu();
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        EXPECT_EQ(menu->IsChecked(kMinimizeRibbonCommand), minimised);
    }
    // The page tray button sits in the start category, so that page is made active before its
    // width is measured.
    bar->SetActivePage(static_cast<size_t>(shell::CATEGORY_START));
    wxRibbonButtonBar* buttons = bar->FindButtonBar(static_cast<int>(ID_PAGE_TRAY_LAST));
    ASSERT_NE(buttons, nullptr);
    // The button's width without the printer text; showing the text must widen it, and hiding it
    // must restore this width.
    const int plain = buttons->GetItemRect(static_cast<int>(ID_PAGE_TRAY_LAST)).width;
    frame->ShowPrinterButtonText(true);
    const int feeder = buttons->GetItemRect(static_cast<int>(ID_PAGE_TRAY_LAST)).width;
    EXPECT_GT(feeder, plain);  // string 491 is longer than 486
    frame->ShowPrinterButtonText(false);
    EXPECT_EQ(buttons->GetItemRect(static_cast<int>(ID_PAGE_TRAY_LAST)).width, plain);
}

}  // namespace
