/*
 * Numeric ribbon elements: a panel with an optional label, a text box and, once asked for, a spin
 * button, in variants for plain numbers, angles, lengths with a unit and mail numbers. Each
 * element takes a state that the ribbon bar shares by command id, so every copy of one command
 * shows the same text. A copy writes through SetTextAll, and all copies hear the change through
 * their listener. The inner text box filters keys and switches to an editing form of the text on
 * focus. On Enter or focus loss it turns the box's text back into the element's text, committing
 * it when the user acted, while spin clicks compute the next text from the current one and commit
 * it too.
 */
#include "fennocshell/ribbon/numedits.h"

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <algorithm>
#include <climits>

#include "fennocshell/numedit.h"
#include "fennocshell/ribbon/ribbonbar.h"
#include "langres/langres.h"
#include "win32/text.h"

namespace shell::ribbon {

namespace {

// The degree unit after an angle.
constexpr UINT kDegreeUnitString = 263;

}  // namespace

// ---- in-place edit -------------------------------------------------------

CRibbonNumEditCtrl::CRibbonNumEditCtrl(CRibbonNumEditBase* owner, int width, long style)
    : wxTextCtrl(owner, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1),
                 style | wxTE_PROCESS_ENTER),
      m_owner(owner) {
    // Typing, clicks, the wheel, focus changes and Enter drive the m_typed flag and the edit cycle
    // below; wxTE_PROCESS_ENTER in the style is what lets the Enter event arrive here.
    Bind(wxEVT_CHAR, &CRibbonNumEditCtrl::OnChar, this);
    Bind(wxEVT_SET_FOCUS, &CRibbonNumEditCtrl::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CRibbonNumEditCtrl::OnKillFocus, this);
    Bind(wxEVT_LEFT_DOWN, &CRibbonNumEditCtrl::OnMouseDown, this);
    Bind(wxEVT_MIDDLE_DOWN, &CRibbonNumEditCtrl::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CRibbonNumEditCtrl::OnMouseDown, this);
    Bind(wxEVT_MOUSEWHEEL, &CRibbonNumEditCtrl::OnWheel, this);
    Bind(wxEVT_TEXT_ENTER, &CRibbonNumEditCtrl::OnEnter, this);
    // Nothing is pasted and no context menu is shown.
    Bind(wxEVT_TEXT_PASTE, [](wxClipboardTextEvent&) {});
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    SetBackgroundColour(*wxWHITE);
}

// Any key marks the text as the user's. A key that is rejected is dropped by returning without
// skipping the event, so the control never inserts it.
void CRibbonNumEditCtrl::OnChar(wxKeyEvent& event) {
    m_typed = true;
    const wxChar key = event.GetUnicodeKey();
    // WXK_NONE covers keys without a character, such as the arrows, so they keep their default
    // handling.
    if (key == WXK_NONE || key == WXK_TAB || key == WXK_RETURN) {
        event.Skip();  // navigation and Enter
        return;
    }
    // With Ctrl held only copy and select-all pass; every other Ctrl key, cut and paste included,
    // is swallowed, so the text can only change through the key filter below.
    if (event.ControlDown()) {
        if (key == 'C' || key == 'A' || key == WXK_CONTROL_C || key == WXK_CONTROL_A) event.Skip();
        return;
    }
    const NumEditKind kind = m_owner->Kind();
    const auto typed = static_cast<char16_t>(key);
    // A code point above 0xFFFF does not fit in one char16_t, so it is rejected before the cast
    // value is used.
    if (key > 0xFFFF || !AcceptsKey(kind, typed)) return;
    // For lengths the whole resulting text is built, with the selection from..to replaced by the
    // key, and the key is kept only if KeepsLengthResult accepts that result, not just the key on
    // its own.
    if (kind == NumEditKind::Length) {
        long from = 0;
        long to = 0;
        GetSelection(&from, &to);
        const std::u16string before = U16(GetValue());
        const std::u16string after = TextAfterKey(before, static_cast<std::size_t>(from),
                                                  static_cast<std::size_t>(to), typed);
        if (!KeepsLengthResult(before, typed, after)) return;
    }
    event.Skip();
}

// Swaps the shown text for its editing form for this kind and unit; ChangeValue raises no text
// event.
void CRibbonNumEditCtrl::PrepareForEditing() {
    ChangeValue(Wx(EditingText(m_owner->Kind(), U16(GetValue()), m_owner->Unit())));
}

void CRibbonNumEditCtrl::OnSetFocus(wxFocusEvent& event) {
    PrepareForEditing();
    event.Skip();
}

