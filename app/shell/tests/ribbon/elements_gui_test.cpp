// The galleries, list button, colour button and text combo box on a ribbon
// panel, each driven as the user drives it with its value reaching the
// frame; and a picture of a ribbon holding them.
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/popupwin.h>
#include <wx/vlbox.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "fennocshell/ribbon/colorbutton.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "guitest/windowtest.h"
#include "piececore/units.h"
#include "ribbonfixture.h"

namespace {

using namespace shell::ribbon;
using ribbontest::RibbonFixture;

// Pictures of a strip, each filled with its own grey.
wxBitmap Strip(int count, int width, int height) {
    // Picture i is filled with grey 40 + 50 i: three pictures give 40, 90 and 140, each with a
    // black border.
    wxBitmap strip(count * width, height);
    wxMemoryDC dc(strip);
    for (int i = 0; i < count; ++i) {
        const auto grey = static_cast<unsigned char>(40 + 50 * i);
        dc.SetBrush(wxBrush(wxColour(grey, grey, grey)));
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(i * width, 0, width, height);
    }
    return strip;
}

template <typename T>
T* FindChild(wxWindow* root) {
    // Depth first in child order: a child is checked before its own children, and nullptr is
    // returned when nothing matches.
    for (wxWindow* child : root->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* found = FindChild<T>(child)) return found;
    }
    return nullptr;
}

void Settle() {
    // Twenty rounds of event processing with 10 ms pauses; Yield(true) returns quietly if a yield
    // is already running.
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

ColourButtonOptions Palette() {
    ColourButtonOptions options;
    // An unnamed group of two reds and a "Standard" group of one blue, followed by the automatic
    // and other-colour labels.
    options.groups.push_back(
        {"", {wxColour(0xC8, 0x0F, 0x12), wxColour(0xFF, 0x14, 0x18)}, false, {}});
    options.groups.push_back({"Standard", {wxColour(0x00, 0x6F, 0xBD)}, false, {}});
    options.automaticLabel = "Automatic";
    options.otherLabel = "More Colors...";
    return options;
}

using ElementsGui = RibbonFixture;

TEST_F(ElementsGui, ListButtonSendsTheChosenItemFromItsDropDown) {
    auto* list =
        new CRibbonListButton(contextPanel, 32890, "Weight", wxNullBitmap, Strip(3, 96, 12), 96,
                              {"0.25 pt", "0.5 pt", "1 pt"}, PicturePlace::Right);
    AddToPanel(contextPanel, list);
    Show();
    // ShowPopup creates a transient popup as a child of the button, holding a wxVListBox of the
    // items.
    list->ShowPopup();
    auto* popup = FindChild<wxPopupTransientWindow>(list);
    ASSERT_NE(popup, nullptr);
    auto* rows = FindChild<wxVListBox>(popup);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetItemCount(), 3u);
    // A list box event with int 2 stands for choosing the third row; the command carries id, index
    // 2 and label "1 pt".
    wxCommandEvent pick(wxEVT_LISTBOX, rows->GetId());
    pick.SetEventObject(rows);
    pick.SetInt(2);
    rows->HandleWindowEvent(pick);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 32890);
    EXPECT_EQ(commands[0].value, 2);
    EXPECT_EQ(commands[0].text, "1 pt");
    EXPECT_EQ(list->Selected(), 2);
}

TEST_F(ElementsGui, ListItemsAreSizedByTheirPicturesAndLabels) {
    auto* beside = new CRibbonListButton(contextPanel, 32892, "Dash", wxNullBitmap,
                                         Strip(2, 96, 12), 96, {"a", "b"}, PicturePlace::Left);
    auto* above = new CRibbonListButton(contextPanel, 32886, "Fill", wxNullBitmap, Strip(2, 32, 32),
                                        32, {"", ""}, PicturePlace::Above);
    wxMemoryDC dc;
    const wxSize besideSize = beside->ItemSize(dc);
    const int widest = std::max(dc.GetTextExtent("a").x, dc.GetTextExtent("b").x);
    // Width is the widest label, the 96-pixel picture, 2 on each side and 11 more: labels 7 and 8
    // wide give 8 + 96 + 4 + 11 = 119.
    EXPECT_EQ(besideSize.x, widest + 96 + 2 * 2 + 11);
    EXPECT_EQ(besideSize.y, 12);  // the picture's height: margins less 4
    // A picture above its label gives the picture's width and its height plus the text height and
    // 2.
    EXPECT_EQ(above->ItemSize(dc), wxSize(32, 32 + dc.GetTextExtent("").y + 2));
}

