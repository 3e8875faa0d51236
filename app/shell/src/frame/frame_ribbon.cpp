// The ribbon: loaded from the language library and completed in code with
// the mail navigation and the address-block context category. Elements wx
// has no counterpart for are plain controls inside their panel for now.
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "app/appstrings.h"
#include "frame/mainframe.h"
#include "langres/langres.h"
#include "win32/text.h"

namespace {

constexpr char kRibbonResource[] = "307";

// Element ids and their label strings.
constexpr int ID_ZOOM_MENU_BUTTON = 32219;
constexpr UINT IDS_ZOOM_MENU_BUTTON = 480;
constexpr int ID_FONT_FACE = 32878;
constexpr int ID_FONT_SIZE = 32879;
constexpr int ID_BOLD = 32880;
constexpr int ID_ITALIC = 32881;
constexpr int ID_UNDERLINE = 32882;
constexpr int ID_TEXT_COLOR = 32883;
constexpr int ID_LINE_COLOR = 32884;
constexpr int ID_FILL_COLOR = 32885;
constexpr int ID_TEXT_ALIGN = 32886;
constexpr int ID_TEXT_DIRECTION = 32887;
constexpr int ID_LINE_WIDTH = 32890;
constexpr int ID_LINE_STYLE = 32892;
constexpr int ID_HEIGHT = 32893;
constexpr int ID_WIDTH = 32894;
constexpr int ID_ROTATION = 32895;
constexpr int ID_POSITION_X = 32900;
constexpr int ID_POSITION_Y = 32901;
constexpr int ID_PREFIX = 32938;
constexpr int ID_SUFFIX = 32939;

constexpr const char* kFontSizes[] = {"8",  "9",  "10", "10.5", "11", "12", "14", "16", "18",
                                      "20", "22", "24", "26",   "28", "36", "48", "72"};

wxBitmap Art(const wxArtID& id) {
    return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxSize(16, 16));
}

wxBitmap LargeArt(const wxArtID& id) {
    return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxSize(32, 32));
}

// A panel's elements in a row on a plain window of their own: the ribbon
// panel takes that window's minimum size, which a minimised panel (whose
// children are hidden) cannot make zero.
class PanelContent {
public:
    PanelContent(wxRibbonPanel* panel, wxRibbonArtProvider* art)
        : m_window(new wxPanel(panel)), m_row(new wxBoxSizer(wxHORIZONTAL)), m_art(art) {}
    ~PanelContent() { m_window->SetSizerAndFit(m_row); }
    PanelContent(const PanelContent&) = delete;
    PanelContent& operator=(const PanelContent&) = delete;

    wxWindow* Window() const { return m_window; }

    void Add(wxWindow* control, int border = 3) {
        m_row->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    }

    // A label with its control under it.
    void AddLabelled(UINT label, wxWindow* control) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(m_window, wxID_ANY, shell::AppString(label)), 0, wxBOTTOM, 2);
        column->Add(control, 0, wxEXPAND);
        m_row->Add(column, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    }

    // A length edit under its label: the value as text, the unit after it.
    void AddLengthEdit(int id, UINT label, int width, const wxString& text, const wxString& unit,
                       bool readOnly) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* edit = new wxTextCtrl(m_window, langres::WindowId(id), text, wxDefaultPosition,
                                    wxSize(width, -1), wxTE_RIGHT | (readOnly ? wxTE_READONLY : 0),
                                    wxDefaultValidator, shell::WindowName(id));
        edit->Enable(!readOnly);
        line->Add(edit, 1, wxALIGN_CENTER_VERTICAL);
        line->Add(
            new wxStaticText(m_window, wxID_ANY, unit, wxDefaultPosition, wxDefaultSize, 0, "unit"),
            0, wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(m_window, wxID_ANY, shell::AppString(label)), 0, wxBOTTOM, 2);
        column->Add(line, 0, wxEXPAND);
        m_row->Add(column, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    }

    // A button bar drawn like the ribbon's own; laid out once filled.
    wxRibbonButtonBar* AddButtonBar() {
        auto* bar = new wxRibbonButtonBar(m_window);
        bar->SetArtProvider(m_art);
        Add(bar, 1);
        return bar;
    }

    // Drop-down buttons, each with its label string.
    void AddDropdowns(std::initializer_list<std::pair<int, UINT>> buttons, const wxArtID& art) {
        wxRibbonButtonBar* bar = AddButtonBar();
        for (const auto& [id, label] : buttons) {
            bar->AddDropdownButton(id, shell::AppString(label), Art(art));
        }
        bar->Realize();
    }

private:
    wxPanel* m_window;
    wxBoxSizer* m_row;
    wxRibbonArtProvider* m_art;
};

wxComboBox* AffixCombo(wxWindow* parent, int id, const shell::TextHistory* history) {
    wxArrayString items;
    items.Add(wxEmptyString);
    if (history != nullptr) {
        for (const std::u16string& entry : history->Entries()) {
            if (!entry.empty()) items.Add(wxString::FromUTF8(win32::Utf16ToUtf8(entry)));
        }
    }
    return new wxComboBox(parent, langres::WindowId(id), wxEmptyString, wxDefaultPosition,
                          wxSize(120, -1), items, 0, wxDefaultValidator, shell::WindowName(id));
}

}  // namespace

