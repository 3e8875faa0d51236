// The ribbon bar: the context category's caption shown and hidden, the
// visual manager's colours, the ribbon's menus and the customize dialog.
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "fennocshell/ribbon/customize.h"
#include "fennocshell/ribbon/numedits.h"
#include "guitest/windowtest.h"
#include "langres/langres.h"
#include "ribbonfixture.h"

namespace {

using namespace shell::ribbon;
using ribbontest::RibbonFixture;

using RibbonBarGui = RibbonFixture;

TEST_F(RibbonBarGui, ContextCaptionIsShownAndHiddenWithItsCategory) {
    Show();
    // The context page is known from the start, but no caption exists until SetContextCaption
    // installs one.
    EXPECT_EQ(bar->ContextPage(), contextPage);
    EXPECT_EQ(bar->ContextCaption(), nullptr);
    bar->SetContextCaption("Drawing Tools");
    ASSERT_NE(bar->ContextCaption(), nullptr);
    EXPECT_EQ(bar->ContextCaption()->text, "Drawing Tools");
    // The caption text also becomes the page's label.
    EXPECT_EQ(contextPage->GetLabel(), "Drawing Tools");
    bar->ShowContextCategory(false);
    EXPECT_FALSE(bar->IsContextCategoryShown());
    // Hiding the context category hides page 1, the context page.
    EXPECT_FALSE(bar->IsPageShown(1));
    bar->ShowContextCategory(true);
    EXPECT_TRUE(bar->IsContextCategoryShown());
    // Installing it again replaces the caption.
    bar->SetContextCaption("Marks");
    EXPECT_EQ(bar->ContextCaption()->text, "Marks");
}

TEST_F(RibbonBarGui, WithoutAContextCategoryNoCaptionIsInstalled) {
    // With its id reset, the bar finds no context category. No caption is installed, and hiding
    // the category leaves page 1 shown.
    contextPage->SetId(wxID_ANY);
    Show();
    bar->SetContextCaption("Drawing Tools");
    EXPECT_EQ(bar->ContextCaption(), nullptr);
    bar->ShowContextCategory(false);
    EXPECT_FALSE(bar->IsContextCategoryShown());
    EXPECT_TRUE(bar->IsPageShown(1));
}

// The context tab carries the caption colour along its top; other tabs do not.
TEST_F(RibbonBarGui, TheContextTabIsDrawnInTheCaptionColour) {
    Show();
    bar->SetContextCaption("Drawing Tools");
    // The colour checks need the bar's art provider to be this custom manager; the test fails at
    // once if it is not.
    auto* art = dynamic_cast<CMFCVisualManagerWin7Custom*>(bar->GetArtProvider());
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->GetColour(wxRIBBON_ART_PANEL_LABEL_COLOUR), *wxBLACK);
    // The panel label background matches the page gradient colour.
    EXPECT_EQ(art->GetColour(wxRIBBON_ART_PANEL_LABEL_BACKGROUND_COLOUR),
              art->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_GRADIENT_COLOUR));
    // Draws one tab into a 120 by 30 bitmap and reads the pixel at (60, 2): the middle of the tab,
    // 2 pixels from the top.
    auto strip = [&](wxRibbonPage* page) {
        wxBitmap bitmap(120, 30);
        wxMemoryDC dc(bitmap);
        wxRibbonPageTabInfo tab;
        tab.page = page;
        tab.rect = wxRect(0, 0, 120, 30);
        art->DrawTab(dc, bar, tab);
        wxColour colour;
        dc.GetPixel(60, 2, &colour);
        return colour;
    };
    EXPECT_EQ(strip(contextPage), bar->ContextCaption()->colour);
    EXPECT_NE(strip(startPage), bar->ContextCaption()->colour);
}

TEST_F(RibbonBarGui, TheRibbonMenuHoldsOneItemCheckedWhileMinimised) {
    Show();
    // The menu is built on each call, so after minimising the test asks for a fresh one to read
    // the check.
    auto menu = bar->RibbonContextMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), kMinimizeRibbonCommand);
    EXPECT_FALSE(menu->IsChecked(kMinimizeRibbonCommand));
    bar->ShowPanels(false);
    EXPECT_TRUE(bar->RibbonContextMenu()->IsChecked(kMinimizeRibbonCommand));
}

TEST_F(RibbonBarGui, EditMenuOffersCutAndCopyOnlyForASelection) {
    auto* edit = new wxTextCtrl(contextPanel, wxID_ANY, "Mr.");
    Show();
    // The clipboard is emptied first, so earlier contents do not leak into the menu's state.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    // With an empty selection, Cut and Copy are disabled.
    edit->SetSelection(0, 0);
    auto menu = CFennocRibbonBar::EditContextMenu(*edit);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), kCutCommand);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Cut");
    EXPECT_FALSE(menu->IsEnabled(kCutCommand));
    EXPECT_FALSE(menu->IsEnabled(kCopyCommand));
    // Selecting the first two characters enables both. The menu is rebuilt because it reflects the
    // selection at the time it was built.
    edit->SetSelection(0, 2);
    menu = CFennocRibbonBar::EditContextMenu(*edit);
    EXPECT_TRUE(menu->IsEnabled(kCutCommand));
    EXPECT_TRUE(menu->IsEnabled(kCopyCommand));
}

}  // namespace

