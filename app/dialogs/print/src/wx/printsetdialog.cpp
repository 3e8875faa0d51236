/*
 * Binds the print settings window to a PrintSetModel. Controls are found by id once, and most
 * handlers copy the controls into the model, let the model decide, then copy the model back, so
 * the model holds the copies, the checkboxes, the mail options and the range text. OK runs the
 * model's Ok with a confirmation dialog as its callback, then closes, stays or shows the model's
 * error. The details and mail selection buttons open nested modal dialogs whose results go back to
 * the model or the document. MakePrintSettingsCallback wraps the window as a callback that shows
 * it modally and hands the outcome to FinishPrintSettings.
 */
#include "dialogs/printsetdialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "controls.h"
#include "dialogs/maildialogs.h"
#include "dialogs/numberedit.h"
#include "langres/langres.h"

namespace dialogs {

namespace {

// Controls of the settings window.
constexpr int kPrinterName = 1058;
constexpr int kCopies = 1059;
constexpr int kCopySpin = 1060;
constexpr int kPrintMode = 1061;
constexpr int kStatus = 1062;
constexpr int kPort = 1063;
constexpr int kDetails = 1077;
constexpr int kCheck1002 = 1002;
constexpr int kCheck1109 = 1109;
constexpr int kSelectMailsButton = 1119;
constexpr int kSelectMails = 1129;
constexpr int kMailRange = 1150;
constexpr int kRangeText = 1136;

// A checkbox as 1 or 0, the form the model's check fields hold.
int CheckValue(wxWindow& window, int id) {
    return wxui::Find<wxCheckBox>(window, id).GetValue() ? 1 : 0;
}

}  // namespace

CPrintSetDialog::CPrintSetDialog(wxWindow* parent, PrintSetServices services,
                                 const PRINTERINFO& printer)
    : m_services(std::move(services)),
      m_model(*m_services.document, printer, m_services.statusQuery) {
    wxui::LoadTemplate(*this, parent, kTemplate);
    m_copies = &wxui::Find<CNumberEdit>(*this, kCopies);
    m_copySpin = &wxui::Find<wxSpinButton>(*this, kCopySpin);
    m_printMode = &wxui::Find<wxChoice>(*this, kPrintMode);
    m_range = &wxui::Find<wxTextCtrl>(*this, kRangeText);
    m_copies->m_nDecimals = 0;
    // The spin's range matches the limits that the model clamps to.
    m_copySpin->SetRange(PrintSetModel::kMinCopies, PrintSetModel::kMaxCopies);
    m_range->SetMaxLength(PrintSetModel::kMaxRangeText);
    ShowPrinter();
    FillPrintModes();
    WriteControls();
    BindControls();
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

void CPrintSetDialog::ShowPrinter() {
    wxui::Find<wxStaticText>(*this, kPrinterName).SetLabel(langres::ToWx(m_model.GetPrinterName()));
    wxui::Find<wxStaticText>(*this, kPort).SetLabel(langres::ToWx(m_model.GetPortName()));
    const UINT status = m_model.GetStatusTextId();
    wxui::Find<wxStaticText>(*this, kStatus)
        .SetLabel(status == 0 ? wxString() : langres::WxString(status));
    // The OK button follows the model's printer status.
    wxui::Find<wxButton>(*this, wxID_OK).Enable(m_model.IsOkEnabled());
    if (m_model.IsPdfDriver()) {
        // With a PDF driver the print mode, details and both checkboxes are disabled, which
        // matches Ok skipping the print mode check for that driver.
        for (const int id : {kPrintMode, kDetails, kCheck1109, kCheck1002}) {
            wxui::Find<wxWindow>(*this, id).Disable();
        }
    }
}

void CPrintSetDialog::FillPrintModes() {
    // The template's own entries follow the three of every printer.
    wxArrayString entries = m_printMode->GetStrings();
    m_printMode->Clear();
    for (const UINT id : kPrintModeEntries) m_printMode->Append(langres::WxString(id));
    m_printMode->Append(entries);
    // The first entry is selected whatever the template had selected.
    m_printMode->SetSelection(0);
}

void CPrintSetDialog::BindControls() {
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDetails(); }, kDetails);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectMails(); }, kSelectMailsButton);
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            // Reading first keeps the user's typing from being lost when WriteControls rewrites
            // the controls.
            ReadControls();
            m_model.SetSelectMails(CheckValue(*this, kSelectMails) != 0);
            WriteControls();
        },
        kSelectMails);
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            ReadControls();
            m_model.SetMailRange(CheckValue(*this, kMailRange) != 0);
            WriteControls();
        },
        kMailRange);
    m_range->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const std::u16string typed = langres::FromWx(m_range->GetValue());
        // When the filter changes the text, for example "1,3" becomes empty, the edit shows the
        // model's text. ChangeValue sends no text event, so this handler does not run again.
        if (m_model.SetMailRangeText(typed) != typed) {
            m_range->ChangeValue(langres::ToWx(m_model.GetMailRangeText()));
        }
    });
    // Leaving the copies edit pulls a numeric count back into range.
    m_copies->OnLeaving([this] { HoldCopiesInRange(); });
    m_copies->Bind(wxEVT_KEY_DOWN, &CPrintSetDialog::OnCopiesKey, this);
    m_copies->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        FollowCopies();
        // Skipped so the edit's own text handling still runs.
        event.Skip();
    });
    // The spin steps from the count the edit shows; the toolkit sets its
    // own position after these events, so it follows the count after them.
    m_copySpin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) {
        StepCopies(1);
        CallAfter([this] { FollowCopies(); });
    });
    m_copySpin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) {
        StepCopies(-1);
        CallAfter([this] { FollowCopies(); });
    });
}

