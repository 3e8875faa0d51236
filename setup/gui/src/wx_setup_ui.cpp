/*
 * Serves the setup flow's questions by showing modal dialogs built for the chosen language row;
 * each returns an empty optional when its dialog ends without OK.
 */
#include "gui/wx_setup_ui.h"

#include <wx/msgdlg.h>

#include "gui/list_dialog.h"
#include "gui/maintenance_dlg.h"
#include "gui/setup_dlg.h"
#include "gui/wx_text.h"

namespace setup::gui {

std::optional<int> WxSetupUi::ChooseLanguage(int preselectedRow) {
    CSetupDlg dialog(nullptr, preselectedRow);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Language();
}

std::optional<int> WxSetupUi::RunProgress(int row) {
    int result = 0;
    // The sequence runs inside the dialog and hands its status out through result, which is
    // returned only when RunProgress succeeds.
    CListDialog dialog(nullptr, row, [this, row, &result](ProgressSink& sink) {
        result = RunInstallSequence(m_context, row, sink);
    });
    if (!dialog.RunProgress()) return std::nullopt;
    return result;
}

std::optional<MaintenanceChoice> WxSetupUi::ChooseMaintenance(int row) {
    CMaintenanceDlg dialog(nullptr, row);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Choice();
}

void WxSetupUi::ShowError(const std::u16string& caption, const std::u16string& text) {
    wxMessageBox(ToWx(text), ToWx(caption), wxOK | wxICON_ERROR);
}

}  // namespace setup::gui