TEST_F(ElementsGui, GallerySendsTheIndexOfThePictureChosen) {
    auto* gallery = new CRibbonGallery(contextPanel, 32887, Strip(4, 32, 32), 32);
    AddToPanel(contextPanel, gallery);
    Show();
    EXPECT_TRUE(gallery->HasMenu());
    EXPECT_EQ(gallery->GetCount(), 4u);
    // Select marks the picture; the command is sent only when the selected event arrives.
    gallery->Select(3);
    wxRibbonGalleryEvent chosen(wxEVT_RIBBONGALLERY_SELECTED, gallery->GetId());
    chosen.SetEventObject(gallery);
    gallery->HandleWindowEvent(chosen);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 32887);
    EXPECT_EQ(commands[0].value, 3);
}

// The ribbon shows a few of the gallery's pictures: the one chosen is among
// them, not the first ones.
TEST_F(ElementsGui, GalleryShowsThePictureChosen) {
    constexpr int kCount = 9;
    // Nine pictures differing only in red (0, 20, … 160), so each is found by its exact colour.
    wxBitmap strip(kCount * 32, 32);
    {
        wxMemoryDC dc(strip);
        for (int i = 0; i < kCount; ++i) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(static_cast<unsigned char>(20 * i), 90, 200)));
            dc.DrawRectangle(i * 32, 0, 32, 32);
        }
    }
    auto* gallery = new CRibbonGallery(contextPanel, 32887, strip, 32);
    AddToPanel(contextPanel, gallery);
    Show();
    // Scans the gallery's shown pixels for picture index's exact colour.
    const auto shows = [gallery](int index) {
        const wxImage shown = windowtest::ShownPixels(*gallery);
        for (int y = 0; y < shown.GetHeight(); ++y) {
            for (int x = 0; x < shown.GetWidth(); ++x) {
                if (shown.GetRed(x, y) == 20 * index && shown.GetGreen(x, y) == 90 &&
                    shown.GetBlue(x, y) == 200) {
                    return true;
                }
            }
        }
        return false;
    };
    // The last picture must be out of view at first, or the check after Select would prove
    // nothing.
    ASSERT_FALSE(shows(kCount - 1)) << "the ribbon shows every picture";
    gallery->Select(kCount - 1);
    Settle();
    // The display shows a repaint on its own clock: awaited, not timed.
    EXPECT_TRUE(windowtest::PumpUntil([&] { return shows(kCount - 1); }));
}

// Disabled, as its command's rule leaves it without a document, the
// gallery shows its pictures greyed, like the greyed buttons beside it;
// enabled again, in their colours, the chosen one still chosen.
TEST_F(ElementsGui, AGreyedGalleryShowsItsPicturesGreyed) {
    // Both pictures are one solid red, so any pixel of that red means the pictures are shown in
    // colour.
    wxBitmap strip(2 * 32, 32);
    {
        wxMemoryDC dc(strip);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(200, 30, 30)));
        dc.DrawRectangle(0, 0, 2 * 32, 32);
    }
    auto* gallery = new CRibbonGallery(contextPanel, 32887, strip, 32);
    AddToPanel(contextPanel, gallery);
    Show();
    gallery->Select(1);
    Settle();
    const auto coloured = [gallery] {
        const wxImage shown = windowtest::ShownPixels(*gallery);
        int count = 0;
        for (int y = 0; y < shown.GetHeight(); ++y) {
            for (int x = 0; x < shown.GetWidth(); ++x) {
                count += shown.GetRed(x, y) == 200 && shown.GetGreen(x, y) == 30 ? 1 : 0;
            }
        }
        return count;
    };
    // The display shows each repaint on its own clock: awaited, not timed.
    ASSERT_TRUE(windowtest::PumpUntil([&] { return coloured() > 0; }));
    gallery->Enable(false);
    Settle();
    EXPECT_TRUE(windowtest::PumpUntil([&] { return coloured() == 0; }))
        << "a disabled gallery shows its pictures in colour";
    windowtest::SaveScreenshot(*contextPanel, "gallery-greyed");
    gallery->Enable(true);
    Settle();
    EXPECT_TRUE(windowtest::PumpUntil([&] { return coloured() > 0; }));
    EXPECT_EQ(gallery->Selected(), 1);
}

