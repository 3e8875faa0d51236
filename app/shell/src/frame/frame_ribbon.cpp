// The ribbon: loaded from the language library and completed in code with
// the ribbon's own elements: the mail navigation and the address-block
// context category.
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/appstrings.h"
#include "document/geometry.h"
#include "fennocshell/commands/fontsizes.h"
#include "fennocshell/commandtable.h"
#include "fennocshell/flow/layoutlength.h"
#include "fennocshell/quickaccess.h"
#include "fennocshell/ribbon/colorbutton.h"
#include "fennocshell/ribbon/customize.h"
#include "fennocshell/ribbon/elements.h"
#include "fennocshell/ribbon/numedits.h"
#include "frame/mainframe.h"
#include "frame/ribbonfontcombo.h"
#include "frame/ribbonpictures.h"
#include "langres/langres.h"
#include "piececore/units.h"

using namespace shell::ribbon;

namespace {

// The length edits are made in millimetres; the profile's unit comes with
// ShowAppProfile.
constexpr char16_t kBuiltUnit[] = u"mm";

// Builds the ribbon from an XML resource, named by kRibbonResource for both loading and picture
// lookup, then adds in code what the resource lacks. That covers a hybrid open button, the start
// page's layout lengths and margin gallery, the mail navigation and zoom controls, and the
// context-category panels. Named gives each added element a name from its command id, so
// shell::FindElement and the lookups in frame_layout.cpp find it by id. Pictures are stock art,
// bitmaps from the language resources, or drawn here in memory. The quick access bar is a second
// top pane, and customising it saves its commands to the profile.
constexpr char kRibbonResource[] = "307";

// The position edits show every position from this one on whole.
constexpr double kWidestPositionMm = -999.9;
// The prefix and suffix boxes show this many full-width characters whole,
// measured with one of them.
constexpr std::size_t kAffixFullWidthChars = 10;
constexpr wxChar kFullWidthChar = 0x6F22;
using namespace commands;

// The layout panel of the start page.
constexpr std::size_t kLayoutPanel = 3;
// Side in pixels of one margin picture, and the gallery's item width.
constexpr int kMarginPicture = 32;

// The face combo is given one of these two values, chosen by IsJapanese.
constexpr std::uint16_t kLanguageEnglish = 1033;
constexpr std::uint16_t kLanguageJapanese = 1041;

// The colour groups of every colour button, RGB.
constexpr std::array<unsigned, 10> kThemeColours{0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD,
                                                 0xC0504D, 0x9BBB59, 0x8064A2, 0x4BACC6, 0xF59646};
constexpr std::array<unsigned, 50> kThemeShades{
    0xF2F2F2, 0x7F7F7F, 0xD6D4CA, 0xD2DAE5, 0xD9E4F0, 0xF4DBDA, 0xEAF1DD, 0xE5DFEB, 0xD8EDF2,
    0xFFEADA, 0xD7D7D7, 0x595959, 0xB1B0A7, 0xA1B4C9, 0xB3CAE2, 0xE9B8B6, 0xD5E2BC, 0xCBBFD7,
    0xB0DCE7, 0xFFD4B5, 0xBEBEBE, 0x414141, 0x767570, 0x738FAF, 0x8FB1D5, 0xDE9593, 0xC0D59B,
    0xB1A0C5, 0x89CBDA, 0xFFBF91, 0xA3A3A3, 0x2A2A2A, 0x3D3D3B, 0x14395C, 0x36608B, 0x953F3C,
    0x728B47, 0x614C77, 0x298092, 0xBE703B, 0x7E7E7E, 0x141414, 0x1D1D1C, 0x112840, 0x26425E,
    0x642C2B, 0x4D5D31, 0x433551, 0x1F5663, 0x7E4D2A};
constexpr std::array<unsigned, 10> kStandardColours{0xC80F12, 0xFF1418, 0xFFBF28, 0xFFFF31,
                                                    0x8ACF57, 0x00AF54, 0x00AEEE, 0x006FBD,
                                                    0x00245F, 0x72329D};
constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0;

template <std::size_t N>
std::vector<wxColour> Colours(const std::array<unsigned, N>& rgb) {
    std::vector<wxColour> colours;
    for (const unsigned value : rgb) {
        // Unpacks 0xRRGGBB: 0x1F497D gives red 0x1F, green 0x49, blue 0x7D.
        colours.emplace_back((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }
    return colours;
}

// The names of count colours from string first on.
std::vector<wxString> ColourNames(UINT first, std::size_t count) {
    std::vector<wxString> names;
    for (std::size_t i = 0; i < count; ++i) {
        // String ids run consecutively from first.
        names.push_back(shell::AppString(first + static_cast<UINT>(i)));
    }
    return names;
}

std::vector<ColourGroup> ColourGroups() {
    constexpr UINT kThemeNames = 401;
    // The name ids chain: theme names take 401..410, shades 411..460 and standard colours
    // 461..470.
    constexpr UINT kShadeNames = kThemeNames + kThemeColours.size();
    constexpr UINT kStandardNames = kShadeNames + kThemeShades.size();
    // The theme and standard groups have captions; the shades group has none.
    return {
        {shell::AppString(134), Colours(kThemeColours), false,
         ColourNames(kThemeNames, kThemeColours.size())},
        {wxString(), Colours(kThemeShades), true, ColourNames(kShadeNames, kThemeShades.size())},
        {shell::AppString(131), Colours(kStandardColours), false,
         ColourNames(kStandardNames, kStandardColours.size())}};
}

ColourButtonOptions ColourOptions(UINT automaticLabel, long automaticColour, bool atTop,
                                  bool border) {
    ColourButtonOptions options;
    options.automaticLabel = shell::AppString(automaticLabel);
    options.automaticColour = automaticColour;
    options.automaticAtTop = atTop;
    options.automaticBorder = border;
    // Every colour button gets the same other-colours label, ten columns of 17 by 17 boxes, and
    // the three groups.
    options.otherLabel = shell::AppString(248);
    options.columns = 10;
    options.box = wxSize(17, 17);
    options.groups = ColourGroups();
    return options;
}

wxBitmap Art(const wxArtID& id, int side = 16) {
    return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxSize(side, side));
}

wxBitmap Bitmap(UINT id) {
    const langres::LangResources* resources = langres::Current();
    // An empty bitmap when no language resources are loaded.
    return resources != nullptr ? resources->LoadBitmap(id) : wxBitmap();
}

// The text of a command's element, as the command table gives it.
wxString CommandText(int id) {
    // The command table gives a string id, which AppString loads.
    return shell::AppString(shell::CommandLabel(id));
}

// An element found by the frame's own lookup (shell::FindElement) by its id.
template <typename T>
T* Named(T* element) {
    // The name made from the id is what the lookup matches; the element is returned so the call
    // can wrap a new.
    element->SetName(shell::WindowName(element->CommandId()));
    return element;
}

// A text beside the elements of a panel; an id of 0 leaves it unnamed.
wxStaticText* Label(wxWindow* panel, const wxString& text, int id = 0) {
    // With id 0 the text keeps wx's default static-text name, so no id lookup finds it.
    return new wxStaticText(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                            id != 0 ? shell::WindowName(id) : wxString(wxStaticTextNameStr));
}

// A button bar of one button without text.
wxRibbonButtonBar* SingleButton(wxWindow* panel, int id, const wxArtID& art) {
    auto* bar = new wxRibbonButtonBar(panel);
    // No text, so only the 32-pixel art shows.
    bar->AddButton(id, wxEmptyString, Art(art, 32));
    bar->Realize();
    return bar;
}

// A panel whose elements stand in rows, each row filled left to right and as
// wide as the widest.
class PanelRows {
public:
    // Each row is a horizontal sizer in one vertical sizer, and that sizer becomes the panel's.
    PanelRows(wxRibbonPanel* panel, int rows) : m_column(new wxBoxSizer(wxVERTICAL)) {
        for (int i = 0; i < rows; ++i) {
            m_rows.push_back(new wxBoxSizer(wxHORIZONTAL));
            m_column->Add(m_rows.back(), wxSizerFlags().Expand().Border(wxALL, 1));
        }
        panel->SetSizer(m_column);
    }
    // A stretched element takes the room its row leaves.
    void Add(std::size_t row, wxWindow* element, bool stretch = false) {
        // at() throws for a row beyond the count given to the constructor.
        m_rows.at(row)->Add(element,
                            wxSizerFlags(stretch ? 1 : 0).CenterVertical().Border(wxALL, 1));
    }

private:
    wxBoxSizer* m_column;
    std::vector<wxBoxSizer*> m_rows;
};

// The margin gallery's pictures side by side: a page without a margin, and
// a page with its binding edge kept white.
wxBitmap MarginPictures() {
    constexpr int kPictures = 2;
    constexpr int kInset = 6;
    constexpr int kStrip = 5;
    // Two 32-pixel pictures side by side make a strip 64 by 32.
    wxBitmap strip(kPictures * kMarginPicture, kMarginPicture);
    wxMemoryDC dc(strip);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    for (int i = 0; i < kPictures; ++i) {
        // Picture i's page is inset 6 pixels on each side: x = 32i + 6, 20 wide and 28 high.
        const wxRect page(i * kMarginPicture + kInset, 2, kMarginPicture - 2 * kInset,
                          kMarginPicture - 4);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxLIGHT_GREY_BRUSH);
        dc.DrawRectangle(page);
        if (i == 1) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            // The second page gets a white strip 5 pixels wide inside its left border.
            dc.DrawRectangle(page.x + 1, page.y + 1, kStrip, page.height - 2);
        }
    }
    // Deselects the bitmap so it can be used after the DC.
    dc.SelectObject(wxNullBitmap);
    return strip;
}

