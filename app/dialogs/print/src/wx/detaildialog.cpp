/*
 * Runs the details window over its own copy of a PrintDetailModel. Depending on ShowsDetailTwo, it
 * shows either the detail-one or the detail-two radios with their title. It fills three choices
 * and sets the radios from the model, and each radio of details 1 to 3 writes its group's position
 * back when clicked. Choosing in combo 1084 lets the model react, then rewrites the radios. OK
 * hands the three choice selections to the model's Ok and ends with wxID_OK, after which the
 * caller reads Model().
 */
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "controls.h"
#include "dialogs/printsetdialog.h"

namespace dialogs {

namespace {

constexpr int kCombo1083 = 1083;
constexpr int kCombo1084 = 1084;
constexpr int kCombo1088 = 1088;
constexpr int kRadio1081 = 1081;

// The radio groups of details 1 to 3, by detail.
const std::vector<int>& RadioGroup(int detail) {
    static const std::vector<int> kGroups[] = {
        {1078, 1079},
        {CDetailDialog::kDetailTwoOff, CDetailDialog::kDetailTwoOn},
        {1080, kRadio1081, 1082},
    };
    // detail must be 1 to 3; the loops here only pass those values.
    return kGroups[detail - 1];
}
constexpr int kRadioDetails = 3;

}  // namespace

CDetailDialog::CDetailDialog(wxWindow* parent, const PrintDetailModel& model) : m_model(model) {
    wxui::LoadTemplate(*this, parent, kTemplate);
    const bool detailTwo = m_model.ShowsDetailTwo();
    // Every control in both groups must exist in the template, since Find throws for a missing
    // one, even for the group that is hidden.
    for (const int id : {kDetailOneTitle, 1078, 1079}) {
        wxui::Find<wxWindow>(*this, id).Show(!detailTwo);
    }
    for (const int id : {kDetailTwoTitle, kDetailTwoOff, kDetailTwoOn}) {
        wxui::Find<wxWindow>(*this, id).Show(detailTwo);
    }
    FillCombos();
    WriteRadios();
    for (int detail = 1; detail <= kRadioDetails; ++detail) {
        for (const int id : RadioGroup(detail)) {
            Bind(
                wxEVT_RADIOBUTTON,
                [this, detail](wxCommandEvent&) {
                    // Reads the position back from the controls after the click; if no radio in
                    // the group is on, this gives 0.
                    m_model.SetDetail(detail, wxui::RadioPosition(*this, RadioGroup(detail)));
                },
                id);
        }
    }
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelect1084(); }, kCombo1084);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    GetSizer()->SetSizeHints(this);
    // Focus goes to the first radio of whichever group is visible.
    wxui::Find<wxWindow>(*this, detailTwo ? kDetailTwoOff : 1078).SetFocus();
    CentreOnParent();
}

void CDetailDialog::FillCombos() {
    wxui::FillChoice(wxui::Find<wxChoice>(*this, kCombo1083), m_model.Entries1083(),
                     m_model.Selection1083());
    wxui::FillChoice(wxui::Find<wxChoice>(*this, kCombo1084), m_model.Entries1084(),
                     m_model.Selection1084());
    wxui::FillChoice(wxui::Find<wxChoice>(*this, kCombo1088), m_model.Entries1088(),
                     m_model.Selection1088());
}

void CDetailDialog::WriteRadios() {
    for (int detail = 1; detail <= kRadioDetails; ++detail) {
        wxui::SetRadioPosition(*this, RadioGroup(detail), m_model.GetDetail(detail));
    }
    wxui::Find<wxRadioButton>(*this, kRadio1081).Enable(m_model.IsRadio1081Enabled());
}

void CDetailDialog::OnSelect1084() {
    m_model.OnSelect1084(wxui::Find<wxChoice>(*this, kCombo1084).GetSelection());
    // The model may change details or whether radio 1081 is enabled, so all radios are rewritten
    // from it.
    WriteRadios();
}

void CDetailDialog::OnOk() {
    m_model.Ok(wxui::Find<wxChoice>(*this, kCombo1083).GetSelection(),
               wxui::Find<wxChoice>(*this, kCombo1084).GetSelection(),
               wxui::Find<wxChoice>(*this, kCombo1088).GetSelection());
    EndModal(wxID_OK);
}

}  // namespace dialogs
