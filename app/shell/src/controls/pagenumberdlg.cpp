/*
 * Page-number dialogs built from a template whose edit and spin button track each other: typing
 * moves the spin through FollowEdit, the spin writes the edit through OnSpin, and leaving the edit
 * corrects it through HoldWithinLimit. OK judges the text with the virtual CheckOk. m_nLimit must
 * be set before ShowModal, because OnInitDialog reads it there.
 */
#include "fennocshell/pagenumberdlg.h"

#include <wx/spinbutt.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "dialogs/numberedit.h"
#include "fennocshell/errorbox.h"
#include "langres/langres.h"

namespace {

// The spin control holds 16-bit positions.
constexpr int kSpinMaximum = 0x7FFF;
constexpr int kSplitRefused = 1204;

template <typename T>
T* FindControl(wxWindow& dialog, const char* name) {
    return dynamic_cast<T*>(dialog.FindWindow(XRCID(name)));
}

}  // namespace

CPageNumberDialog::CPageNumberDialog(wxWindow* parent, Template layout) {
    // If loading fails nothing is bound, and ShowModal cancels whenever either control was not
    // found.
    if (!langres::LoadDialog(*this, parent, layout.id)) return;
    m_edit = FindControl<CNumberEdit>(*this, layout.edit);
    m_spin = FindControl<wxSpinButton>(*this, layout.spin);
    if (m_edit != nullptr) {
        m_edit->OnLeaving([this] { HoldWithinLimit(); });
        m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            event.Skip();
            FollowEdit();
        });
    }
    Bind(wxEVT_SPIN, &CPageNumberDialog::OnSpin, this, XRCID(layout.spin));
    Bind(wxEVT_BUTTON, &CPageNumberDialog::OnOK, this, wxID_OK);
}

int CPageNumberDialog::ShowModal() {
    if (m_edit == nullptr || m_spin == nullptr) return wxID_CANCEL;
    OnInitDialog();
    return wxDialog::ShowModal();
}

void CPageNumberDialog::OnInitDialog() {
    // A limit of 0 gives a range of 1..1, and one of 40000 gives 1..32767. ChangeValue sends no
    // text event, so the spin is set to 1 by hand.
    m_spin->SetRange(1, std::clamp(m_nLimit, 1, kSpinMaximum));
    m_spin->SetValue(1);
    m_edit->m_nDecimals = 0;
    m_edit->ChangeValue("1");
    m_edit->SetFocus();
    m_edit->SelectAll();
}

shell::OkResult CPageNumberDialog::CheckOk(std::u16string_view text) const {
    return shell::PagePositionOk(text, m_nLimit);
}

// Not skipping the event keeps the default OK handler from closing the dialog, so only the Close
// outcome ends it; m_nValue takes the result's value whatever the outcome.
void CPageNumberDialog::OnOK(wxCommandEvent&) {
    const shell::OkResult result = CheckOk(langres::FromWx(m_edit->GetValue()));
    m_nValue = result.value;
    switch (result.outcome) {
        case shell::OkOutcome::Close:
            m_edit->ChangeValue(langres::ToWx(result.text));
            EndModal(wxID_OK);
            break;
        case shell::OkOutcome::StayEmptied:
            m_edit->ChangeValue(wxString());
            break;
        case shell::OkOutcome::StayRefused:
            // Owned by the first top-level window, as the application's
            // boxes without an owner.
            CMessageBoxes(nullptr).ShowErrorMessage(0, kSplitRefused);
            break;
    }
}

void CPageNumberDialog::HoldWithinLimit() {
    const wxString text = m_edit->GetValue();
    if (text.empty()) return;
    // Empty text is left alone. Because ChangeValue sends no text event, the spin is made to
    // follow explicitly.
    const shell::NumberEntry entry = shell::CorrectOnFocusLoss(langres::FromWx(text), m_nLimit);
    m_nValue = entry.value;
    m_edit->ChangeValue(langres::ToWx(entry.text));
    FollowEdit();
}

// The spin at the number shown, within its range, so that its arrows step
// from that number.
void CPageNumberDialog::FollowEdit() {
    // The text binding exists whenever the edit does, even when the spin was not found.
    if (m_spin == nullptr) return;
    const int number = shell::ReadWholeNumber(langres::FromWx(m_edit->GetValue()));
    // For example, text 500 with a range of 1..120 sets the spin to 120.
    m_spin->SetValue(std::clamp(number, m_spin->GetMin(), m_spin->GetMax()));
}

void CPageNumberDialog::OnSpin(wxSpinEvent& event) {
    // Fully selected, so typing replaces the stepped number.
    m_edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    m_edit->SelectAll();
}

// The layout gives the template id, then the names of the edit and spin controls.
CMoveToDialog::CMoveToDialog(wxWindow* parent) : CPageNumberDialog(parent, {355, "1091", "1092"}) {}

CAddToDialog::CAddToDialog(wxWindow* parent) : CPageNumberDialog(parent, {1201, "1091", "1092"}) {}

// The edit 40029 has window id langres::WindowId(40029).
CPageSpecifyDialog::CPageSpecifyDialog(wxWindow* parent)
    : CPageNumberDialog(parent, {511, "30029", "1095"}) {}

shell::OkResult CPageSpecifyDialog::CheckOk(std::u16string_view text) const {
    return shell::PageSpecifyOk(text, m_nLimit, m_nTotalPages);
}

// Returns nullopt on cancel or when the dialog could not be built; otherwise the value OnOK last
// stored.
std::optional<int> AskPagesPerMail(wxWindow* parent, int limit, int totalPages) {
    CPageSpecifyDialog dialog(parent);
    dialog.m_nLimit = limit;
    dialog.m_nTotalPages = totalPages;
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.m_nValue;
}