// The transparency button's text; the button carries the default preset.
constexpr UINT kTransparencyLabel = 30732;

// A square fading from full to no colour.
wxBitmap TransparencyPicture() {
    constexpr int kSide = 32;
    wxImage picture(kSide, kSide);
    // The alpha channel carries the fade pixel by pixel.
    picture.InitAlpha();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool border = x < 3 || y < 3 || x >= kSide - 3 || y >= kSide - 3;
            picture.SetRGB(x, y, 40, 60, 100);
            // Alpha falls with x: 255 at x 0, 128 at x 16 (255 - 127) and 8 at x 31. A 3-pixel
            // border is fully transparent.
            const int fade = 255 - x * 255 / kSide;
            picture.SetAlpha(x, y, static_cast<unsigned char>(border ? 0 : fade));
        }
    }
    return wxBitmap(picture);
}

// The bold, italic and underline buttons: their letter as the style shows it.
wxBitmap StylePicture(int id) {
    constexpr int kSide = 16;
    const wxColour key(255, 0, 255);
    wxBitmap picture(kSide, kSide, 24);
    {
        // The DC is destroyed at the end of the block, which releases the bitmap before the mask
        // is made from it.
        wxMemoryDC dc(picture);
        // The magenta background becomes transparent through the mask made below.
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        wxFont font(wxFontInfo(11).Family(wxFONTFAMILY_ROMAN));
        if (id == ID_CONTEXT_BOLD) font.MakeBold();
        if (id == ID_CONTEXT_ITALIC) font.MakeItalic();
        if (id == ID_CONTEXT_UNDERLINE) font.MakeUnderlined();
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        const char* letter = id == ID_CONTEXT_BOLD ? "B" : id == ID_CONTEXT_ITALIC ? "I" : "U";
        const wxSize extent = dc.GetTextExtent(letter);
        // Centres the letter by its measured extent.
        dc.DrawText(letter, (kSide - extent.x) / 2, (kSide - extent.y) / 2);
    }
    picture.SetMask(new wxMask(picture, key));
    return picture;
}

