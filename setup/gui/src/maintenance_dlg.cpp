/*
 * Builds the modal maintenance dialog, with every text loaded in the language of the given row. It
 * offers Repair and Remove as one pair of radio buttons, with OK and Cancel below, and Choice then
 * reports which radio button is selected.
 */
#include "gui/maintenance_dlg.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/wx_text.h"
#include "setup/strings.h"

namespace setup::gui {

CMaintenanceDlg::CMaintenanceDlg(wxWindow* parent, int row)
    : wxDialog(parent, wxID_ANY, ToWx(LoadSetupString(IDS_SETUP_CAPTION, row))) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(
        new wxStaticText(this, wxID_ANY, ToWx(LoadSetupString(IDS_MAINTENANCE_HEADING, row))), 0,
        wxALL, 12);
    // wxRB_GROUP opens the group that the Remove button added next joins. Only Repair is kept,
    // because Choice reads Remove as Repair not being set.
    m_repair = new wxRadioButton(this, wxID_ANY, ToWx(LoadSetupString(IDS_REPAIR, row)),
                                 wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    sizer->Add(m_repair, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    sizer->Add(new wxRadioButton(this, wxID_ANY, ToWx(LoadSetupString(IDS_REMOVE, row))), 0,
               wxLEFT | wxRIGHT, 12);
    // Repair starts selected, so OK without a change means repair.
    m_repair->SetValue(true);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, ToWx(LoadSetupString(IDS_OK, row)));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWx(LoadSetupString(IDS_CANCEL, row))));
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 12);
    SetSizerAndFit(sizer);
    ok->SetFocus();
}

MaintenanceChoice CMaintenanceDlg::Choice() const {
    return m_repair->GetValue() ? MaintenanceChoice::Repair : MaintenanceChoice::Remove;
}

}  // namespace setup::gui
