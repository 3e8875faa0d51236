#include "gui/wx_setup_ui.h"

#include <wx/msgdlg.h>

#include "gui/list_dialog.h"
#include "gui/setup_dlg.h"
#include "gui/wx_text.h"

namespace setup::gui {

std::optional<int> WxSetupUi::ChooseLanguage(int preselectedRow) {
    CSetupDlg dialog(nullptr, preselectedRow);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Language();
}

bool WxSetupUi::RunProgress(int row) {
    CListDialog dialog(nullptr, row, [this, row](ProgressSink& sink) {
        RunInstallSequence(m_context, row, sink);
    });
    return dialog.RunProgress();
}

void WxSetupUi::ShowError(const std::u16string& caption, const std::u16string& text) {
    wxMessageBox(ToWx(text), ToWx(caption), wxOK | wxICON_ERROR);
}

}  // namespace setup::gui