std::vector<wxString> Labels(std::initializer_list<const char*> texts) {
    return {texts.begin(), texts.end()};
}

}  // namespace

void CMainFrame::CreateRibbon() {
    m_wndRibbonBar = new CFennocRibbonBar();
    // LoadObject fills the bar that was just made from the resource.
    const bool loaded =
        wxXmlResource::Get()->LoadObject(m_wndRibbonBar, this, kRibbonResource, "wxRibbonBar");
    if (!loaded) {
        // Without the resource the frame goes on with an empty ribbon.
        m_wndRibbonBar->Create(this, shell::ID_RIBBON);
    } else {
        m_wndRibbonBar->InstallVisualManager();
        CompleteRecentFiles();
        // The layout panel is completed only when the start page has it.
        if (wxRibbonPanel* layout = m_wndRibbonBar->GetPanel(shell::CATEGORY_START, kLayoutPanel)) {
            CompleteLayoutPanel(layout);
        }
        CompleteMailNavigation();
        CompleteContextCategory();
        DrawButtonPictures();
        m_wndRibbonBar->SetContextCaption(shell::AppString(shell::ID_CONTEXT_CATEGORY));
        m_wndRibbonBar->EnableElementTooltipUpdate(false);
    }
    // Realize runs on both paths, so the empty ribbon is laid out too.
    m_wndRibbonBar->Realize();
    m_aui.SetManagedWindow(this);
    // Fixed at the top, with its best size as its minimum.
    m_aui.AddPane(m_wndRibbonBar, wxAuiPaneInfo()
                                      .Name("ribbon")
                                      .Top()
                                      .CaptionVisible(false)
                                      .PaneBorder(false)
                                      .Floatable(false)
                                      .Movable(false)
                                      .Resizable(false)
                                      .BestSize(m_wndRibbonBar->GetBestSize())
                                      .MinSize(m_wndRibbonBar->GetBestSize()));
    // Needs m_aui already managing the frame, as set above.
    CreateQuickAccessBar();
}