// The extension button opens the drop-down of every picture, three a row:
// a click chooses one; Left at a row's start keeps the drop-down open and
// Enter chooses the picture reached with the keys.
TEST_F(ElementsGui, GalleryDropDownChoosesByClickAndByKeys) {
    auto* gallery = new CRibbonGallery(contextPanel, 32887, Strip(9, 32, 32), 32);
    AddToPanel(contextPanel, gallery);
    Show();
    // Sends the gallery's extension button event and returns the popup only if it is shown.
    const auto openPopup = [&] {
        wxCommandEvent extension(wxEVT_BUTTON, gallery->GetId());
        extension.SetEventObject(gallery);
        gallery->HandleWindowEvent(extension);
        auto* popup = FindChild<wxPopupTransientWindow>(gallery);
        return popup != nullptr && popup->IsShown() ? popup : nullptr;
    };
    // The grid of pictures is the popup's first child.
    const auto grid = [](wxPopupTransientWindow* popup) { return popup->GetChildren().front(); };

    wxPopupTransientWindow* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // Each cell is the 32-pixel picture plus 6; nine pictures make a 3 by 3 grid.
    const wxSize cell(32 + 6, 32 + 6);
    EXPECT_EQ(grid(popup)->GetClientSize(), wxSize(3 * cell.x, 3 * cell.y));
    wxMouseEvent up(wxEVT_LEFT_UP);
    // The point (81, 43) falls in column 3 of row 2, i.e. index 2 + 3 = 5.
    up.SetPosition(wxPoint(2 * cell.x + 5, cell.y + 5));  // row 2, column 3
    grid(popup)->HandleWindowEvent(up);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 32887);
    EXPECT_EQ(commands[0].value, 5);
    EXPECT_EQ(gallery->Selected(), 5);
    Settle();

    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    const auto press = [&](int key) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key;
        grid(popup)->HandleWindowEvent(down);
    };
    press(WXK_LEFT);  // from 5: 4
    press(WXK_DOWN);  // 7
    press(WXK_LEFT);  // 6, the row's start
    press(WXK_LEFT);  // stays
    EXPECT_TRUE(popup->IsShown());
    press(WXK_RETURN);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].value, 6);
    EXPECT_EQ(gallery->Selected(), 6);
}

TEST_F(ElementsGui, ColourButtonSendsThePaletteColourAndTheAutomaticOne) {
    auto* button = new ExtraMFCRibbonColorButton(contextPanel, 32884, "Line", Palette());
    AddToPanel(contextPanel, button);
    Show();
    // The popup is opened again for each click, since a closed drop-down is destroyed.
    const auto click = [&](wxPoint where) {
        button->ShowPopup();
        auto* popup = FindChild<wxPopupTransientWindow>(button);
        ASSERT_NE(popup, nullptr);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(where);
        up.SetEventObject(popup);
        popup->HandleWindowEvent(up);
    };
    click({6, 6});  // the first box of the first group
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 32884);
    // The command value holds blue, green, red from the high byte down: red C8, green 0F, blue 12
    // give 0x120FC8.
    EXPECT_EQ(commands[0].value, 0x120FC8);
    EXPECT_EQ(button->Colour(), 0x120FC8);
    // Below the groups lies the automatic button.
    auto* popup = FindChild<wxPopupTransientWindow>(button);
    const int below = popup != nullptr ? popup->GetClientSize().y : 0;
    // A text button is the character height plus 6 plus 4: with 13 it is 23.
    const int textButton = button->GetCharHeight() + 6 + 4;
    // Aims 3 pixels inside the upper of the two text-button rows at the popup's bottom: a popup
    // 200 tall with 23-pixel buttons gives y = 157.
    click({20, below - 2 * textButton + 3});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].value, kAutomaticColour);
    EXPECT_EQ(button->Colour(), kAutomaticColour);
}

