// The frame's layouts and edit modes on a virtual display: the ribbon's
// pages by document pattern, the edit-mode buttons, and a run of pages split
// into mails by a page count through the page-count dialog.
#include <dlfcn.h>
#include <glib-object.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/appsession.h"
#include "asyncbridge/invoker.h"
#include "dialogs/numberedit.h"
#include "document/fennocdoc.h"
#include "document/marks.h"
#include "fennocshell/fontfaces.h"
#include "fennocshell/pagenumberdlg.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/inputmethod.h"
#include "frame/mainframe.h"
#include "frame/ribbonfontcombo.h"
#include "framedriver.h"
#include "guitest/windowtest.h"
#include "piececore/units.h"
#include "pointerhand.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

using framedriver::Settle;

// The picture of a ribbon button as the bar draws it.
wxImage ButtonPicture(wxRibbonButtonBar& bar, int id) {
    // Refresh followed by Update makes the bar repaint at once, and Settle lets pending events
    // run, so the pixels copied below show the button's current checked state rather than an
    // earlier one.
    bar.Refresh();
    bar.Update();
    Settle();
    // GetItemRect gives the button's rectangle in the bar's own client coordinates, so a client DC
    // of the bar is the source and the copy starts at rect.x, rect.y.
    const wxRect rect = bar.GetItemRect(id);
    wxBitmap bitmap(rect.GetSize());
    wxMemoryDC target(bitmap);
    wxClientDC source(&bar);
    target.Blit(0, 0, rect.width, rect.height, &source, rect.x, rect.y);
    // The bitmap is released from the memory DC before it is converted to an image.
    target.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Two pictures match only when their sizes and RGB bytes are equal.
bool SamePicture(const wxImage& a, const wxImage& b) {
    // The byte count is three per pixel, so a 40 by 30 picture compares 3600 bytes. It is computed
    // from a alone, but the size test comes first in the && and short-circuits, so std::equal
    // reads b only when b has the same size.
    const auto bytes = std::size_t{3} * static_cast<std::size_t>(a.GetWidth()) *
                       static_cast<std::size_t>(a.GetHeight());
    return a.GetSize() == b.GetSize() && std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

// Starts the application before each test; m_frame, m_session and m_dir come from StartedApp.
class FrameLayout : public framedriver::StartedApp {
protected:
    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE ends SetUp when Start fails, so m_ribbon is only taken from a
        // started frame.
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NE(m_frame, nullptr);
        m_ribbon = m_frame->GetRibbonBar();
    }

    // The frame's ribbon, set in SetUp; the tests ask it which categories are visible and which
    // page is active.
    CFennocRibbonBar* m_ribbon = nullptr;
};

// Each pattern hides the previous pattern's category and shows and activates its own. The envelope
// pattern leaves the page edit mode, and the address list pattern leaves the front edit mode.
TEST_F(FrameLayout, EachPatternShowsItsPageAndAnEditModeChecksItsButton) {
    m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_VARIABLE_MAIL);
    EXPECT_TRUE(m_ribbon->IsCategoryVisible(shell::CATEGORY_VARIABLE_MAIL));
    EXPECT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_VARIABLE_MAIL));
    m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_ENVELOPE_PAGES);
    EXPECT_FALSE(m_ribbon->IsCategoryVisible(shell::CATEGORY_VARIABLE_MAIL));
    EXPECT_TRUE(m_ribbon->IsCategoryVisible(shell::CATEGORY_ENVELOPE_PAGES));
    EXPECT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_ENVELOPE_PAGES));
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_PAGE);

    // Before any edit mode both panel buttons are unchecked; the panel
    // buttons take clicks once an address list is loaded.
    testsupport::WriteFile(m_dir.path() / "names.csv", "name,zip\r\nA,1\r\nB,2\r\n");
    // Import returns a BOOL, so it is compared with TRUE; the file holds a header row and two
    // address rows.
    ASSERT_EQ(m_session->Document()->Addresses().Import(Path("names.csv"), STRING_CODE_UTF8), TRUE);
    m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_ADDRESS_LIST);
    EXPECT_FALSE(m_ribbon->IsCategoryVisible(shell::CATEGORY_ENVELOPE_PAGES));
    EXPECT_TRUE(m_ribbon->IsCategoryVisible(shell::CATEGORY_ADDRESS_LIST));
    EXPECT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_ADDRESS_LIST));
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_FRONT);
    // The bar is looked up by the back button's id, and the front button is drawn from the same
    // bar.
    wxRibbonButtonBar* bar = m_ribbon->FindButtonBar(commands::ID_EDIT_BACK);
    ASSERT_NE(bar, nullptr);
    // In front mode these two pictures are the baselines: front checked and back unchecked.
    const wxImage frontChecked = ButtonPicture(*bar, commands::ID_EDIT_FRONT);
    const wxImage backUnchecked = ButtonPicture(*bar, commands::ID_EDIT_BACK);

    framedriver::ClickRibbonButton(*m_frame, commands::ID_EDIT_BACK);
    // The pointer leaves the ribbon, so that no button shows it hovering.
    const wxRect frame = m_frame->GetScreenRect();
    // Moving the pointer to the frame's centre, its position plus half its size (a 1280 by 800
    // frame at 0,0 gives 640,400), keeps the hover highlight out of the pictures taken next.
    ASSERT_TRUE(framedriver::MoveByHand(frame.GetPosition() + frame.GetSize() / 2));
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_BACK);
    const wxImage frontUnchecked = ButtonPicture(*bar, commands::ID_EDIT_FRONT);
    const wxImage backChecked = ButtonPicture(*bar, commands::ID_EDIT_BACK);
    // Both pictures differ from their baselines only if the click changed both buttons' check
    // states.
    EXPECT_FALSE(SamePicture(frontChecked, frontUnchecked));
    EXPECT_FALSE(SamePicture(backChecked, backUnchecked));
    windowtest::SaveScreenshot(*m_frame, "layout_back_mode");

    // The mail navigation takes the edit mode away: no button stays checked.
    m_session->Document()->MailRun().StateForTests().m_nMailCount = 3;
    m_frame->ShowMailNavigation(false, true, false);
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_MAIL_NAVIGATION);
    EXPECT_TRUE(m_ribbon->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION));
    // Activating the address list page again makes its button bar draw, so both buttons can be
    // compared with the unchecked baselines.
    m_ribbon->SetActivePage(shell::CATEGORY_ADDRESS_LIST);
    EXPECT_TRUE(SamePicture(ButtonPicture(*bar, commands::ID_EDIT_BACK), backUnchecked));
    EXPECT_TRUE(SamePicture(ButtonPicture(*bar, commands::ID_EDIT_FRONT), frontUnchecked));
}