// Turns the pending text into the element's form. When the user acted it goes through CommitText,
// which derived elements extend to notify the command; otherwise it is only stored and shown
// through SetTextAll.
void CRibbonNumEditCtrl::ApplyText() {
    const std::u16string applied =
        AppliedText(m_owner->Kind(), m_pending, m_owner->Unit(), CMFCRibbonAngleEdit::DegreeUnit());
    if (m_typed) {
        m_owner->CommitText(applied);
    } else {
        m_owner->SetTextAll(applied);
    }
}

// m_pending keeps the text read at the last end of editing, so an untouched text is not applied
// twice. Changed text is applied; unchanged but touched text recommits the element's present text;
// untouched text only puts the element's text back in the box.
void CRibbonNumEditCtrl::EndEditing() {
    const std::u16string before = m_pending;
    m_pending = U16(GetValue());
    if (m_pending != before) {
        ApplyText();
    } else if (m_typed) {
        m_owner->CommitText(m_owner->Text());
    } else {
        // Unchanged since it was last read (on Enter, or the focus passed
        // through): the element's text again, with the unit editing left out.
        ChangeValue(Wx(m_owner->Text()));
    }
    // The touch flag and the selection are reset so the next editing round starts with neither.
    m_typed = false;
    SetSelection(0, 0);
}

void CRibbonNumEditCtrl::OnKillFocus(wxFocusEvent& event) {
    EndEditing();
    event.Skip();
}

// The event is not skipped, so Enter goes no further. The text is applied and then put back into
// its editing form, since the box keeps the focus.
void CRibbonNumEditCtrl::OnEnter(wxCommandEvent& /*event*/) {
    EndEditing();
    PrepareForEditing();
}

// The click is skipped first so the default handling places the caret and takes the focus;
// SelectAll runs later through CallAfter, or the caret placement would undo it. Only a click that
// brings the focus selects all.
void CRibbonNumEditCtrl::OnMouseDown(wxMouseEvent& event) {
    const bool hadFocus = HasFocus();
    event.Skip();
    m_typed = true;
    if (!hadFocus) CallAfter([this] { SelectAll(); });
}

// A wheel turn counts as the user's action for the next EndEditing.
void CRibbonNumEditCtrl::OnWheel(wxMouseEvent& event) {
    m_typed = true;
    event.Skip();
}

// ---- element -------------------------------------------------------------

CRibbonNumEditBase::CRibbonNumEditBase(wxWindow* parent, int commandId, int width,
                                       const wxString& label, NumEditKind kind, bool rightAligned)
    : wxPanel(parent, wxID_ANY), CRibbonElement(commandId), m_kind(kind), m_label(label) {
    // Copies of one command on the bar get the same shared state by command id; outside a bar the
    // element gets a state of its own.
    CFennocRibbonBar* bar = FindRibbonBar(parent);
    m_shared = bar != nullptr ? bar->NumEditState(commandId) : std::make_shared<NumEditShared>();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    if (!label.empty()) {
        sizer->Add(new wxStaticText(this, wxID_ANY, label),
                   wxSizerFlags().CenterVertical().Border(wxRIGHT, 4));
    }
    m_edit = new CRibbonNumEditCtrl(this, width, rightAligned ? wxTE_RIGHT : 0);
    // The toolkit measures a box on screen larger than before: the box keeps
    // its first height and frame, so that fitting it again later (another
    // unit) neither grows it nor moves what stands beside it.
    m_frameWidth = m_edit->GetSizeFromTextSize(0).x;
    m_edit->SetMinSize({m_edit->GetMinSize().x, m_edit->GetBestSize().y});
    sizer->Add(m_edit, wxSizerFlags().CenterVertical());
    SetSizer(sizer);
    // The listener shows each text set on the shared state, whichever copy set it; the destructor
    // has to Forget it.
    m_listener = m_shared->Listen([this](const std::u16string& text) { ShowText(text); });
    ShowText(m_shared->Text());
    ShowTextsEnabled(*this);
}

// The colours follow the enabled state, since ShowTextsEnabled reads each child's state after the
// base call.
void CRibbonNumEditBase::DoEnable(bool enable) {
    wxPanel::DoEnable(enable);
    ShowTextsEnabled(*this);
}

// The shared state can outlive this element inside the bar's map, so the listener is removed and
// this window's active-copy mark cleared.
CRibbonNumEditBase::~CRibbonNumEditBase() {
    m_shared->Forget(m_listener);
    m_shared->ClearActiveCopy(GetId());
}

