// The printer properties window over the printer choice model.
#pragma once

#include <wx/dialog.h>

#include "dialogs/printerchoice.h"
#include "document/docservices.h"

namespace dialogs {

class CPropertiesDialog : public wxDialog {
public:
    static constexpr UINT kTemplate = 330;

    // The printers are the caller's and outlive the window.
    CPropertiesDialog(wxWindow* parent, const PRINTER_INFO_MINIMUM* printers, DWORD count,
                      const PrinterChoiceModel::Choice& choice, int minEnclosureSheets,
                      IMessageBox& messages);

    const PrinterChoiceModel& Model() const noexcept { return m_model; }

private:
    void OnOk();

    PrinterChoiceModel m_model;
    IMessageBox& m_messages;
};

}  // namespace dialogs