void CMainFrame::CreateRibbon() {
    m_wndRibbonBar = new CFennocRibbonBar();
    const bool loaded =
        wxXmlResource::Get()->LoadObject(m_wndRibbonBar, this, kRibbonResource, "wxRibbonBar");
    if (!loaded) {
        // Without the resource the frame goes on with an empty ribbon.
        m_wndRibbonBar->Create(this, shell::ID_RIBBON);
    } else {
        CompleteMailNavigation();
        CompleteContextCategory();
        m_wndRibbonBar->SetContextCaption(shell::AppString(shell::ID_CONTEXT_CATEGORY));
    }
    m_wndRibbonBar->Realize();
    m_aui.SetManagedWindow(this);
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
}

void CMainFrame::CompleteMailNavigation() {
    wxRibbonArtProvider* art = m_wndRibbonBar->GetArtProvider();
    if (wxRibbonPanel* panel = m_wndRibbonBar->GetPanel(shell::CATEGORY_MAIL_NAVIGATION, 0)) {
        PanelContent content(panel, art);
        wxRibbonButtonBar* previous = content.AddButtonBar();
        previous->AddButton(shell::ID_PREVIOUS_MAIL, wxEmptyString, LargeArt(wxART_GO_BACK));
        previous->Realize();
        content.Add(new wxSpinCtrl(content.Window(), langres::WindowId(shell::ID_MAIL_NUMBER), "1",
                                   wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS | wxALIGN_RIGHT, 1, 2, 1,
                                   shell::WindowName(shell::ID_MAIL_NUMBER)));
        content.Add(new wxStaticText(content.Window(), langres::WindowId(shell::ID_MAIL_COUNT),
                                     "/123456", wxDefaultPosition, wxDefaultSize, 0,
                                     shell::WindowName(shell::ID_MAIL_COUNT)));
        wxRibbonButtonBar* next = content.AddButtonBar();
        next->AddButton(shell::ID_NEXT_MAIL, wxEmptyString, LargeArt(wxART_GO_FORWARD));
        next->Realize();
    }
    if (wxRibbonPanel* zoom = m_wndRibbonBar->GetPanel(shell::CATEGORY_MAIL_NAVIGATION, 1)) {
        for (wxWindow* child : zoom->GetChildren()) {
            if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(child)) {
                buttons->InsertDropdownButton(0, ID_ZOOM_MENU_BUTTON,
                                              shell::AppString(IDS_ZOOM_MENU_BUTTON),
                                              LargeArt(wxART_FIND));
                break;
            }
        }
    }
}

void CMainFrame::CompleteContextCategory() {
    wxRibbonArtProvider* art = m_wndRibbonBar->GetArtProvider();
    const auto panel = [this](std::size_t index) {
        return m_wndRibbonBar->GetPanel(shell::CATEGORY_CONTEXT, index);
    };
    if (wxRibbonPanel* text = panel(0)) {
        PanelContent content(text, art);
        wxArrayString faces = wxFontEnumerator::GetFacenames();
        faces.Sort();
        content.Add(new wxComboBox(content.Window(), langres::WindowId(ID_FONT_FACE), wxEmptyString,
                                   wxDefaultPosition, wxSize(120, -1), faces, wxCB_READONLY,
                                   wxDefaultValidator, shell::WindowName(ID_FONT_FACE)));
        wxArrayString sizes;
        for (const char* size : kFontSizes) sizes.Add(size);
        content.Add(new wxComboBox(content.Window(), langres::WindowId(ID_FONT_SIZE), wxEmptyString,
                                   wxDefaultPosition, wxSize(70, -1), sizes, 0, wxDefaultValidator,
                                   shell::WindowName(ID_FONT_SIZE)));
        wxRibbonButtonBar* styles = content.AddButtonBar();
        styles->AddToggleButton(ID_BOLD, "B", Art(wxART_EDIT));
        styles->AddToggleButton(ID_ITALIC, "I", Art(wxART_EDIT));
        styles->AddToggleButton(ID_UNDERLINE, "U", Art(wxART_EDIT));
        styles->Realize();
        content.AddDropdowns({{ID_TEXT_COLOR, 249}, {ID_FILL_COLOR, 133}}, wxART_TIP);
        content.AddDropdowns({{ID_TEXT_ALIGN, 290}, {ID_TEXT_DIRECTION, 337}}, wxART_LIST_VIEW);
    }
    if (wxRibbonPanel* line = panel(1)) {
        PanelContent content(line, art);
        content.AddDropdowns({{ID_LINE_COLOR, 482}, {ID_LINE_STYLE, 286}, {ID_LINE_WIDTH, 287}},
                             wxART_TIP);
    }
    if (wxRibbonPanel* size = panel(2)) {
        PanelContent content(size, art);
        content.AddLengthEdit(ID_WIDTH, 298, 90, "10.0", m_strUnit, false);
        content.AddLengthEdit(ID_HEIGHT, 338, 90, "10.0", m_strUnit, false);
        content.AddLengthEdit(ID_POSITION_X, 32943, 70, wxEmptyString, m_strUnit, true);
        content.AddLengthEdit(ID_POSITION_Y, 32944, 70, wxEmptyString, m_strUnit, true);
    }
    if (wxRibbonPanel* rotation = panel(3)) {
        PanelContent content(rotation, art);
        content.AddLabelled(
            297, new wxSpinCtrl(content.Window(), langres::WindowId(ID_ROTATION), "0",
                                wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS | wxSP_WRAP, 0,
                                359, 0, shell::WindowName(ID_ROTATION)));
    }
    if (wxRibbonPanel* affixes = panel(4)) {
        PanelContent content(affixes, art);
        content.AddLabelled(115, AffixCombo(content.Window(), ID_PREFIX,
                                            m_histories ? &m_histories->prefix : nullptr));
        content.AddLabelled(120, AffixCombo(content.Window(), ID_SUFFIX,
                                            m_histories ? &m_histories->suffix : nullptr));
    }
}