// The range goes to the shared state, so every copy normalizes against it. The spin button is made
// once, as tall as the box; later calls only change its range, with a maximum below the minimum
// raised to it, e.g. (10, 5) gives 10 to 10.
void CRibbonNumEditBase::EnableSpinButtons(int minimum, int maximum) {
    m_shared->range = {minimum, maximum};
    if (m_spin == nullptr) {
        m_spin = new CRibbonSpinButton(this, m_edit->GetMinSize().y);
        GetSizer()->Add(m_spin, wxSizerFlags().CenterVertical());
        m_spin->Bind(wxEVT_SPIN_UP, &CRibbonNumEditBase::OnSpinEvent, this);
        m_spin->Bind(wxEVT_SPIN_DOWN, &CRibbonNumEditBase::OnSpinEvent, this);
    }
    m_spin->SetRange(minimum, std::max(minimum, maximum));
    ShowText(m_shared->Text());
    FitWidestText();
    Layout();
    GetSizer()->SetSizeHints(this);
}

void CRibbonNumEditBase::FitText(const wxString& widest) {
    // The toolkit's frame as it measures it before the box is on screen
    // leaves out the caret's room: a character more holds it.
    const int width = m_edit->GetTextExtent(widest).x + m_edit->GetCharWidth() + m_frameWidth;
    // The box only ever widens: a text that fits the present minimum width changes nothing.
    if (width <= m_edit->GetMinSize().x) return;
    m_edit->SetMinSize({width, m_edit->GetMinSize().y});
    GetSizer()->SetSizeHints(this);
}

void CRibbonNumEditBase::FitWidestText() {
    if (const std::u16string widest = WidestText(); !widest.empty()) FitText(Wx(widest));
}

// An empty text leaves the spin position as it was.
void CRibbonNumEditBase::ShowText(const std::u16string& text) {
    m_edit->ChangeValue(Wx(text));
    if (m_spin != nullptr && !text.empty()) {
        m_spin->SetValue(SpinPositionFromText(text, SpinDecimals()));
    }
}

// A non-empty text is normalized in place and the spin moves to the value returned; the text,
// normalized or empty, is then stored in the shared state and shown here.
void CRibbonNumEditBase::SetTextAll(const std::u16string& text) {
    std::u16string normalized = text;
    if (!normalized.empty()) SetSpinPos(NormalizeText(normalized));
    m_shared->SetText(normalized);
    m_edit->ChangeValue(Wx(normalized));
}

void CRibbonNumEditBase::SetReadOnly(bool readOnly) {
    m_edit->SetEditable(!readOnly);
    // The box is disabled as well as made read-only, and its colour follows.
    m_edit->Enable(!readOnly);
    ShowTextsEnabled(*this);
}

// The shared state records one window id as the command's active copy.
bool CRibbonNumEditBase::IsActiveCopy() const {
    return m_shared->ActiveCopy() == GetId();
}

void CRibbonNumEditBase::MakeActiveCopy() {
    m_shared->SetActiveCopy(GetId());
}

double CRibbonNumEditBase::NormalizeText(std::u16string& text) {
    return NormalizeWholeText(text, m_shared->range);
}

void CRibbonNumEditBase::SetSpinPos(double value) {
    if (m_spin == nullptr) return;
    // The value is clamped to the int range before the cast; e.g. 3e9 becomes INT_MAX.
    m_spin->SetValue(static_cast<int>(std::clamp(value, -double{INT_MAX}, double{INT_MAX})));
}

void CRibbonNumEditBase::CommitText(const std::u16string& text) {
    SetTextAll(text);
}

// The next value is the position read from the text plus one step, e.g. text 12 and a down click
// commit 11; true says the click was handled.
bool CRibbonNumEditBase::OnSpin(int position, int delta) {
    CommitText(win32::Format(u"%d", position + delta));
    return true;
}

// The position comes from the box's text rather than the spin button, so a typed value not yet
// applied is where the step starts. A handled click is vetoed so the button does not move itself;
// the spin follows the committed text instead.
void CRibbonNumEditBase::OnSpinEvent(wxSpinEvent& event) {
    const int delta = event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
    const int position = SpinPositionFromText(U16(m_edit->GetValue()), SpinDecimals());
    if (OnSpin(position, delta)) event.Veto();
}

// ---- numeric elements ----------------------------------------------------

CMFCRibbonNumEdit::CMFCRibbonNumEdit(wxWindow* parent, int commandId, int width,
                                     const wxString& label, NumEditKind kind)
    : CRibbonNumEditBase(parent, commandId, width, label, kind) {}

// Makes this copy the active one, then hands the new text and the element's present text to the
// shared round with two callbacks. One normalizes a text and moves the spin. The other sets
// editText across all copies unless live, then notifies the command with 1 and LiveText when live,
// else with 0 and Text.
void CMFCRibbonNumEdit::CommitText(const std::u16string& text) {
    if (!IsActiveCopy()) MakeActiveCopy();
    std::u16string editText = Text();
    Shared().round.Commit(
        text, editText, [this](std::u16string& t) { SetSpinPos(NormalizeText(t)); },
        [this, &editText] {
            if (!IsLive()) SetTextAll(editText);
            NotifyCommand(IsLive() ? 1 : 0, Wx(IsLive() ? LiveText() : Text()));
        });
}