namespace {

// The stock picture that the ribbon resource gives the object named name,
// searched under node; empty when there is none.
wxString StockPictureUnder(const wxXmlNode* node, const wxString& name) {
    // The search goes depth first over the whole tree.
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetName() == "object" && child->GetAttribute("name") == name) {
            for (const wxXmlNode* part = child->GetChildren(); part != nullptr;
                 part = part->GetNext()) {
                // The first bitmap child's stock id is returned, even an empty one. An object
                // without a bitmap child is searched further through its children.
                if (part->GetName() == "bitmap") return part->GetAttribute("stock_id");
            }
        }
        if (wxString found = StockPictureUnder(child, name); !found.empty()) return found;
    }
    return {};
}

}  // namespace

wxString CMainFrame::CommandLabel(int id) {
    const shell::CommandRow* row = shell::FindCommand(id);
    // With no row, or a row with its own or no label, the id is its own string id.
    const bool own =
        row == nullptr || row->label == shell::kOwnLabel || row->label == shell::kNoLabel;
    return langres::WxString(own ? static_cast<UINT>(id) : row->label);
}

wxBitmap CMainFrame::QuickAccessPicture(int id) {
    constexpr int kSide = 16;
    // A drawn picture comes first, then the stock art the resource gives the id, then a generic
    // executable picture.
    if (wxBitmap drawn = shell::RibbonPicture(id, kSide); drawn.IsOk()) return drawn;
    const wxXmlNode* ribbon = wxXmlResource::Get()->GetResourceNode(kRibbonResource);
    const wxString stock =
        ribbon != nullptr ? StockPictureUnder(ribbon, wxString::Format("%d", id)) : wxString();
    return Art(stock.empty() ? wxART_EXECUTABLE_FILE : wxArtID(stock), kSide);
}

void CMainFrame::CreateQuickAccessBar() {
    m_quickAccess = new shell::ribbon::CRibbonQuickAccessBar(this, &CMainFrame::QuickAccessPicture,
                                                             &CMainFrame::CommandLabel);
    // The commands come from the recent profile.
    m_quickAccess->SetCommands(shell::ReadQuickAccessCommands(m_recentProfile));
    // Above the ribbon, at the frame's top edge.
    m_aui.AddPane(m_quickAccess, wxAuiPaneInfo()
                                     .Name("quickaccess")
                                     .Top()
                                     .Layer(1)
                                     .CaptionVisible(false)
                                     .PaneBorder(false)
                                     .Floatable(false)
                                     .Movable(false)
                                     .Resizable(false)
                                     .BestSize(m_quickAccess->GetBestSize()));
    Bind(shell::ribbon::EVT_RIBBON_CUSTOMIZE, [this](wxCommandEvent&) { OnRibbonCustomize(); });
}

