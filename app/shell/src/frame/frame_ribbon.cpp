// The ribbon: loaded from the language library and completed in code with
// the mail navigation and the address-block context category. Elements wx
// has no counterpart for are plain controls inside their panel for now.
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "app/appstrings.h"
#include "frame/mainframe.h"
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

// A panel's row of elements, laid out by a sizer.
wxBoxSizer* PanelRow(wxRibbonPanel* panel) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    panel->SetSizer(row);
    return row;
}

// A label followed by its control, one under the other.
void AddLabelled(wxRibbonPanel* panel, wxSizer* row, UINT label, wxWindow* control) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(panel, wxID_ANY, shell::AppString(label)), 0, wxBOTTOM, 2);
    column->Add(control, 0, wxEXPAND);
    row->Add(column, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
}

// A length edit: its value as text and the frame's unit after it.
wxTextCtrl* AddLengthEdit(wxRibbonPanel* panel, wxSizer* row, int id, UINT label, int width,
                          const wxString& text, const wxString& unit, bool readOnly) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    auto* edit = new wxTextCtrl(panel, shell::WindowId(id), text, wxDefaultPosition,
                                wxSize(width, -1), wxTE_RIGHT | (readOnly ? wxTE_READONLY : 0),
                                wxDefaultValidator, shell::WindowName(id));
    edit->Enable(!readOnly);
    line->Add(edit, 1, wxALIGN_CENTER_VERTICAL);
    line->Add(new wxStaticText(panel, wxID_ANY, unit, wxDefaultPosition, wxDefaultSize, 0, "unit"),
              0, wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(panel, wxID_ANY, shell::AppString(label)), 0, wxBOTTOM, 2);
    column->Add(line, 0, wxEXPAND);
    row->Add(column, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    return edit;
}

// A button bar of drop-down buttons, each with its label string.
void AddDropdowns(wxRibbonPanel* panel, wxSizer* row,
                  std::initializer_list<std::pair<int, UINT>> buttons, const wxArtID& art) {
    auto* bar = new wxRibbonButtonBar(panel);
    for (const auto& [id, label] : buttons) {
        bar->AddDropdownButton(id, shell::AppString(label), LargeArt(art));
    }
    row->Add(bar, 0, wxALL, 1);
}

