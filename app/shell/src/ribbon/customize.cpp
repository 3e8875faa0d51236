/*
 * Dialog for choosing the quick access commands. The choice lists the ribbon bar's pages. The
 * commands list shows each panel of the chosen page, then its entries indented, and m_listedIds
 * holds one id per row: 0 for panel headings and for elements, which cannot be added. The quick
 * list shows m_quickIds by their labels. Add and Remove change m_quickIds and refill that list.
 * UpdateButtons enables Add only for a command that is not yet listed while there is room, and
 * Remove only while a quick row is selected.
 */
#include "fennocshell/ribbon/customize.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "document/resourceids.h"
#include "fennocshell/quickaccess.h"
#include "fennocshell/ribbon/element.h"
#include "fennocshell/ribbon/ribbonbar.h"
#include "langres/langres.h"

namespace shell::ribbon {

namespace {

constexpr UINT kTitleString = 65100;
constexpr UINT kChooseString = 65101;
constexpr UINT kCommandsString = 65102;
// The buttons' texts the other dialogs' templates share.
constexpr int kListWidth = 220;
// Both lists get the same size.
constexpr int kListHeight = 280;
// Entries of the commands list under their panel.
const wxString kIndent = "    ";

// OK and Cancel in the language library's words, at the right as in the
// other dialogs.
wxSizer* MakeButtons(wxWindow* dialog) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The stretch spacer pushes both buttons to the right edge.
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(dialog, wxID_OK, langres::WxString(IDS_BUTTON_OK)));
    buttons->Add(new wxButton(dialog, wxID_CANCEL, langres::WxString(IDS_BUTTON_CANCEL)),
                 wxSizerFlags().Border(wxLEFT, 8));
    return buttons;
}

// A list under its title.
wxSizer* Titled(wxWindow* dialog, UINT title, wxWindow* list) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(dialog, wxID_ANY, langres::WxString(title)),
                wxSizerFlags().Border(wxBOTTOM, 4));
    // The list takes the column's spare height.
    column->Add(list, wxSizerFlags(1).Expand());
    return column;
}

}  // namespace

CFennocRibbonCustomizeDialog::CFennocRibbonCustomizeDialog(wxWindow* parent, CFennocRibbonBar* bar,
                                                           std::vector<int> quickAccess,
                                                           Label label)
    : wxDialog(parent, wxID_ANY, langres::WxString(kTitleString), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_bar(bar),
      m_label(label ? std::move(label)
                    : Label([](int id) { return langres::WxString(static_cast<UINT>(id)); })),
      m_quickIds(std::move(quickAccess)) {
    m_categories = new wxChoice(this, wxID_ANY);
    for (size_t i = 0; i < bar->GetPageCount(); ++i) {
        m_categories->Append(bar->GetPage(static_cast<int>(i))->GetLabel());
    }
    // Starts on the page the ribbon shows.
    m_categories->SetSelection(bar->GetActivePage());
    const wxSize listSize(kListWidth, kListHeight);
    m_commands = new wxListBox(this, wxID_ANY, wxDefaultPosition, listSize);
    m_quick = new wxListBox(this, wxID_ANY, wxDefaultPosition, listSize);
    m_add = new wxButton(this, kAddButton, langres::WxString(kAddString));
    m_remove = new wxButton(this, kRemoveButton, langres::WxString(kRemoveString));

    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer();
    middle->Add(m_add, wxSizerFlags().Expand());
    middle->Add(m_remove, wxSizerFlags().Expand().Border(wxTOP, 8));
    middle->AddStretchSpacer();
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(Titled(this, kCommandsString, m_commands), wxSizerFlags(1).Expand());
    lists->Add(middle, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 8));
    lists->Add(Titled(this, kQuickAccessString, m_quick), wxSizerFlags(1).Expand());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags border = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, langres::WxString(kChooseString)), border);
    sizer->Add(m_categories, border);
    sizer->Add(lists, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP, 8));
    sizer->Add(MakeButtons(this), wxSizerFlags().Expand().Border(wxALL, 8));
    SetSizerAndFit(sizer);

    m_categories->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillCommands(); });
    m_commands->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_quick->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddChosen(); });
    m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveChosen(); });
    // Filled after the bindings, with the button states set by each fill.
    FillCommands();
    FillQuickAccess();
}