void CMainFrame::OnRibbonCustomize() {
    if (m_wndRibbonBar == nullptr || m_quickAccess == nullptr) return;
    shell::ribbon::CFennocRibbonCustomizeDialog dialog(
        this, m_wndRibbonBar, m_quickAccess->Commands(), &CMainFrame::CommandLabel);
    // Cancel leaves the bar and the profile unchanged.
    if (dialog.ShowModal() != wxID_OK) return;
    m_quickAccess->SetCommands(dialog.QuickAccessCommands());
    shell::WriteQuickAccessCommands(m_recentProfile, dialog.QuickAccessCommands());
    // The pane's best size follows the new command list, and Update lays the frame out again.
    m_aui.GetPane(m_quickAccess).BestSize(m_quickAccess->GetBestSize());
    m_aui.Update();
}

void CMainFrame::DrawButtonPictures() {
    // Only these four ids get drawn pictures; an id on no bar is skipped.
    for (const int id :
         {ID_CREATE_ENVELOPE_IMAGE, ID_IMPORT_FORM_IMAGE, ID_TOOL_SELECT, ID_TOOL_ADDRESS_BLOCK}) {
        if (wxRibbonButtonBar* bar = m_wndRibbonBar->FindButtonBar(id)) {
            bar->SetButtonIcon(id, shell::RibbonPicture(id, shell::kRibbonPictureSide));
            bar->Realize();
        }
    }
}

void CMainFrame::CompleteRecentFiles() {
    // The open button drops down the recent files.
    constexpr int kOpen = ID_FILE_OPEN;
    wxRibbonButtonBar* bar = m_wndRibbonBar->FindButtonBar(kOpen);
    if (bar == nullptr) return;
    // The index lets the hybrid button take the plain button's place.
    std::size_t position = 0;
    while (position < bar->GetButtonCount() && bar->GetItemId(bar->GetItem(position)) != kOpen) {
        ++position;
    }
    bar->DeleteButton(kOpen);
    // A hybrid button has a main part and a drop-down part; the drop-down gives the recent files.
    bar->InsertHybridButton(position, kOpen, shell::AppString(kOpen), Art(wxART_FILE_OPEN, 32));
    bar->Realize();
}

void CMainFrame::CompleteMailNavigation() {
    if (wxRibbonPanel* panel = m_wndRibbonBar->GetPanel(shell::CATEGORY_MAIL_NAVIGATION, 0)) {
        AddToPanel(panel, SingleButton(panel, shell::ID_PREVIOUS_MAIL, wxART_GO_BACK));
        // Two-space labels leave room between the buttons and the number.
        AddToPanel(panel, Label(panel, "  "));
        auto* number = Named(new CMFCRibbonMailNumEdit(panel, ID_MAIL_NUMBER_EDIT, 50, wxString()));
        // Starts at 1 with a spin range of 1..2; SetMailNumberRange in frame_layout.cpp sets the
        // range later.
        number->EnableSpinButtons(1, 2);
        number->SetTextAll(u"1");
        AddToPanel(panel, number);
        // Named with ID_MAIL_COUNT_LABEL so that SetMailCountLabel can find it and change its
        // text.
        AddToPanel(panel, Label(panel, "/123456", ID_MAIL_COUNT_LABEL));
        AddToPanel(panel, Label(panel, "  "));
        AddToPanel(panel, SingleButton(panel, shell::ID_NEXT_MAIL, wxART_GO_FORWARD));
    }
    if (wxRibbonPanel* zoom = m_wndRibbonBar->GetPanel(shell::CATEGORY_MAIL_NAVIGATION, 1)) {
        // The zoom menu button goes in front of the panel's resource elements.
        InsertIntoPanel(zoom, 0,
                        Named(new CRibbonPopMenuButton(zoom, ID_ZOOM_MENU_BUTTON,
                                                       CommandText(ID_ZOOM_MENU_BUTTON),
                                                       Art(wxART_FIND, 32), IDR_ZOOM_MENU)));
    }
}