wxComboBox* AffixCombo(wxRibbonPanel* panel, int id, const shell::TextHistory* history) {
    wxArrayString items;
    items.Add(wxEmptyString);
    if (history != nullptr) {
        for (const std::u16string& entry : history->Entries()) {
            if (!entry.empty()) items.Add(wxString::FromUTF8(win32::Utf16ToUtf8(entry)));
        }
    }
    return new wxComboBox(panel, shell::WindowId(id), wxEmptyString, wxDefaultPosition,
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
    if (wxRibbonPanel* panel = m_wndRibbonBar->GetPanel(shell::CATEGORY_MAIL_NAVIGATION, 0)) {
        wxBoxSizer* row = PanelRow(panel);
        auto* previous = new wxRibbonButtonBar(panel);
        previous->AddButton(shell::ID_PREVIOUS_MAIL, wxEmptyString, LargeArt(wxART_GO_BACK));
        row->Add(previous, 0, wxALL, 1);
        auto* number = new wxSpinCtrl(
            panel, shell::WindowId(shell::ID_MAIL_NUMBER), "1", wxDefaultPosition, wxSize(90, -1),
            wxSP_ARROW_KEYS | wxALIGN_RIGHT, 1, 2, 1, shell::WindowName(shell::ID_MAIL_NUMBER));
        row->Add(number, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
        row->Add(new wxStaticText(panel, shell::WindowId(shell::ID_MAIL_COUNT), "/123456",
                                  wxDefaultPosition, wxDefaultSize, 0,
                                  shell::WindowName(shell::ID_MAIL_COUNT)),
                 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 6);
        auto* next = new wxRibbonButtonBar(panel);
        next->AddButton(shell::ID_NEXT_MAIL, wxEmptyString, LargeArt(wxART_GO_FORWARD));
        row->Add(next, 0, wxALL, 1);
    }
    if (wxRibbonPanel* zoom = m_wndRibbonBar->GetPanel(shell::CATEGORY_MAIL_NAVIGATION, 1)) {
        for (wxWindow* child : zoom->GetChildren()) {
            if (auto* buttons = wxDynamicCast(child, wxRibbonButtonBar)) {
                buttons->InsertDropdownButton(0, ID_ZOOM_MENU_BUTTON,
                                              shell::AppString(IDS_ZOOM_MENU_BUTTON),
                                              LargeArt(wxART_FIND));
                break;
            }
        }
    }
}

void CMainFrame::CompleteContextCategory() {
    const auto panel = [this](std::size_t index) {
        return m_wndRibbonBar->GetPanel(shell::CATEGORY_CONTEXT, index);
    };
    if (wxRibbonPanel* text = panel(0)) {
        wxBoxSizer* row = PanelRow(text);
        wxArrayString faces = wxFontEnumerator::GetFacenames();
        faces.Sort();
        auto* fonts = new wxBoxSizer(wxVERTICAL);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(new wxComboBox(text, shell::WindowId(ID_FONT_FACE), wxEmptyString,
                                 wxDefaultPosition, wxSize(120, -1), faces, wxCB_READONLY,
                                 wxDefaultValidator, shell::WindowName(ID_FONT_FACE)));
        wxArrayString sizes;
        for (const char* size : kFontSizes) sizes.Add(size);
        line->Add(new wxComboBox(text, shell::WindowId(ID_FONT_SIZE), wxEmptyString,
                                 wxDefaultPosition, wxSize(70, -1), sizes, 0, wxDefaultValidator,
                                 shell::WindowName(ID_FONT_SIZE)),
                  0, wxLEFT, 2);
        fonts->Add(line);
        auto* styles = new wxRibbonButtonBar(text);
        styles->AddToggleButton(ID_BOLD, "B", Art(wxART_EDIT));
        styles->AddToggleButton(ID_ITALIC, "I", Art(wxART_EDIT));
        styles->AddToggleButton(ID_UNDERLINE, "U", Art(wxART_EDIT));
        fonts->Add(styles, 0, wxTOP, 2);
        row->Add(fonts, 0, wxALL, 3);
        AddDropdowns(text, row, {{ID_TEXT_COLOR, 249}, {ID_FILL_COLOR, 133}}, wxART_TIP);
        AddDropdowns(text, row, {{ID_TEXT_ALIGN, 290}, {ID_TEXT_DIRECTION, 337}}, wxART_LIST_VIEW);
    }
    if (wxRibbonPanel* line = panel(1)) {
        wxBoxSizer* row = PanelRow(line);
        AddDropdowns(line, row, {{ID_LINE_COLOR, 482}, {ID_LINE_STYLE, 286}, {ID_LINE_WIDTH, 287}},
                     wxART_TIP);
    }
    if (wxRibbonPanel* size = panel(2)) {
        wxBoxSizer* row = PanelRow(size);
        AddLengthEdit(size, row, ID_WIDTH, 298, 90, "10.0", m_strUnit, false);
        AddLengthEdit(size, row, ID_HEIGHT, 338, 90, "10.0", m_strUnit, false);
        AddLengthEdit(size, row, ID_POSITION_X, 32943, 70, wxEmptyString, m_strUnit, true);
        AddLengthEdit(size, row, ID_POSITION_Y, 32944, 70, wxEmptyString, m_strUnit, true);
    }
    if (wxRibbonPanel* rotation = panel(3)) {
        wxBoxSizer* row = PanelRow(rotation);
        AddLabelled(rotation, row, 297,
                    new wxSpinCtrl(rotation, shell::WindowId(ID_ROTATION), "0", wxDefaultPosition,
                                   wxSize(90, -1), wxSP_ARROW_KEYS | wxSP_WRAP, 0, 359, 0,
                                   shell::WindowName(ID_ROTATION)));
    }
    if (wxRibbonPanel* affixes = panel(4)) {
        wxBoxSizer* row = PanelRow(affixes);
        AddLabelled(affixes, row, 115,
                    AffixCombo(affixes, ID_PREFIX, m_histories ? &m_histories->prefix : nullptr));
        AddLabelled(affixes, row, 120,
                    AffixCombo(affixes, ID_SUFFIX, m_histories ? &m_histories->suffix : nullptr));
    }
}