CPrintSetDialog::~CPrintSetDialog() {
    // The toolkit takes the focus away while it destroys the window, when
    // this part of it is gone.
    m_copies->OnLeaving({});
}

void CPrintSetDialog::HoldCopiesInRange() {
    ReadControls();
    // Only a numeric count changes; non-numeric text stays as typed for Ok to refuse.
    m_model.ClampCopies();
    WriteControls();
}

// The up and down arrows step the count as the spin's arrows do.
void CPrintSetDialog::OnCopiesKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_UP || key == WXK_NUMPAD_UP) {
        StepCopies(1);
    } else if (key == WXK_DOWN || key == WXK_NUMPAD_DOWN) {
        StepCopies(-1);
    } else {
        // Arrow keys are used up here; every other key goes on to the edit.
        event.Skip();
    }
}

void CPrintSetDialog::StepCopies(int delta) {
    ReadControls();
    m_model.StepCopies(delta);
    WriteControls();
    // Rewriting the edit moves the caret, so it is put at the end again.
    m_copies->SetInsertionPointEnd();
}

// The spin at the count typed, within its range, so that its arrows stop
// at the ends.
void CPrintSetDialog::FollowCopies() {
    m_model.SetCopiesText(langres::FromWx(m_copies->GetValue()));
    // The model can hold 0 or kMaxCopies + 1, so the value is clamped before it reaches the spin.
    m_copySpin->SetValue(
        std::clamp(m_model.GetCopies(), PrintSetModel::kMinCopies, PrintSetModel::kMaxCopies));
}

void CPrintSetDialog::ReadControls() {
    m_model.SetCopiesText(langres::FromWx(m_copies->GetValue()));
    m_model.SetPrintModePosition(m_printMode->GetSelection());
    m_model.m_nCheck1002 = CheckValue(*this, kCheck1002);
    m_model.m_nCheck1109 = CheckValue(*this, kCheck1109);
    // Stored filtered and cut to kMaxRangeText, as the text handler does.
    m_model.SetMailRangeText(langres::FromWx(m_range->GetValue()));
}