TEST_F(ElementsGui, TextComboOffersItsHistoryAndSendsItsText) {
    auto* combo =
        new CRibbonTextEditComboBox(contextPanel, 32938, 120, "Prefix", {u"Mr.", u"", u"Dr."});
    AddToPanel(contextPanel, combo);
    // Set before Show, the text reaches the edit without sending a command, as the empty command
    // list below confirms.
    combo->SetEditText(u"Ms.");  // before the ribbon is shown, without a command
    Show();
    EXPECT_EQ(combo->Combo()->GetCount(), 3u);
    // The history's three entries are kept, the empty one first.
    EXPECT_EQ(combo->Combo()->GetString(0), "");
    EXPECT_EQ(combo->Text(), u"Ms.");
    EXPECT_TRUE(commands.empty());
    // SetValue after Show raises a text event, which this box sends as a command at once.
    combo->Combo()->SetValue("Prof.");
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().id, 32938);
    EXPECT_EQ(commands.back().text, "Prof.");
}

// A box that sends when entered: the keys typed send nothing (a partial
// "10." would be refused), Return, a choice or leaving the box send the
// text once.
TEST_F(ElementsGui, TextComboThatSendsWhenEnteredWaitsForTheWholeText) {
    auto* size = new CRibbonTextEditComboBox(contextPanel, 32879, 60, wxString(), {},
                                             CRibbonTextEditComboBox::Sends::WhenEntered);
    AddToPanel(contextPanel, size);
    Show();
    size->Combo()->Append("10");
    size->Combo()->Append("10.5");
    // Each partial text raises a text event, but this box sends none of them.
    for (const char* typed : {"1", "10", "10.", "10.5"}) size->Combo()->SetValue(typed);
    EXPECT_TRUE(commands.empty()) << commands.front().text;
    // Return sends the text once, as it stands.
    wxCommandEvent entered(wxEVT_TEXT_ENTER, size->Combo()->GetId());
    entered.SetEventObject(size->Combo());
    size->Combo()->HandleWindowEvent(entered);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands.back().id, 32879);
    EXPECT_EQ(commands.back().text, "10.5");
    // Left with the text sent: nothing more; with a new text: that text.
    wxFocusEvent left(wxEVT_KILL_FOCUS, size->Combo()->GetId());
    left.SetEventObject(size->Combo());
    size->Combo()->HandleWindowEvent(left);
    EXPECT_EQ(commands.size(), 1u);
    size->Combo()->SetValue("24");
    size->Combo()->HandleWindowEvent(left);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands.back().text, "24");
}

// A history refilled while the user types keeps the text and the caret at
// its end, so that the next key follows the text.
TEST_F(ElementsGui, TextComboKeepsTextAndCaretWhenItsHistoryChanges) {
    auto* combo = new CRibbonTextEditComboBox(contextPanel, 32939, 120, "Suffix", {u"Esq."});
    AddToPanel(contextPanel, combo);
    Show();
    combo->Combo()->ChangeValue("Jr. Esq");
    combo->Combo()->SetInsertionPointEnd();
    // The insertion point is checked after the refill: 7 is the length of "Jr. Esq".
    combo->SetHistory({u"Jr. Esq", u"Esq."});
    EXPECT_EQ(combo->Combo()->GetCount(), 3u);
    EXPECT_EQ(combo->Text(), u"Jr. Esq");
    EXPECT_EQ(combo->Combo()->GetInsertionPoint(), 7);
}

