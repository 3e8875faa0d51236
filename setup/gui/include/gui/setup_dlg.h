// The language dialog: the four installation languages as pictures.
#pragma once

#include <wx/dialog.h>

#include "gui/image_combobox.h"

namespace setup::gui {

class CSetupDlg : public wxDialog {
public:
    // preselectedRow: the row selected first (0 to 3).
    CSetupDlg(wxWindow* parent, int preselectedRow);

    // The chosen row; valid after the dialog ended with OK.
    int Language() const { return m_language; }
    ImageCombobox& Combo() { return *m_combo; }

private:
    void FillLanguageCombo(int preselectedRow);
    void OnOK(wxCommandEvent& event);

    ImageCombobox* m_combo = nullptr;
    int m_language = 0;
};

}  // namespace setup::gui