void CMainFrame::CompleteContextCategory() {
    // Panels are taken by index 0..4, and a missing one is skipped.
    const auto panel = [this](std::size_t index) {
        return m_wndRibbonBar->GetPanel(shell::CATEGORY_CONTEXT, index);
    };
    if (wxRibbonPanel* text = panel(0)) CompleteTextPanel(text);
    if (wxRibbonPanel* line = panel(1)) {
        // The buttons side by side, their own margins between them.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        line->SetSizer(row);
        const auto add = [row](wxWindow* button) {
            row->Add(button, wxSizerFlags().CenterVertical().Border(wxTOP | wxBOTTOM, 2));
        };
        // The automatic choice uses kAutomaticColour and label 249, below the colours and with a
        // border.
        auto* colour = Named(new ExtraMFCRibbonColorButton(
            line, ID_CONTEXT_LINE_COLOUR, CommandText(ID_CONTEXT_LINE_COLOUR),
            ColourOptions(249, kAutomaticColour, false, true)));
        colour->SetColour(kBlack);
        colour->SetColour(kWhite);
        add(colour);
        // Eight entries without text, with bitmap 292 as the list's picture.
        add(Named(new CRibbonListButton(
            line, ID_CONTEXT_LINE_STYLE, CommandText(ID_CONTEXT_LINE_STYLE), Art(wxART_LIST_VIEW),
            Bitmap(292), 96, std::vector<wxString>(8), PicturePlace::Left)));
        // The labels follow kPenWidths in frame_context.cpp, so the chosen index is the width
        // applied: item 4 is 1.5 pt.
        add(Named(new CRibbonListButton(line, ID_CONTEXT_LINE_WIDTH,
                                        CommandText(ID_CONTEXT_LINE_WIDTH), Art(wxART_REPORT_VIEW),
                                        Bitmap(291), 96,
                                        Labels({"0.25 pt", "0.5 pt", "0.75 pt", "1 pt", "1.5 pt",
                                                "2.25 pt", "3 pt", "4.5 pt", "6 pt"}),
                                        PicturePlace::Right)));
        // The button carries the default preset's id.
        add(Named(new CRibbonPopMenuButton(line, ID_TRANSPARENCY_DEFAULT,
                                           shell::AppString(kTransparencyLabel),
                                           TransparencyPicture(), IDR_TRANSPARENCY_MENU)));
    }
    if (wxRibbonPanel* size = panel(2)) CompleteSizePanel(size);
    if (wxRibbonPanel* rotation = panel(3)) CompleteRotationPanel(rotation);
    if (wxRibbonPanel* affixes = panel(4)) {
        const auto history = [this](bool prefix) {
            // Without histories the lists are empty.
            if (m_histories == nullptr) return std::vector<std::u16string>();
            return (prefix ? m_histories->prefix : m_histories->suffix).Entries();
        };
        PanelRows rows(affixes, 2);
        for (const auto& [id, prefix] :
             {std::pair{ID_CONTEXT_PREFIX, true}, std::pair{ID_CONTEXT_SUFFIX, false}}) {
            auto* box = Named(
                new CRibbonTextEditComboBox(affixes, id, 120, CommandText(id), history(prefix)));
            // Made wide enough for ten full-width characters.
            box->FitText(wxString(kAffixFullWidthChars, kFullWidthChar));
            // The prefix goes in the upper row, the suffix in the lower.
            rows.Add(prefix ? 0 : 1, box);
        }
    }
}

