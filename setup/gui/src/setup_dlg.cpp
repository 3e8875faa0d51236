/*
 * Builds the first dialog of the setup: a picture combo with one entry per offered language row,
 * whose texts are fixed rather than loaded per row. The selected row is stored in m_language when
 * the dialog is built and again when OK is pressed.
 */
#include "gui/setup_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/language_pictures.h"
#include "setup/languages.h"

namespace setup::gui {

CSetupDlg::CSetupDlg(wxWindow* parent, int preselectedRow)
    : wxDialog(parent, wxID_ANY, "TolvaneSetup") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Select your language."), 0, wxALL, 12);
    m_combo = new ImageCombobox(this, 2165);
    sizer->Add(m_combo, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 12);
    SetSizerAndFit(sizer);
    FillLanguageCombo(preselectedRow);
    Bind(wxEVT_BUTTON, &CSetupDlg::OnOK, this, wxID_OK);
}

void CSetupDlg::FillLanguageCombo(int preselectedRow) {
    std::vector<ImageItem> items;
    for (int row = 0; row < kOfferedRows; ++row) {
        items.push_back(
            ImageItem::FromBitmaps(LanguagePicture(row, false), LanguagePicture(row, true)));
    }
    m_combo->SetItems(std::move(items));
    // A row outside 0..kOfferedRows-1, such as -1, leaves the combo's own selection in place.
    if (preselectedRow >= 0 && preselectedRow < kOfferedRows) m_combo->SetSelection(preselectedRow);
    m_language = m_combo->GetSelection();
}

void CSetupDlg::OnOK(wxCommandEvent&) {
    // Read before EndModal so Language() holds the row chosen at OK; Cancel keeps wxDialog's
    // default handling.
    m_language = m_combo->GetSelection();
    EndModal(wxID_OK);
}

}  // namespace setup::gui