TEST_F(FrameLayout, SplitByPageCountMakesMailsOfTheEnteredCount) {
    const testsupport::TempDir dir;
    // The run to split has six numbered pages.
    ASSERT_TRUE(testsupport::WriteNumberedPdf(dir.path() / "run.pdf", 6));
    CFennocDoc* doc = m_session->Document();
    NEWDOCSETTINGS settings{};
    settings.envelopeTray = static_cast<INPUTTRAY>(4);
    settings.envelopePaper = framedriver::PackagePaper(PAPERSIZETYPE_ENVELOPE_233X296, 233, 296);
    settings.enclosurePaper = framedriver::PackagePaper(PAPERSIZETYPE_A4, 210, 297);
    settings.docPattern = DOCPATTERNTYPE_VARIABLE_MAIL;
    // The settings are applied before the mail is added and the run is imported.
    doc->ApplyNewDocumentSettings(settings);
    ASSERT_TRUE(CZT7Invoker::GetInstanse()->ZT7_AddMail());
    ASSERT_EQ(
        doc->MailRun().ImportVariableMail(win32::FromLinuxPath((dir.path() / "run.pdf").string())),
        TRUE);
    // The variable mail pattern puts the split command on the ribbon before the ribbon button is
    // clicked.
    m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_VARIABLE_MAIL);

    int limit = 0;
    int total = 0;
    // The handler is set up before the click that opens the dialog. It records the dialog's page
    // limit and page total, then types 2 over its edit.
    framedriver::ClickOk<CPageSpecifyDialog>([&](CPageSpecifyDialog& dialog) {
        limit = dialog.m_nLimit;
        total = dialog.m_nTotalPages;
        framedriver::TypeOverByHand(*dialog.GetEdit(), "2");
    });
    framedriver::ClickRibbonButton(*m_frame, commands::ID_SPLIT_BY_PAGE_COUNT);
    Settle();
    // The dialog's limit comes from the printing settings' largest enclosure page count.
    EXPECT_EQ(limit, doc->Printing().GetMaxEnclosurePages());
    EXPECT_EQ(total, 6);
    EXPECT_EQ(doc->MailRun().State().m_nMailCount, 2);
    // The split leaves two groups; the first holds three entries and ends with its envelope page.
    ASSERT_EQ(doc->Pages().GetGroupCount(), 2u);
    EXPECT_EQ(doc->PagesForTests().GetGroup(0).size(), 3u);
    EXPECT_EQ(doc->PagesForTests().GetGroup(0).back().type, MAILPAGETYPE_ENVELOPE);
    EXPECT_EQ(CFennocDoc::GetDocument()->GetEditMode(), EDITMODE_MAIL_NAVIGATION);
    EXPECT_TRUE(m_ribbon->IsCategoryVisible(shell::CATEGORY_MAIL_NAVIGATION));
    auto* count =
        dynamic_cast<wxStaticText*>(shell::FindElement(m_frame, commands::ID_MAIL_COUNT_LABEL));
    ASSERT_NE(count, nullptr);
    // The mail count label shows the total after a slash, with the padding the frame gives it.
    EXPECT_EQ(count->GetLabel(), "/         2");
    windowtest::SaveScreenshot(*m_frame, "layout_split");
}