namespace {

using namespace shell::ribbon;

using CustomizeGui = ribbontest::RibbonFixture;

// A button without a text of its own (the mail navigation's arrows) gets no
// blank row.
TEST_F(CustomizeGui, CommandsOfTheActiveCategoryAreListedAtOnce) {
    // One button gets an empty label and one gets a resource label, so the list shows whether a
    // textless button adds a row.
    constexpr int kNextMail = 40042;
    constexpr int kPageWidth = 32221;
    AddToPanel(contextPanel, new CMFCRibbonUnitNumEdit(contextPanel, 32894, 90, "Width"));
    auto* buttons = new wxRibbonButtonBar(contextPanel);
    buttons->AddButton(kNextMail, wxEmptyString, wxBitmap(16, 16));
    buttons->AddButton(kPageWidth, langres::WxString(kPageWidth), wxBitmap(16, 16));
    buttons->Realize();
    AddToPanel(contextPanel, buttons);
    AddToPanel(contextPanel, new CMFCRibbonAngleEdit(contextPanel, 32895, 60, "Rotation"));
    Show();
    // The context page is made active before the dialog opens, and the dialog preselects category
    // 1.
    bar->SetActivePage(contextPage);
    CFennocRibbonCustomizeDialog dialog(frame, bar);
    EXPECT_EQ(dialog.GetTitle(), langres::WxString(65100));
    ASSERT_EQ(dialog.Categories()->GetCount(), 2u);
    EXPECT_EQ(dialog.Categories()->GetSelection(), 1);
    // This guards the premise: the id has no resource text either, so the button really has no
    // text.
    ASSERT_TRUE(langres::WxString(kNextMail).empty());
    ASSERT_EQ(dialog.Commands()->GetCount(), 4u);
    // Entry 0 is compared as is. The others are compared after trimming, since they may carry
    // surrounding spaces.
    EXPECT_EQ(dialog.Commands()->GetString(0), "Size");
    EXPECT_EQ(dialog.Commands()->GetString(1).Strip(wxString::both), "Width");
    EXPECT_EQ(dialog.Commands()->GetString(2).Strip(wxString::both), "Page Width");
    EXPECT_EQ(dialog.Commands()->GetString(3).Strip(wxString::both), "Rotation");
    // SetSelection does not send wxEVT_CHOICE, so the event is built and delivered by hand to
    // refill the command list.
    dialog.Categories()->SetSelection(0);
    wxCommandEvent chosen(wxEVT_CHOICE, dialog.Categories()->GetId());
    chosen.SetEventObject(dialog.Categories());
    dialog.Categories()->HandleWindowEvent(chosen);
    ASSERT_EQ(dialog.Commands()->GetCount(), 1u);
    EXPECT_EQ(dialog.Commands()->GetString(0), "Mail");
}

// Over the context category, in both languages, against its golden image.
TEST_F(CustomizeGui, LooksAsItsGoldenImageInBothLanguages) {
    AddToPanel(contextPanel, new CMFCRibbonUnitNumEdit(contextPanel, 32894, 90, "Width"));
    Show();
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        // The Japanese setting exists only for the ja pass and lasts for that iteration, so the
        // dialog below is built under it.
        std::optional<windowtest::Japanese> japanese;
        if (std::string(language) == "ja") {
            japanese.emplace();
            ASSERT_TRUE(japanese->IsReady());
        }
        CFennocRibbonCustomizeDialog dialog(frame, bar);
        // The buttons speak the library's language, OK first.
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(ok->GetLabel(), langres::WxString(35305));
        EXPECT_EQ(cancel->GetLabel(), langres::WxString(35302));
        // OK must sit to the left of Cancel.
        EXPECT_LT(ok->GetPosition().x, cancel->GetPosition().x);
        // An empty string means the dialog matched its golden image for this language.
        EXPECT_EQ(windowtest::CompareWindowWithGolden(dialog, std::string("customize-") + language),
                  "");
        EXPECT_EQ(windowtest::LayoutFaults(dialog), std::vector<std::string>());
        dialog.Hide();
    }
}

}  // namespace

namespace {

using PanelLayoutGui = ribbontest::RibbonFixture;

// The bar laid out while still small (before its frame is shown) minimises
// its panels; once there is room they show their windows again.
TEST_F(PanelLayoutGui, APanelMinimisedWhileTheBarWasSmallShowsItsWindowsAgain) {
    auto* edit = new shell::ribbon::CMFCRibbonUnitNumEdit(contextPanel, 32894, 90, "Width");
    shell::ribbon::AddToPanel(contextPanel, edit);
    // Sizing and realizing the bar before Show makes its first layout a small one.
    bar->SetSize(20, 20);
    bar->Realize();
    Show();
    EXPECT_TRUE(edit->IsShown());
    // Once shown, the panel is at least as wide as the edit's best size, so the edit is not
    // squeezed.
    EXPECT_GE(contextPanel->GetSize().x, edit->GetBestSize().x);
}

}  // namespace
