/*
 * Runs the printer properties window over a PrinterChoiceModel. The constructor fills the printer
 * choice, the unit radios and the sheet limit choice from the model and the starting choice.
 * Printer changes go to the model as they happen. OK passes the unit and sheet limit to the
 * model's Ok; on an error the window stays open, the sheet limit choice is reset to the model's
 * selection and the error is shown.
 */
#include "dialogs/propertiesdialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <iterator>

#include "controls.h"
#include "langres/langres.h"

namespace dialogs {

namespace {

constexpr int kPrinters = 1058;
constexpr int kSheetLimit = 1107;
const std::vector<int> kUnitRadios = {1004, 1005};

}  // namespace

CPropertiesDialog::CPropertiesDialog(wxWindow* parent, const PRINTER_INFO_MINIMUM* printers,
                                     DWORD count, const PrinterChoiceModel::Choice& choice,
                                     int minEnclosureSheets, IMessageBox& messages)
    : m_model(printers, count, choice, minEnclosureSheets), m_messages(messages) {
    wxui::LoadTemplate(*this, parent, kTemplate);
    auto& printerChoice = wxui::Find<wxChoice>(*this, kPrinters);
    for (const std::u16string& name : m_model.PrinterEntries()) {
        printerChoice.Append(langres::ToWx(name));
    }
    printerChoice.SetSelection(m_model.GetPrinterSelection());
    // A unit outside the two radios leaves both unchanged.
    wxui::SetRadioPosition(*this, kUnitRadios, choice.unit);
    wxui::FillChoice(wxui::Find<wxChoice>(*this, kSheetLimit),
                     {std::begin(kSheetLimitEntries), std::end(kSheetLimitEntries)},
                     m_model.GetSheetSelection());
    Bind(
        wxEVT_CHOICE,
        [this, &printerChoice](wxCommandEvent&) {
            m_model.SelectPrinter(printerChoice.GetSelection());
        },
        kPrinters);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

void CPropertiesDialog::OnOk() {
    auto& sheetLimit = wxui::Find<wxChoice>(*this, kSheetLimit);
    m_model.SetUnit(wxui::RadioPosition(*this, kUnitRadios));
    m_model.SelectSheetLimit(sheetLimit.GetSelection());
    const int error = m_model.Ok();
    if (error == 0) {
        EndModal(wxID_OK);
        return;
    }
    // Reset before the message, so the choice already shows the model's value while the error is
    // on screen.
    sheetLimit.SetSelection(m_model.GetSheetSelection());
    m_messages.ShowErrorMessage(0, error);
}

}  // namespace dialogs
