/*
 * Spin edits where Enter and each arrow step both go through CommitText, which normalizes with the
 * virtual Normalize and then sends a text-enter command from the panel. Subclasses override
 * Normalize and SpinText: the angle edit steps from the position its last normalization kept, and
 * the unit edit converts through a UnitLength.
 */
#include "fennocshell/numspinedit.h"

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <climits>
#include <cmath>

#include "fennocshell/pagenumber.h"
#include "langres/langres.h"
#include "win32/text.h"

CNumSpinEdit::CNumSpinEdit(wxWindow* parent, wxWindowID id, shell::SpinRange range)
    : wxPanel(parent, id), m_range(range) {
    m_edit = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxTE_PROCESS_ENTER);
    m_spin = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The button's range spans almost all of int, so it never stops a step by reaching an end.
    m_spin->SetRange(-INT_MAX, INT_MAX);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_edit, 1, wxEXPAND);
    sizer->Add(m_spin, 0, wxEXPAND);
    SetSizerAndFit(sizer);
    m_edit->Bind(wxEVT_TEXT_ENTER, &CNumSpinEdit::OnEnter, this);
    // The spin button's own position is not used: each step starts from the
    // text shown.
    m_spin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& event) { OnSpinStep(event, 1); });
    m_spin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& event) { OnSpinStep(event, -1); });
}

std::u16string CNumSpinEdit::GetText() const {
    return langres::FromWx(m_edit->GetValue());
}

void CNumSpinEdit::SetText(const std::u16string& text) {
    std::u16string shown = text;
    // Empty text is shown as it is; any other text is normalized first.
    if (!shown.empty()) Normalize(shown);
    m_edit->ChangeValue(langres::ToWx(shown));
}

// The apply lambda captures shown by reference; when Commit runs it, it rewrites the edit only if
// m_commit.live is false, then sends the command.
void CNumSpinEdit::CommitText(const std::u16string& text) {
    std::u16string shown = GetText();
    m_commit.Commit(
        text, shown, [this](std::u16string& committed) { Normalize(committed); },
        [this, &shown] {
            // The handler of the commit reads the text the edit shows.
            if (!m_commit.live) m_edit->ChangeValue(langres::ToWx(shown));
            SendCommand();
        });
}

void CNumSpinEdit::Normalize(std::u16string& text) {
    shell::NormalizeWholeText(text, m_range);
}

std::u16string CNumSpinEdit::SpinText(const std::u16string& shown, int delta) {
    // Widened before adding, so 2147483647 plus 1 gives "2147483648" rather than overflowing int.
    const std::int64_t next = std::int64_t{shell::ReadWholeNumber(shown)} + delta;
    return win32::Utf8ToUtf16(std::to_string(next));
}

void CNumSpinEdit::OnEnter(wxCommandEvent&) {
    CommitText(GetText());
}

void CNumSpinEdit::OnSpinStep(wxSpinEvent& event, int delta) {
    // Vetoing keeps the spin button's position unchanged; only the committed text moves.
    event.Veto();
    CommitText(SpinText(GetText(), delta));
}

void CNumSpinEdit::SendCommand() {
    // Sent from the panel with its own id, so a parent handles it as it would Enter in a plain
    // text control.
    wxCommandEvent command(wxEVT_TEXT_ENTER, GetId());
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

CAngleSpinEdit::CAngleSpinEdit(wxWindow* parent, wxWindowID id, std::u16string degreeUnit)
    : CNumSpinEdit(parent, id, {0, 270}), m_degreeUnit(std::move(degreeUnit)) {}

void CAngleSpinEdit::Normalize(std::u16string& text) {
    m_angle = shell::NormalizeAngleText(text, m_range, m_degreeUnit);
}

// Ignores the shown text and steps from m_angle, storing the new position; before any Normalize it
// steps from m_angle's initial value.
std::u16string CAngleSpinEdit::SpinText(const std::u16string&, int delta) {
    const shell::AngleStep step = shell::SpinAngle(m_angle, delta);
    m_angle = step.position;
    return win32::Utf8ToUtf16(std::to_string(step.value));
}

CUnitSpinEdit::CUnitSpinEdit(wxWindow* parent, wxWindowID id) : CNumSpinEdit(parent, id, {}) {}

// Keeps a copy of the length and shows 0 formatted with %f, after UpdateRange has worked on that
// text and set the spin range that normalization uses.
void CUnitSpinEdit::SetLength(const shell::UnitLength& length) {
    m_length = length;
    std::u16string text = win32::Format(u"%f", 0.0);
    m_length.UpdateRange(text);
    m_range = m_length.spin;
    GetEdit()->ChangeValue(langres::ToWx(text));
}

void CUnitSpinEdit::Normalize(std::u16string& text) {
    m_length.NormalizeText(text);
}

std::u16string CUnitSpinEdit::SpinText(const std::u16string& shown, int delta) {
    // A copy, so that the step leaves the value to the commit.
    shell::UnitLength length = m_length;
    std::u16string text = shown;
    // The shown text is normalized into the copy's value in the unit, then scaled to spin steps
    // and stepped by delta.
    const double inUnit = length.NormalizeText(text);
    return length.SpinText(length.ScaleToSpin(inUnit), delta);
}