namespace {

// The entries of the panel's windows in window order: an element with its
// text (it stays in the ribbon), each button of a button bar with its
// command. What has no text to show is left out.
void CollectEntries(wxWindow* window, const CFennocRibbonCustomizeDialog::Label& label,
                    std::vector<std::pair<wxString, int>>& entries) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* element = dynamic_cast<CRibbonElement*>(child)) {
            // Elements are listed with id 0, so they appear but cannot be added.
            if (!element->Label().empty()) entries.emplace_back(element->Label(), 0);
            continue;
        }
        if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(child)) {
            for (size_t n = 0; n < buttons->GetButtonCount(); ++n) {
                const int id = buttons->GetItemId(buttons->GetItem(n));
                // Buttons whose label is empty are left out.
                if (wxString text = label(id); !text.empty()) entries.emplace_back(text, id);
            }
            continue;
        }
        // Other windows are searched for elements and button bars inside them.
        CollectEntries(child, label, entries);
    }
}

}  // namespace

void CFennocRibbonCustomizeDialog::FillCommands() {
    m_commands->Clear();
    // Rows and ids are cleared together, so each row index keeps its id.
    m_listedIds.clear();
    const int chosen = m_categories->GetSelection();
    // With no page chosen, or one past the bar's pages, the list stays empty.
    if (chosen != wxNOT_FOUND && static_cast<size_t>(chosen) < m_bar->GetPageCount()) {
        for (wxWindow* child : m_bar->GetPage(chosen)->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (panel == nullptr) continue;
            m_commands->Append(panel->GetLabel());
            m_listedIds.push_back(0);
            std::vector<std::pair<wxString, int>> entries;
            CollectEntries(panel, m_label, entries);
            for (const auto& [text, id] : entries) {
                m_commands->Append(kIndent + text);
                m_listedIds.push_back(id);
            }
        }
    }
    UpdateButtons();
}

void CFennocRibbonCustomizeDialog::FillQuickAccess() {
    m_quick->Clear();
    // Rows match m_quickIds one to one; refilling clears the selection.
    for (const int id : m_quickIds) m_quick->Append(m_label(id));
    UpdateButtons();
}

void CFennocRibbonCustomizeDialog::AddChosen() {
    const int chosen = m_commands->GetSelection();
    if (chosen == wxNOT_FOUND) return;
    const int id = m_listedIds[static_cast<size_t>(chosen)];
    // Panel headings, elements, commands already listed and a full list are all refused, matching
    // the test in UpdateButtons.
    if (id == 0 || std::ranges::find(m_quickIds, id) != m_quickIds.end() ||
        m_quickIds.size() >= kMaxQuickAccessCommands) {
        return;
    }
    m_quickIds.push_back(id);
    FillQuickAccess();
    // The new command, the last row, is selected.
    m_quick->SetSelection(static_cast<int>(m_quickIds.size()) - 1);
    UpdateButtons();
}

void CFennocRibbonCustomizeDialog::RemoveChosen() {
    const int chosen = m_quick->GetSelection();
    if (chosen == wxNOT_FOUND) return;
    // The row index is the index in m_quickIds. After the refill nothing is selected, so Remove
    // turns off.
    m_quickIds.erase(m_quickIds.begin() + chosen);
    FillQuickAccess();
}

void CFennocRibbonCustomizeDialog::UpdateButtons() {
    const int chosen = m_commands->GetSelection();
    // With no command row selected, the id is 0 and Add stays off.
    const int id = chosen == wxNOT_FOUND ? 0 : m_listedIds[static_cast<size_t>(chosen)];
    m_add->Enable(id != 0 && std::ranges::find(m_quickIds, id) == m_quickIds.end() &&
                  m_quickIds.size() < kMaxQuickAccessCommands);
    m_remove->Enable(m_quick->GetSelection() != wxNOT_FOUND);
}

}  // namespace shell::ribbon