TEST_F(FrameLayout, TheSelectionFillsTheContextCategory) {
    m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_ADDRESS_LIST);
    // The rectangle is 96 pixels wide. At 96 pixels per inch that is one inch, so the width edit
    // shows 25.4 mm.
    CDrawAddressMark first;
    // The size box shows 10.5 for this 14.0, since 14 × 72 / 96 = 10.5.
    first.SetFontSize(14.0);
    first.SetPrefix(u"Attn. ");
    first.SetRectValues(DBLRECT{0, 0, 96, 48});
    CDrawAddressMark second;
    second.SetFontSize(14.0);
    second.SetPrefix(u"Dear ");
    const std::vector<const CDrawObj*> none;
    const std::vector<const CDrawObj*> one{&first};
    const std::vector<const CDrawObj*> two{&first, &second};
    // Returns null both when no element has the id and when the element is of another type, so the
    // ASSERT_NE lines below catch either case.
    const auto combo = [&](int id) -> wxComboBox* {
        auto* element =
            dynamic_cast<shell::ribbon::CRibbonTextEditComboBox*>(shell::FindElement(m_frame, id));
        return element == nullptr ? nullptr : element->Combo();
    };
    wxComboBox* size = combo(32879);
    wxComboBox* prefix = combo(32938);
    auto* widthEdit =
        dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(shell::FindElement(m_frame, 32894));
    ASSERT_NE(size, nullptr);
    ASSERT_NE(prefix, nullptr);
    ASSERT_NE(widthEdit, nullptr);
    // Reads the width edit's text as a wx string for comparison.
    const auto width = [&] { return langres::ToWx(widthEdit->Text()); };

    // One mark is selected and the second list is empty.
    m_frame->UpdateContextCategory(one, none);
    EXPECT_TRUE(m_ribbon->IsCategoryVisible(shell::CATEGORY_CONTEXT));
    EXPECT_EQ(m_ribbon->GetActivePage(), static_cast<int>(shell::CATEGORY_CONTEXT));
    EXPECT_EQ(size->GetValue(), "10.5");
    // The value must also select the matching list entry, not only show it as text.
    EXPECT_EQ(size->GetSelection(), size->FindString("10.5"));
    EXPECT_EQ(prefix->GetValue(), "Attn. ");
    EXPECT_EQ(width(), "25.4 mm");
    windowtest::SaveScreenshot(*m_frame, "layout_context");
    // The size box shows its size whole.
    EXPECT_EQ(windowtest::LayoutFaults(*shell::FindElement(m_frame, 32879)),
              std::vector<std::string>());

    // Marks that differ leave their prefix blank and their place unshown.
    m_frame->UpdateContextCategory(two, none);
    // Both marks have size 14.0, so the size box still shows 10.5 even though their prefixes
    // differ.
    EXPECT_EQ(prefix->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(size->GetValue(), "10.5");
    EXPECT_EQ(width(), "");

    // A longer prefix typed is cut on the next key-up.
    prefix->ChangeValue("Messrs. and Co.");
    // The key-up goes straight to the combo through ProcessWindowEvent, so its handler runs at
    // once without the display. It cuts the 15 characters of "Messrs. and Co." to their first ten.
    wxKeyEvent keyUp(wxEVT_KEY_UP);
    keyUp.SetEventObject(prefix);
    prefix->ProcessWindowEvent(keyUp);
    EXPECT_EQ(prefix->GetValue(), "Messrs. an");

    // An empty selection hides the context category and leaves the pattern's category shown.
    m_frame->UpdateContextCategory(none, none);
    EXPECT_FALSE(m_ribbon->IsCategoryVisible(shell::CATEGORY_CONTEXT));
    EXPECT_TRUE(m_ribbon->IsCategoryVisible(shell::CATEGORY_ADDRESS_LIST));
}

