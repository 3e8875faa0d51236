/*
 * Loads the tray settings template, fills a CTraySettingModel from m_source, and copies the
 * model's envelope, per-sheet and media choice lists into the template's controls. Each list
 * control writes its new selection straight back into the matching model list, so the model is
 * always the one copy of the user's choices. OK asks the model for a verdict and either shows that
 * error or closes with IDOK. Create must run first: it initialises the model before ShowModel
 * reads it and before any handler is bound. A paint handler draws a grey divider line.
 */
#include "dialogs/traysettingdialog.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "document/docservices.h"
#include "langres/langres.h"

namespace dialogs {

namespace {

constexpr UINT IDC_TRAY_SETTING_ENVELOPE = 9101;
// Sheet row k uses the list id 9102 + k, so the sheet rows take consecutive ids starting here.
constexpr UINT IDC_FIRST_SHEET_TRAY = 9102;
constexpr UINT IDC_TRAY_SETTING_MEDIA = 9108;
constexpr UINT IDC_PAPER_TEXT = 9109;
// Row k's label uses 9110 + k, matching the list ids above row for row.
constexpr UINT IDC_FIRST_SHEET_LABEL = 9110;
// Headings that Create redraws in an underlined copy of the dialog font.
constexpr UINT kHeadings[] = {9116, 9117, 9118};
// The line between the envelope and the enclosure columns.
constexpr int kLineLeftOfCentre = 20;
// Inset, in DIPs, of the divider's two ends from the top and bottom of the client area.
constexpr int kLineMargin = 20;

}  // namespace

bool CTraySettingDialog::Create(wxWindow* parent) {
    // A template that fails to load returns false before the model or any control is touched.
    if (!LoadTemplate(parent, IDD_TRAY_SETTINGS)) return false;
    m_model.Initialise(m_source);
    SetBackgroundColour(*wxWHITE);
    for (wxWindow* child : GetChildren()) {
        // Only the static texts are repainted white, to match the dialog background set just
        // above.
        if (dynamic_cast<wxStaticText*>(child) != nullptr) child->SetBackgroundColour(*wxWHITE);
    }
    const wxFont underlined = GetFont().Underlined();
    for (UINT heading : kHeadings) {
        if (auto* label = Control<wxStaticText>(heading)) label->SetFont(underlined);
    }
    ShowModel();
    BindList(IDC_TRAY_SETTING_ENVELOPE,
             [this](int entry) { m_model.envelopeTrays.SelectIndex(entry); });
    for (int k = 0; k < kEnclosureSheetRows; ++k) {
        BindList(IDC_FIRST_SHEET_TRAY + k,
                 [this, k](int entry) { m_model.sheetTrays.at(k).SelectIndex(entry); });
    }
    BindList(IDC_TRAY_SETTING_MEDIA, [this](int entry) { m_model.media.SelectIndex(entry); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    return true;
}

void CTraySettingDialog::ShowModel() {
    ShowList(IDC_TRAY_SETTING_ENVELOPE, m_model.envelopeTrays);
    for (int k = 0; k < kEnclosureSheetRows; ++k) {
        const ChoiceList& list = m_model.sheetTrays.at(k);
        ShowList(IDC_FIRST_SHEET_TRAY + k, list);
        if (auto* label = Control<wxStaticText>(IDC_FIRST_SHEET_LABEL + k)) {
            label->Enable(list.enabled);
            // Every row's label uses the same visibility, while its enabled state follows that
            // row's own list.
            label->Show(m_model.SheetLabelsShown());
        }
    }
    ShowList(IDC_TRAY_SETTING_MEDIA, m_model.media);
    if (auto* paper = Control<wxStaticText>(IDC_PAPER_TEXT)) {
        paper->SetLabel(langres::ToWx(m_model.m_strPaperText));
    }
}

void CTraySettingDialog::OnOk() {
    // Any verdict other than kOkAccepted is passed to the error display and the dialog stays open.
    const int verdict = m_model.OnOk();
    if (verdict != kOkAccepted) {
        m_messages.ShowErrorMessage(0, verdict);
        return;
    }
    Finish(IDOK);
}

void CTraySettingDialog::OnPaint() {
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    // With a 600-pixel-wide client at 100% scale, the line sits at 300 - 20 = 280.
    const int x = client.x / 2 - FromDIP(kLineLeftOfCentre);
    dc.SetPen(wxPen(wxColour(169, 169, 169), 1));
    dc.DrawLine(x, FromDIP(kLineMargin), x, client.y - FromDIP(kLineMargin));
}

}  // namespace dialogs