void CMainFrame::CompleteTextPanel(wxRibbonPanel* panel) {
    // The face and size above, the styles, colours and layout below.
    PanelRows rows(panel, 2);
    const langres::LangResources* resources = langres::Current();
    // Without language resources the English value is used.
    const bool japanese = resources != nullptr && resources->IsJapanese();
    // The face box takes the width the row below leaves it.
    rows.Add(0,
             Named(new CMFCRibbonFontComboBox(panel, ID_CONTEXT_FONT_FACE, 120,
                                              japanese ? kLanguageJapanese : kLanguageEnglish)),
             true);
    // Sends only when entered, so ReadFontSize gets the whole text rather than each keystroke.
    auto* size = Named(new CRibbonTextEditComboBox(panel, ID_CONTEXT_FONT_SIZE, 60, wxString(), {},
                                                   CRibbonTextEditComboBox::Sends::WhenEntered));
    wxArrayString sizes;
    // The list comes from kFontSizes, and FitEntries sizes the box to fit its entries.
    for (const std::u16string_view item : kFontSizes) sizes.Add(langres::ToWx(item));
    size->Combo()->Set(sizes);
    size->FitEntries();
    rows.Add(0, size);
    auto* styles = new wxRibbonButtonBar(panel);
    for (const int id : {ID_CONTEXT_BOLD, ID_CONTEXT_ITALIC, ID_CONTEXT_UNDERLINE}) {
        // The letter shows the style; the name is the button's tip.
        styles->AddToggleButton(id, wxEmptyString, StylePicture(id), CommandText(id));
    }
    styles->Realize();
    rows.Add(1, styles);
    // This button carries ID_CONTEXT_FILL_COLOUR: automatic choice at the bottom, no border, white
    // at start.
    auto* textColour = Named(new ExtraMFCRibbonColorButton(
        panel, ID_CONTEXT_FILL_COLOUR, CommandText(ID_CONTEXT_FILL_COLOUR),
        ColourOptions(249, kAutomaticColour, false, false)));
    textColour->SetColour(kWhite);
    rows.Add(1, textColour);
    // This one carries ID_CONTEXT_TEXT_COLOUR: automatic black at the top under label 133, black
    // at start.
    auto* fillColour = Named(new ExtraMFCRibbonColorButton(
        panel, ID_CONTEXT_TEXT_COLOUR, CommandText(ID_CONTEXT_TEXT_COLOUR),
        ColourOptions(133, kBlack, true, false)));
    fillColour->SetColour(kBlack);
    rows.Add(1, fillColour);
    // Two entries; OnContextCommand turns the item index into the vertical-text flag.
    rows.Add(
        1, Named(new CRibbonListButton(panel, ID_CONTEXT_VERTICAL, CommandText(ID_CONTEXT_VERTICAL),
                                       Art(wxART_LIST_VIEW), Bitmap(312), 32,
                                       std::vector<wxString>(2), PicturePlace::Left)));
    // OnContextCommand splits the gallery's item index into the vertical and horizontal alignment.
    rows.Add(1, Named(new CRibbonGallery(panel, ID_CONTEXT_ALIGNMENT, Bitmap(339), 32)));
}

void CMainFrame::CompleteRotationPanel(wxRibbonPanel* panel) {
    // The angle, the serial number's start below it, and the page numbers'
    // first and last at the bottom.
    PanelRows rows(panel, 3);
    auto* angle = Named(
        new CMFCRibbonAngleEdit(panel, ID_CONTEXT_ROTATION, 70, CommandText(ID_CONTEXT_ROTATION)));
    // Spins over 0..359 and starts at 0.
    angle->EnableSpinButtons(0, 359);
    angle->SetTextAll(u"0");
    rows.Add(0, angle);
    for (const auto& [id, row] :
         {std::pair{ID_CONTEXT_START_NUMBER, 1}, std::pair{ID_CONTEXT_FIRST_NUMBER, 2},
          std::pair{ID_CONTEXT_SECOND_NUMBER, 2}}) {
        // The start, first and last numbers each spin from 1 to 9999 and start at 1.
        auto* edit = Named(new CMFCRibbonNumEdit(panel, id, 40, CommandText(id)));
        edit->EnableSpinButtons(1, 9999);
        edit->SetTextAll(u"1");
        rows.Add(static_cast<std::size_t>(row), edit);
    }
}