// A ribbon with the application's elements, saved as a picture to look at.
TEST_F(ElementsGui, PictureOfARibbonWithItsElements) {
    auto* size = new wxRibbonPanel(contextPage, wxID_ANY, "Size and position");
    auto* width = new CMFCRibbonUnitNumEdit(size, 32894, 90, "Width");
    width->EnableSpinButtons(0, 1);
    width->SetUnit(u"mm");
    width->SetScaleDigits(1);
    // Limits are in pixels, 1 to 500 mm; UpdateRange follows so that the spin range and text agree
    // with the unit and digits set before.
    width->SetLimits(MMTOPIXEL96(1.0, true), MMTOPIXEL96(500.0, true));
    width->UpdateRange();
    width->SetTextAll(u"10.0");
    AddToPanel(size, width);
    auto* angle = new CMFCRibbonAngleEdit(size, 32895, 60, "Rotation");
    angle->EnableSpinButtons(0, 359);
    angle->SetTextAll(u"90");
    AddToPanel(size, angle);
    auto* colour = new ExtraMFCRibbonColorButton(contextPanel, 32884, "Line", Palette());
    AddToPanel(contextPanel, colour);
    auto* weights =
        new CRibbonListButton(contextPanel, 32890, "Weight", wxNullBitmap, Strip(3, 96, 12), 96,
                              {"1 pt", "2 pt", "3 pt"}, PicturePlace::Right);
    weights->Select(1);
    AddToPanel(contextPanel, weights);
    AddToPanel(contextPanel, new CRibbonGallery(contextPanel, 32887, Strip(6, 32, 32), 32));
    auto* affixes = new wxRibbonPanel(contextPage, wxID_ANY, "Address");
    AddToPanel(affixes, new CRibbonTextEditComboBox(affixes, 32938, 120, "Prefix", {u"Mr."}));
    auto* mail = new CMFCRibbonMailNumEdit(startPanel, 1121, 50, "");
    mail->EnableSpinButtons(1, 12);
    mail->SetTextAll(u"3");
    AddToPanel(startPanel, mail);
    bar->SetContextCaption("Drawing Tools");
    bar->SetActivePage(contextPage);
    Show();
    // The output path comes from the environment; without it the test fails here.
    const char* path = std::getenv("TOLVANE_RIBBON_SHOT");
    ASSERT_NE(path, nullptr);
    const auto save = [&](const wxString& name) {
        Settle();
        // The frame's area is copied from the screen, so the picture shows what the display shows,
        // with the frame's decorations.
        const wxRect area(frame->GetScreenPosition(), frame->GetSize());
        wxBitmap shot(area.width, area.height);
        {
            wxMemoryDC dc(shot);
            wxScreenDC screen;
            ASSERT_TRUE(dc.Blit(0, 0, area.width, area.height, &screen, area.x, area.y));
        }
        EXPECT_TRUE(shot.SaveFile(name, wxBITMAP_TYPE_PNG));
    };
    save(path);
    // The drop-downs of the colour and list buttons, drawn as they show.
    colour->SetColour(0x120FC8);
    // The palette is drawn into a bitmap of its own size, away from the screen.
    wxBitmap palette(colour->PaletteSize());
    {
        wxMemoryDC dc(palette);
        colour->DrawPalette(dc);
    }
    EXPECT_TRUE(palette.SaveFile(wxString(path) + "-palette.png", wxBITMAP_TYPE_PNG));
    wxMemoryDC measure;
    const wxSize item = weights->ItemSize(measure);
    wxBitmap list(item.x, item.y * static_cast<int>(weights->ItemCount()));
    {
        wxMemoryDC dc(list);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Each item is drawn one under the other, none highlighted.
        for (std::size_t i = 0; i < weights->ItemCount(); ++i) {
            weights->DrawItem(dc, wxRect(0, item.y * static_cast<int>(i), item.x, item.y), i,
                              false);
        }
    }
    EXPECT_TRUE(list.SaveFile(wxString(path) + "-list.png", wxBITMAP_TYPE_PNG));
}