bool CMFCRibbonNumEdit::OnSpin(int position, int delta) {
    CommitText(win32::Format(u"%d", position + delta));
    return true;
}

// The range maximum as a whole number is the widest text FitWidestText makes room for.
std::u16string CMFCRibbonNumEdit::WidestText() const {
    return win32::Format(u"%d", Range().maximum);
}

CMFCRibbonAngleEdit::CMFCRibbonAngleEdit(wxWindow* parent, int commandId, int width,
                                         const wxString& label)
    : CMFCRibbonNumEdit(parent, commandId, width, label, NumEditKind::Angle) {}

// Read from the language resources on each call.
std::u16string CMFCRibbonAngleEdit::DegreeUnit() {
    return langres::String(kDegreeUnitString);
}

std::u16string CMFCRibbonAngleEdit::WidestText() const {
    return win32::Format(u"%d %s", Range().maximum, DegreeUnit().c_str());
}

double CMFCRibbonAngleEdit::NormalizeText(std::u16string& text) {
    return NormalizeAngleText(text, Range(), DegreeUnit());
}

// The step starts from the spin button's value, or 0 without one, not from the text; SpinAngle
// gives the next value.
bool CMFCRibbonAngleEdit::OnSpin(int /*position*/, int delta) {
    const AngleStep step = SpinAngle(SpinCtrl() != nullptr ? SpinCtrl()->GetValue() : 0, delta);
    CommitText(win32::Format(u"%d", step.value));
    return true;
}

CMFCRibbonUnitNumEdit::CMFCRibbonUnitNumEdit(wxWindow* parent, int commandId, int width,
                                             const wxString& label)
    : CMFCRibbonNumEdit(parent, commandId, width, label, NumEditKind::Length) {}

void CMFCRibbonUnitNumEdit::SetUnit(const std::u16string& unit) {
    Shared().length.unit = unit;
}

void CMFCRibbonUnitNumEdit::SetLimits(double minimum, double maximum) {
    Shared().length.minimum = minimum;
    Shared().length.maximum = maximum;
}

// Digits are held to 0 to 3, e.g. 5 becomes 3 and -1 becomes 0.
void CMFCRibbonUnitNumEdit::SetScaleDigits(int digits) {
    Shared().length.digits = std::clamp(digits, 0, 3);
}

// The length state works out its spin range from the present text, which it gets by reference. The
// spin takes that range, its maximum raised to the minimum if lower. A non-empty text is set again
// across copies, and the box widens for the new widest text.
void CMFCRibbonUnitNumEdit::UpdateRange() {
    std::u16string text = Text();
    Shared().length.UpdateRange(text);
    const SpinRange spin = Shared().length.spin;
    if (SpinCtrl() != nullptr)
        SpinCtrl()->SetRange(spin.minimum, std::max(spin.minimum, spin.maximum));
    if (!text.empty()) SetTextAll(text);
    FitWidestText();
}

std::u16string CMFCRibbonUnitNumEdit::WidestText() const {
    // An upper limit of -1 is none.
    const double widest = m_widest != 0 ? m_widest : std::max(Length().maximum, 0.0);
    return widest != 0 ? Length().Text(widest) : std::u16string();
}

void CMFCRibbonUnitNumEdit::SetWidestLength(double pixels) {
    m_widest = pixels;
}

double CMFCRibbonUnitNumEdit::NormalizeText(std::u16string& text) {
    return Shared().length.NormalizeText(text);
}

// The spin position comes from the length state's scaling, not a plain cast of the value.
void CMFCRibbonUnitNumEdit::SetSpinPos(double value) {
    if (SpinCtrl() != nullptr) SpinCtrl()->SetValue(Length().ScaleToSpin(value));
}

bool CMFCRibbonUnitNumEdit::OnSpin(int position, int delta) {
    CommitText(Length().SpinText(position, delta));
    return true;
}

CMFCRibbonMailNumEdit::CMFCRibbonMailNumEdit(wxWindow* parent, int commandId, int width,
                                             const wxString& label)
    : CRibbonNumEditBase(parent, commandId, width, label, NumEditKind::MailNumber, true) {
    // The box is widened to hold kMailNumberDigits nines.
    FitText(wxString('9', kMailNumberDigits));
}

// Every commit makes this copy active and notifies the command with 0 and the element's text.
void CMFCRibbonMailNumEdit::CommitText(const std::u16string& text) {
    MakeActiveCopy();
    SetTextAll(text);
    NotifyCommand(0, Wx(Text()));
}

}  // namespace shell::ribbon