// A key released while the input method composes leaves the box alone; the
// first after the composition ended cuts the text.
TEST_F(FrameLayout, AffixKeysWaitForTheInputMethodsComposition) {
    m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_ADDRESS_LIST);
    auto* element =
        dynamic_cast<shell::ribbon::CRibbonTextEditComboBox*>(shell::FindElement(m_frame, 32939));
    ASSERT_NE(element, nullptr);
    wxComboBox* suffix = element->Combo();
    // The toolkit's own entry widget, on which the input method's preedit signal is emitted below.
    void* entry = shell::NativeEntry(*suffix);
    ASSERT_NE(entry, nullptr);
    const auto keyUp = [suffix] {
        wxKeyEvent event(wxEVT_KEY_UP);
        event.SetEventObject(suffix);
        suffix->ProcessWindowEvent(event);
    };
    suffix->ChangeValue("Sehr geehrte Damen");
    // A non-empty preedit string stands for a composition in progress, so the key-up that follows
    // must leave the text whole.
    g_signal_emit_by_name(entry, "preedit-changed", "\xE3\x81\x8B");
    keyUp();
    EXPECT_EQ(suffix->GetValue(), "Sehr geehrte Damen");
    // An empty preedit string ends the composition. The next key-up cuts the 18 characters of
    // "Sehr geehrte Damen" to their first ten, "Sehr geehr".
    g_signal_emit_by_name(entry, "preedit-changed", "");
    keyUp();
    EXPECT_EQ(suffix->GetValue(), "Sehr geehr");
}

// The font combo shows a mark's face by the names of the font that stands
// for it; a face whose names cannot be read shows the first face.
TEST_F(FrameLayout, TheFontComboShowsTheFaceByItsFontsNames) {
    m_frame->ShowRibbonForPattern(DOCPATTERNTYPE_ADDRESS_LIST);
    auto* font = dynamic_cast<CMFCRibbonFontComboBox*>(shell::FindElement(m_frame, 32878));
    ASSERT_NE(font, nullptr);
    shell::FontFace substitute;
    // Fills substitute with the face that stands for a name the machine lacks; the assert makes
    // sure one exists.
    ASSERT_TRUE(shell::FindSubstituteFace(u"No Such Face", substitute));
    CDrawAddressMark mark;
    const std::vector<const CDrawObj*> none;
    const std::vector<const CDrawObj*> one{&mark};
    mark.SetFaceName(u"No Such Face");
    m_frame->UpdateContextCategory(one, none);
    // The combo shows the substitute's family name in US English, not the mark's own face name.
    EXPECT_EQ(font->Combo()->GetValue(),
              langres::ToWx(shell::FamilyName(substitute, kLanguageUsEnglish)));
    // The same mark object is reused, so only its face name differs between the two updates.
    mark.SetFaceName(u"");
    m_frame->UpdateContextCategory(one, none);
    EXPECT_EQ(font->Combo()->GetSelection(), 0);
}