// What the toolkit calls on a drop-down that a click elsewhere closes.
struct ClosedByTheToolkit : wxPopupTransientWindow {
    using wxPopupTransientWindow::DismissAndNotify;
    // The using declaration makes the protected DismissAndNotify reachable; the member pointer
    // names the base class's function, so it can be applied to any wxPopupTransientWindow.
    static constexpr auto kClose = &ClosedByTheToolkit::DismissAndNotify;
};

// Each opening makes a drop-down of its own: a closed one is destroyed,
// closed by a choice made in it or by the toolkit (a click elsewhere).
TEST_F(ElementsGui, AClosedDropDownIsDestroyed) {
    // The panel's sizer takes each element as it comes.
    auto* list = new CRibbonListButton(contextPanel, 32890, "Weight", wxNullBitmap,
                                       Strip(2, 96, 12), 96, {"a", "b"}, PicturePlace::Right);
    AddToPanel(contextPanel, list);
    auto* colour = new ExtraMFCRibbonColorButton(contextPanel, 32884, "Line", Palette());
    AddToPanel(contextPanel, colour);
    auto* gallery = new CRibbonGallery(contextPanel, 32887, Strip(3, 32, 32), 32);
    AddToPanel(contextPanel, gallery);
    Show();
    const auto leftUp = [](wxWindow& target, wxPoint where) {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(where);
        up.SetEventObject(&target);
        target.HandleWindowEvent(up);
    };
    struct Case {
        const char* name;
        wxWindow* element;
        std::function<void()> open;
        std::function<void(wxPopupTransientWindow&)> choose;
    };
    const Case cases[] = {
        {"list", list, [list] { list->ShowPopup(); },
         [](wxPopupTransientWindow& popup) {
             wxVListBox* rows = FindChild<wxVListBox>(&popup);
             ASSERT_NE(rows, nullptr);
             wxCommandEvent pick(wxEVT_LISTBOX, rows->GetId());
             pick.SetEventObject(rows);
             pick.SetInt(1);
             rows->HandleWindowEvent(pick);
         }},
        {"colour", colour, [colour] { colour->ShowPopup(); },
         [&leftUp](wxPopupTransientWindow& popup) {
             leftUp(popup, {6, 6});
         }},
        {"gallery", gallery,
         [gallery] {
             wxCommandEvent extension(wxEVT_BUTTON, gallery->GetId());
             extension.SetEventObject(gallery);
             gallery->HandleWindowEvent(extension);
         },
         [&leftUp](wxPopupTransientWindow& popup) {
             // Point (40, 5) lies in the second cell of the gallery's first row.
             leftUp(*popup.GetChildren().front(), {40, 5});
         }},
    };
    for (const Case& c : cases) {
        for (const bool chosen : {true, false}) {
            // Each element is opened twice: once closed by a choice, once closed as the toolkit
            // closes it.
            SCOPED_TRACE(std::string(c.name) + (chosen ? ", chosen" : ", closed by the toolkit"));
            const std::size_t sent = commands.size();
            c.open();
            auto* popup = FindChild<wxPopupTransientWindow>(c.element);
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(popup->IsShown());
            // The weak reference goes null when the popup is destroyed.
            const wxWeakRef<wxPopupTransientWindow> alive(popup);
            if (chosen) {
                c.choose(*popup);
                EXPECT_EQ(commands.size(), sent + 1);
            } else {
                (popup->*ClosedByTheToolkit::kClose)();
                // A close by the toolkit sends no command.
                EXPECT_EQ(commands.size(), sent);
            }
            Settle();
            // Checked after Settle, so a destruction left to the event loop is counted.
            EXPECT_FALSE(alive);
            EXPECT_EQ(FindChild<wxPopupTransientWindow>(c.element), nullptr);
        }
    }
}

}  // namespace
