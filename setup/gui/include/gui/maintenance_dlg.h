// The maintenance dialog: run again on an installed system, the setup asks
// whether to repair the product or remove it, in the installed language.
#pragma once

#include <wx/dialog.h>

#include "setup/install_mgr.h"

class wxRadioButton;

namespace setup::gui {

class CMaintenanceDlg : public wxDialog {
public:
    // row: the installed language's row of the language table.
    CMaintenanceDlg(wxWindow* parent, int row);

    // The choice; valid after the dialog ended with OK.
    MaintenanceChoice Choice() const;

private:
    wxRadioButton* m_repair = nullptr;
};

}  // namespace setup::gui