// The relative luminance of a colour, as contrast ratios are measured.
double Luminance(unsigned char r, unsigned char g, unsigned char b) {
    // Turns an 8-bit channel into linear light: 0 gives 0.0 and 255 gives 1.0. Values at or below
    // 0.03928 are scaled linearly, and values above follow the 2.4 power curve.
    const auto linear = [](unsigned char c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // Green weighs most and blue least, so pure green is much brighter here than pure blue.
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The contrast of a text drawn in rect of the picture against its
// background: the darkest pixel against the most frequent one.
double TextContrast(const wxImage& picture, const wxRect& rect) {
    // Counts pixels by their packed colour, so (200, 100, 50) becomes the key 0xC86432.
    std::map<unsigned long, int> counts;
    // Starts at white's luminance, so every pixel can only lower it.
    double darkest = 1.0;
    // GetBottom and GetRight are inclusive, hence <=.
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y) {
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x) {
            const unsigned char r = picture.GetRed(x, y);
            const unsigned char g = picture.GetGreen(x, y);
            const unsigned char b = picture.GetBlue(x, y);
            darkest = std::min(darkest, Luminance(r, g, b));
            ++counts[(static_cast<unsigned long>(r) << 16) | (g << 8) | b];
        }
    }
    // Takes the most frequent colour as the background, which holds as long as the text covers
    // fewer pixels than the ground around it.
    const auto background =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const unsigned long rgb = background->first;
    const double light = Luminance((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    // Black text on white gives 1.05 / 0.05 = 21, and a single-colour area gives 1.
    return (light + 0.05) / (darkest + 0.05);
}

// A window's rectangle in its ribbon bar's pixels.
wxRect InRibbon(CFennocRibbonBar& ribbon, const wxWindow& window) {
    // For a window at screen (300, 120) in a ribbon at (0, 80), the result starts at (300, 40).
    wxRect rect = window.GetScreenRect();
    rect.Offset(-ribbon.GetScreenPosition());
    return rect;
}

// With nothing open most of the start category is disabled: a disabled
// label reads grey, clearly lighter than an enabled one, yet stays readable
// on the ribbon (3:1 at least).
TEST_F(FrameLayout, DisabledLabelsReadGreyAndStayReadable) {
    // Runs the update-UI handlers through the whole frame, so the enabled states are current
    // before the ribbon is drawn.
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    m_ribbon->Refresh();
    m_ribbon->Update();
    Settle();
    const auto buttonLabel = [this](int id) {
        wxRibbonButtonBar* bar = m_ribbon->FindButtonBar(id);
        EXPECT_NE(bar, nullptr) << id;
        if (bar == nullptr) return wxRect();
        // The label below the button's picture.
        wxRect label = bar->GetItemRect(id);
        label.Offset(InRibbon(*m_ribbon, *bar).GetPosition());
        // Dropping the button picture's 28 rows leaves only the label strip, so a 60-pixel-tall
        // item gives a 32-pixel-tall label.
        constexpr int kPicture = 28;
        label.y += kPicture;
        label.height -= kPicture;
        return label;
    };
    auto* spine = dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(
        shell::FindElement(m_frame, commands::ID_SPINE_WIDTH_EDIT));
    ASSERT_NE(spine, nullptr);
    // The spine edit's first child is its label window, measured in ribbon pixels like the button
    // labels.
    const wxRect spineLabel = InRibbon(*m_ribbon, *spine->GetChildren().front());
    // With nothing open the spine edit starts out disabled; its disabled contrast is taken before
    // it is enabled below.
    ASSERT_FALSE(spine->IsEnabled());
    wxImage shown;
    double enabledButton = 0;
    double disabledButton = 0;
    // The display shows the disabled labels' repaint on its own clock:
    // awaited, not timed.
    EXPECT_TRUE(windowtest::PumpUntil([&] {
        shown = windowtest::ShownPixels(*m_ribbon);
        enabledButton = TextContrast(shown, buttonLabel(commands::ID_FILE_NEW));
        disabledButton = TextContrast(shown, buttonLabel(commands::ID_FILE_PRINT));
        return enabledButton >= 1.5 * disabledButton;
    })) << "a disabled button's label never reads lighter than an enabled one's";
    windowtest::SaveScreenshot(*m_frame, "disabled_labels");
    // Measured on the same pixels captured when the button condition held.
    const double disabledEdit = TextContrast(shown, spineLabel);
    // The edit enabled and drawn before the next idle time disables it again.
    spine->Enable(true);
    m_ribbon->Refresh();
    m_ribbon->Update();
    // The ribbon is read right after Update, with no Settle in between.
    const double enabledEdit = TextContrast(windowtest::ShownPixels(*m_ribbon), spineLabel);

    struct Case {
        const char* name;
        double enabled;
        double disabled;
    };
    // Each case needs a disabled contrast of at least 3.0 and an enabled contrast at least 1.5
    // times that, so a disabled 4.0 needs an enabled 6.0.
    for (const Case c : {Case{"button", enabledButton, disabledButton},
                         Case{"edit label", enabledEdit, disabledEdit}}) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(c.disabled, 3.0);
        EXPECT_GE(c.enabled, 1.5 * c.disabled);
    }
}

// Ten full-width characters, as a prefix or a suffix may hold.
constexpr char16_t kTenWide[] = u"株式会社東京営業所様";

// The width of the area where a combo box's entry shows its text, as the
// toolkit lays it out; -1 when the toolkit does not tell.
int EntryTextArea(wxComboBox& box) {
    // Four ints in this order, the layout of the rectangle the toolkit's call fills.
    struct Area {
        int x, y, width, height;
    };
    using GetChild = void* (*)(void* bin);
    using GetTextArea = void (*)(void* entry, Area* area);
    // dlsym with RTLD_DEFAULT looks the functions up among the libraries already loaded, so
    // nothing is linked against the toolkit. When either is missing the result is -1.
    const auto child = reinterpret_cast<GetChild>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    const auto get = reinterpret_cast<GetTextArea>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text_area"));
    if (child == nullptr || get == nullptr || box.GetHandle() == nullptr) return -1;
    // The combo's native handle is a container whose child is the entry that draws the text.
    void* entry = child(box.GetHandle());
    if (entry == nullptr) return -1;
    Area area{};
    get(entry, &area);
    return area.width;
}

// The context category at the frame's usual width and at its least, in
// both languages, with the widest texts its boxes show: the longest face
// name the machine has, the widest lengths and numbers, and ten full-width
// characters as prefix and suffix.
class ContextTexts : public framedriver::StartedApp {
protected:
    // The position of the widest face name in the font box.
    static int WidestFace(wxComboBox& box) {
        // Starts from the first entry and keeps an earlier entry on ties. An empty box also yields
        // 0.
        int widest = 0;
        for (unsigned i = 1; i < box.GetCount(); ++i) {
            if (box.GetTextExtent(box.GetString(i)).x >
                box.GetTextExtent(box.GetString(static_cast<unsigned>(widest))).x) {
                widest = static_cast<int>(i);
            }
        }
        return widest;
    }

    static void ShowWidestValues(CMainFrame& frame) {
        frame.ShowRibbonForPattern(DOCPATTERNTYPE_ADDRESS_LIST);
        CDrawAddressMark mark;
        mark.SetFontSize(14.0);
        const std::vector<const CDrawObj*> none;
        const std::vector<const CDrawObj*> one{&mark};
        frame.UpdateContextCategory(one, none);
        auto* font = dynamic_cast<CMFCRibbonFontComboBox*>(
            shell::FindElement(&frame, commands::ID_CONTEXT_FONT_FACE));
        ASSERT_NE(font, nullptr);
        font->Combo()->SetSelection(WidestFace(*font->Combo()));
        // -999.9 mm has a sign, four digits and a decimal point, the widest position text; the
        // check below reads it back as "-999.9 mm".
        const double widest = MMTOPIXEL96(-999.9, true);
        frame.SetPositionEditTexts(false, false, widest, widest);
        frame.SetSizeEditTexts(false, false, MMTOPIXEL96(500.0, true), MMTOPIXEL96(500.0, true));
        for (const auto& [id, text] : {std::pair{commands::ID_CONTEXT_ROTATION, u"270"},
                                       std::pair{commands::ID_CONTEXT_START_NUMBER, u"9999"},
                                       std::pair{commands::ID_CONTEXT_FIRST_NUMBER, u"9999"},
                                       std::pair{commands::ID_CONTEXT_SECOND_NUMBER, u"9999"}}) {
            auto* edit =
                dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(shell::FindElement(&frame, id));
            ASSERT_NE(edit, nullptr) << id;
            // The widest numbers these edits are given: three digits for the rotation and four for
            // each number edit.
            edit->SetTextAll(text);
        }
        for (const int id : {commands::ID_CONTEXT_PREFIX, commands::ID_CONTEXT_SUFFIX}) {
            auto* box = dynamic_cast<shell::ribbon::CRibbonTextEditComboBox*>(
                shell::FindElement(&frame, id));
            ASSERT_NE(box, nullptr) << id;
            box->SetEditText(kTenWide);
        }
        // Reading back the X edit confirms that the pixel value set above shows as the intended
        // widest text.
        ASSERT_EQ(langres::ToWx(dynamic_cast<shell::ribbon::CRibbonNumEditBase*>(
                                    shell::FindElement(&frame, commands::ID_CONTEXT_X))
                                    ->Text()),
                  "-999.9 mm");
        Settle();
    }

    // Every panel of the context category shown whole, its texts too.
    static void ExpectWholeAt(CMainFrame& frame, wxSize size, const std::string& shot) {
        SCOPED_TRACE(shot);
        frame.SetSize(size);
        Settle();
        CFennocRibbonBar& ribbon = *frame.GetRibbonBar();
        windowtest::SaveScreenshot(frame, shot);
        // Walks the category's panels until GetPanel returns null past the last one.
        for (std::size_t index = 0;; ++index) {
            wxRibbonPanel* panel = ribbon.GetPanel(shell::CATEGORY_CONTEXT, index);
            if (panel == nullptr) break;
            SCOPED_TRACE(panel->GetLabel().utf8_string());
            // A panel shown in full is checked in place.
            if (!panel->IsMinimised()) {
                EXPECT_EQ(windowtest::LayoutFaults(*panel), std::vector<std::string>());
                continue;
            }
            // A folded panel shows its elements when clicked.
            EXPECT_LT(size.x, 1280);
            ASSERT_TRUE(panel->ShowExpanded());
            Settle();
            ASSERT_NE(panel->GetExpandedPanel(), nullptr);
            // The expanded panel is a window of its own, so its layout is checked there.
            // HideExpanded closes it before the next panel is looked at.
            EXPECT_EQ(windowtest::LayoutFaults(*panel->GetExpandedPanel()),
                      std::vector<std::string>());
            panel->HideExpanded();
            Settle();
        }
    }

    // The prefix and suffix boxes show their ten full-width characters whole.
    static void ExpectAffixesWhole(CMainFrame& frame) {
        for (const int id : {commands::ID_CONTEXT_PREFIX, commands::ID_CONTEXT_SUFFIX}) {
            SCOPED_TRACE(id);
            auto* box = dynamic_cast<shell::ribbon::CRibbonTextEditComboBox*>(
                shell::FindElement(&frame, id));
            ASSERT_NE(box, nullptr);
            wxComboBox& combo = *box->Combo();
            // The text area is measured on the shown widget, so the box must be on screen.
            ASSERT_TRUE(combo.IsShownOnScreen());
            ASSERT_EQ(combo.GetValue(), langres::ToWx(kTenWide));
            const int area = EntryTextArea(combo);
            // Rules out the -1 returned when the toolkit does not tell, and an entry with no
            // width.
            ASSERT_GT(area, 0);
            EXPECT_GE(area, combo.GetTextExtent(combo.GetValue()).x);
        }
    }
};

TEST_F(ContextTexts, EveryTextIsWholeAtTheUsualAndTheLeastWidthInBothLanguages) {
    // English first, then Japanese; each turn builds, checks and destroys its own session.
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        // Emplaced only in the Japanese turn. Declared before the session, it lives until the end
        // of the turn, after the session is reset.
        std::optional<windowtest::SeparateResources> resources;
        if (japanese) resources.emplace();
        // Assigning the new session destroys any session held before.
        m_session = japanese ? std::make_unique<shell::AppSession>(
                                   win32::Utf8ToUtf16(windowtest::JapaneseLibrary().string()))
                             : std::make_unique<shell::AppSession>();
        ASSERT_EQ(m_session->Start({"Fennoc"}).outcome, shell::StartResult::Outcome::Started);
        // Confirms that the session really runs in the language of this turn.
        ASSERT_EQ(m_session->IsJapaneseUI(), japanese);
        Settle();
        CMainFrame& frame = *m_session->Frame();
        ASSERT_NO_FATAL_FAILURE(ShowWidestValues(frame));
        const std::string language = japanese ? "_ja" : "_en";
        // The usual size is 1280 by 800; the least size checked later is the frame's own minimum.
        ExpectWholeAt(frame, {1280, 800}, "context_widest" + language);
        ExpectAffixesWhole(frame);
        // The comparison returns an empty string when the frame matches its golden picture.
        EXPECT_EQ(
            windowtest::CompareWindowWithGolden(frame, "mainframe_context_selected" + language),
            "");
        ExpectWholeAt(frame, frame.GetMinSize(), "context_least" + language);
        // Resetting before the next turn keeps only one session's frame alive at a time.
        m_session.reset();
        Settle();
    }
}

}  // namespace