void CMainFrame::CompleteSizePanel(wxRibbonPanel* panel) {
    // Width over height, then the position X over Y.
    auto* grid = new wxFlexGridSizer(2, 0, 2, 4);
    panel->SetSizer(grid);
    const auto length = [&](int id, int width) {
        auto* edit = Named(new CMFCRibbonUnitNumEdit(panel, id, width, CommandText(id)));
        grid->Add(edit, wxSizerFlags().Right().CenterVertical());
        return edit;
    };
    // The two-row grid fills row by row, so this order puts width and X in the top row and height
    // and Y below.
    for (const int id : {ID_CONTEXT_WIDTH, ID_CONTEXT_X, ID_CONTEXT_HEIGHT, ID_CONTEXT_Y}) {
        // The position only shows where the marks are.
        const bool position = id == ID_CONTEXT_X || id == ID_CONTEXT_Y;
        CMFCRibbonUnitNumEdit* edit = length(id, position ? 70 : 90);
        if (position) {
            // Position edits get -1 limits, are read-only, and are sized for the widest position.
            edit->SetLimits(-1, -1);
            edit->SetWidestLength(MMTOPIXEL96(kWidestPositionMm, true));
            edit->SetReadOnly(true);
        } else {
            // Spin values are ten times the pixel lengths that MMTOPIXEL96 gives for 1 mm and 500
            // mm.
            edit->EnableSpinButtons(static_cast<int>(10 * MMTOPIXEL96(1.0, true)),
                                    static_cast<int>(10 * MMTOPIXEL96(500.0, true)));
            // The limits are those pixel lengths themselves.
            edit->SetLimits(MMTOPIXEL96(1.0, true), MMTOPIXEL96(500.0, true));
        }
        // The unit is set before the text, so the initial 10.0 is given in millimetres;
        // UpdateRange runs last.
        edit->SetUnit(kBuiltUnit);
        if (!position) edit->SetTextAll(u"10.0");
        edit->UpdateRange();
    }
}

void CMainFrame::CompleteLayoutPanel(wxRibbonPanel* panel) {
    // The two lengths above each other, the margin button and gallery beside.
    auto* lengths = new wxFlexGridSizer(1, 0, 2);
    // One column with a 2-pixel gap stacks the spine width over the layout length; their starting
    // values are pixel lengths, 10 and 300.
    for (const auto& [id, pixels] : {std::pair{shell::flow::ID_SPINE_WIDTH_EDIT, 10.0},
                                     std::pair{shell::flow::ID_LAYOUT_LENGTH_EDIT, 300.0}}) {
        auto* edit =
            Named(new CMFCRibbonUnitNumEdit(panel, static_cast<int>(id), 80, shell::AppString(id)));
        // The range is 0 to 500 mm, with spin values ten times the pixels as in the size panel.
        edit->EnableSpinButtons(0, static_cast<int>(10 * MMTOPIXEL96(500.0, true)));
        edit->SetLimits(0, MMTOPIXEL96(500.0, true));
        edit->SetUnit(kBuiltUnit);
        edit->UpdateRange();
        std::u16string text;
        // FormatLength turns the pixel length into the text the edit shows.
        FormatLength(TRUE, text, pixels);
        edit->SetTextAll(text);
        lengths->Add(edit, wxSizerFlags().Right().CenterVertical());
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(lengths, wxSizerFlags().CenterVertical().Border(wxALL, 1));
    auto* toggle = new wxRibbonButtonBar(panel);
    toggle->AddToggleButton(static_cast<int>(shell::flow::ID_MARGIN_TOGGLE),
                            shell::AppString(shell::flow::ID_MARGIN_TOGGLE),
                            Art(wxART_CROSS_MARK, 32));
    toggle->Realize();
    row->Add(toggle, wxSizerFlags().CenterVertical().Border(wxALL, 1));
    auto* gallery = Named(new CRibbonGallery(
        panel, static_cast<int>(shell::flow::ID_MARGIN_GALLERY), MarginPictures(), kMarginPicture));
    // The first picture, the page without a margin, is chosen at start.
    gallery->Select(0);
    row->Add(gallery, wxSizerFlags().CenterVertical().Border(wxALL, 1));
    // The row becomes the panel's sizer, around both the lengths and the margin controls.
    panel->SetSizer(row);
}
