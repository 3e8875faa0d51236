#include "fennocshell/ribbon/customize.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/resourceids.h"
#include "fennocshell/ribbon/element.h"
#include "fennocshell/ribbon/ribbonbar.h"
#include "langres/langres.h"

namespace shell::ribbon {

namespace {

constexpr UINT kTitleString = 65100;
constexpr UINT kChooseString = 65101;
constexpr UINT kCommandsString = 65102;
// The buttons' texts the other dialogs' templates share.

// OK and Cancel in the language library's words, at the right as in the
// other dialogs.
wxSizer* MakeButtons(wxWindow* dialog) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(dialog, wxID_OK, langres::WxString(IDS_BUTTON_OK)));
    buttons->Add(new wxButton(dialog, wxID_CANCEL, langres::WxString(IDS_BUTTON_CANCEL)),
                 wxSizerFlags().Border(wxLEFT, 8));
    return buttons;
}

}  // namespace

CFennocRibbonCustomizeDialog::CFennocRibbonCustomizeDialog(wxWindow* parent, CFennocRibbonBar* bar)
    : wxDialog(parent, wxID_ANY, langres::WxString(kTitleString), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_bar(bar) {
    m_categories = new wxChoice(this, wxID_ANY);
    for (size_t i = 0; i < bar->GetPageCount(); ++i) {
        m_categories->Append(bar->GetPage(static_cast<int>(i))->GetLabel());
    }
    m_categories->SetSelection(bar->GetActivePage());
    m_commands = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(260, 280));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags border = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, langres::WxString(kChooseString)), border);
    sizer->Add(m_categories, border);
    sizer->Add(new wxStaticText(this, wxID_ANY, langres::WxString(kCommandsString)), border);
    sizer->Add(m_commands, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP, 8));
    sizer->Add(MakeButtons(this), wxSizerFlags().Expand().Border(wxALL, 8));
    SetSizerAndFit(sizer);
    m_categories->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillCommands(); });
    FillCommands();
}

void CFennocRibbonCustomizeDialog::FillCommands() {
    m_commands->Clear();
    const int chosen = m_categories->GetSelection();
    if (chosen == wxNOT_FOUND || static_cast<size_t>(chosen) >= m_bar->GetPageCount()) return;
    for (wxWindow* child : m_bar->GetPage(chosen)->GetChildren()) {
        auto* panel = dynamic_cast<wxRibbonPanel*>(child);
        if (panel == nullptr) continue;
        m_commands->Append(panel->GetLabel());
        for (CRibbonElement* element : AllElements(panel)) {
            if (!element->Label().empty()) m_commands->Append("    " + element->Label());
        }
    }
}

}  // namespace shell::ribbon