void CPrintSetDialog::WriteControls() {
    // ChangeValue sends no text events, so writing the copies edit does not run FollowCopies
    // again.
    m_copies->ChangeValue(langres::ToWx(m_model.GetCopiesText()));
    m_copySpin->SetValue(
        std::clamp(m_model.GetCopies(), PrintSetModel::kMinCopies, PrintSetModel::kMaxCopies));
    wxui::Find<wxCheckBox>(*this, kCheck1002).SetValue(m_model.m_nCheck1002 != 0);
    wxui::Find<wxCheckBox>(*this, kCheck1109).SetValue(m_model.m_nCheck1109 != 0);
    wxui::Find<wxCheckBox>(*this, kSelectMails).SetValue(m_model.IsSelectMails());
    wxui::Find<wxCheckBox>(*this, kMailRange).SetValue(m_model.IsMailRange());
    wxui::Find<wxButton>(*this, kSelectMailsButton).Enable(m_model.IsSelectButtonEnabled());
    m_range->Enable(m_model.IsRangeEditEnabled());
    m_range->ChangeValue(langres::ToWx(m_model.GetMailRangeText()));
}

void CPrintSetDialog::OnOk() {
    ReadControls();
    // Controls are rewritten after Ok, so a clamped count or cleared selection is visible even
    // when the window stays open.
    const PrintSetModel::OkResult result = m_model.Ok([this] { return RunConfirmation(); });
    WriteControls();
    if (result.step == PrintSetModel::OkStep::Close) {
        EndModal(wxID_OK);
    } else if (result.step == PrintSetModel::OkStep::Refuse) {
        m_services.messages->ShowErrorMessage(0, result.error);
        // After the copies error the caret goes to the field that caused it.
        if (result.error == ERR_COPY_COUNT) m_copies->SetFocus();
    }
}

bool CPrintSetDialog::RunConfirmation() {
    ConfirmPrintMailDialog confirmation(this, *m_services.addresses,
                                        m_services.document->PrintMails());
    return confirmation.ShowModal() == wxID_OK;
}

void CPrintSetDialog::OnDetails() {
    ReadControls();
    CDetailDialog details(this, m_model.MakeDetailModel());
    // Cancelling the details window leaves the model's details unchanged.
    if (details.ShowModal() == wxID_OK) m_model.TakeDetails(details.Model());
}

void CPrintSetDialog::OnSelectMails() {
    ReadControls();
    if (m_model.StartMailSelection() == PrintSetModel::MailSelectionStep::RunSelection) {
        RunSelectPrintMailDialog();
    } else {
        OpenAddressAreaWindow();
    }
}

void CPrintSetDialog::RunSelectPrintMailDialog() {
    // The selection dialog is given a copy, and the document gets it back only when the selection
    // is confirmed.
    std::vector<int> mails = m_services.document->PrintMails();
    SelectPrintMailDialog selection(this, *m_services.addresses, mails, *m_services.messages,
                                    m_services.waitCursor);
    const bool confirmed = selection.ShowModal() == wxID_OK;
    if (confirmed) m_services.document->SetPrintMails(std::move(mails));
    if (m_model.ReopensAddressArea(confirmed)) OpenAddressAreaWindow();
}

void CPrintSetDialog::OpenAddressAreaWindow() {
    // Without an address area service the button does nothing further; otherwise the address list
    // is cleared again and this window is disabled before the area opens.
    if (m_services.addressArea == nullptr) return;
    m_services.document->ClearAddressList();
    Disable();
    m_services.addressArea->Open(*this);
}

PrintSettingsCallback MakePrintSettingsCallback(wxWindow* parent,
                                                const PrintSetServices& services) {
    // Services are copied into the callback, so each call builds a fresh dialog and model. It
    // returns TRUE with the record written on OK, and FALSE on cancel; the info argument is not
    // used.
    return [parent, services](PRINTERINFO* printer, const PRINTSETTINGSINFO& /*info*/,
                              PrintAttribute* attribute, int* docPattern, int* variablePattern,
                              BOOL blankSide) {
        CPrintSetDialog dialog(parent, services, *printer);
        const bool confirmed = dialog.ShowModal() == wxID_OK;
        return FinishPrintSettings(dialog.Model(), confirmed, *attribute, *docPattern,
                                   *variablePattern, blankSide);
    };
}

}  // namespace dialogs
