// The ribbon's numeric edits: a label, an in-place edit that takes digits
// only (a length also one full stop) and a spin button.
//
// CMFCRibbonNumEdit (whole numbers), CMFCRibbonAngleEdit (right angles) and
// CMFCRibbonUnitNumEdit (lengths in millimetres or inches, kept in 96-DPI
// pixels) send their command twice per change: first live, when
// IsLive() is true and LiveText() holds the new text; the handler may answer
// with SetValidState(1) or (-1). Unless refused, the text is normalized,
// becomes the element's text and the command is sent again with IsLive()
// false. CMFCRibbonMailNumEdit sends its command once, after the text changed.
//
// Elements of one command id on one CFennocRibbonBar share their state: a text
// set on one shows on all.
#pragma once

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <memory>

#include "fennocshell/ribbon/element.h"
#include "fennocshell/ribbon/elementstate.h"
#include "fennocshell/ribbon/spinbutton.h"

class wxSpinEvent;
class wxStaticText;

namespace shell::ribbon {

class CRibbonNumEditBase;

// The in-place edit of a numeric element.
class CRibbonNumEditCtrl : public wxTextCtrl {
public:
    CRibbonNumEditCtrl(CRibbonNumEditBase* owner, int width, long style);

    // Reads the window's text at focus loss into the owner's text.
    void ApplyText();
    // The text shown while editing.
    void PrepareForEditing();
    [[nodiscard]] bool Typed() const { return m_typed; }

private:
    void OnChar(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnEnter(wxCommandEvent& event);
    void EndEditing();

    CRibbonNumEditBase* m_owner;
    std::u16string m_pending;
    bool m_typed = false;
};

class CRibbonNumEditBase : public wxPanel, public CRibbonElement {
public:
    CRibbonNumEditBase(wxWindow* parent, int commandId, int width, const wxString& label,
                       NumEditKind kind, bool rightAligned = false);
    ~CRibbonNumEditBase() override;

    wxWindow* Window() override { return this; }
    [[nodiscard]] wxString Label() const override { return m_label; }
    [[nodiscard]] NumEditKind Kind() const { return m_kind; }
    [[nodiscard]] CRibbonNumEditCtrl* EditCtrl() const { return m_edit; }
    [[nodiscard]] CRibbonSpinButton* SpinCtrl() const { return m_spin; }

    // Adds the spin button over the range.
    void EnableSpinButtons(int minimum, int maximum);
    [[nodiscard]] SpinRange Range() const { return m_shared->range; }
    // The committed text.
    [[nodiscard]] std::u16string Text() const { return m_shared->Text(); }
    // Normalizes a non-empty text, moves the spin button and shows the text
    // on every element of the id.
    void SetTextAll(const std::u16string& text);
    void SetReadOnly(bool readOnly);
    [[nodiscard]] bool IsActiveCopy() const;
    // Widens the box, when needed, to show the text whole.
    void FitText(const wxString& widest);
    // Widens the box, when needed, to show WidestText() whole.
    void FitWidestText();

    // The text clamped to the element's range and rewritten; returns the value.
    virtual double NormalizeText(std::u16string& text);
    virtual void SetSpinPos(double value);
    // The unit the edit shows ("mm", "inch"), empty for none.
    [[nodiscard]] virtual std::u16string Unit() const { return {}; }
    // The user changed the text: the element's command.
    virtual void CommitText(const std::u16string& text);

protected:
    // A spin step from the shown text's position; false leaves the spin
    // button to change itself.
    virtual bool OnSpin(int position, int delta);
    [[nodiscard]] virtual int SpinDecimals() const { return 0; }
    // The widest text the spin range shows, which the box holds whole; empty
    // for none.
    [[nodiscard]] virtual std::u16string WidestText() const { return {}; }
    NumEditShared& Shared() { return *m_shared; }
    [[nodiscard]] const NumEditShared& Shared() const { return *m_shared; }
    void MakeActiveCopy();
    // The label and text readable while disabled.
    void DoEnable(bool enable) override;

private:
    void OnSpinEvent(wxSpinEvent& event);
    void ShowText(const std::u16string& text);

    NumEditKind m_kind;
    wxString m_label;
    CRibbonNumEditCtrl* m_edit = nullptr;
    CRibbonSpinButton* m_spin = nullptr;
    // The box's frame around its text, across, as measured before it was
    // on screen.
    int m_frameWidth = 0;
    std::shared_ptr<NumEditShared> m_shared;
    int m_listener = 0;
};

class CMFCRibbonNumEdit : public CRibbonNumEditBase {
public:
    CMFCRibbonNumEdit(wxWindow* parent, int commandId, int width, const wxString& label,
                      NumEditKind kind = NumEditKind::Whole);

    // The round trip: live pass, then, unless refused, the commit pass.
    void CommitText(const std::u16string& text) override;
    // The handler's verdict during the live pass: 1 valid, -1 invalid.
    void SetValidState(int state) { Shared().round.validState = state; }
    [[nodiscard]] int ValidState() const { return Shared().round.validState; }
    [[nodiscard]] bool IsLive() const { return Shared().round.live; }
    [[nodiscard]] const std::u16string& LiveText() const { return Shared().round.liveText; }

protected:
    bool OnSpin(int position, int delta) override;
    [[nodiscard]] std::u16string WidestText() const override;
};

class CMFCRibbonAngleEdit : public CMFCRibbonNumEdit {
public:
    CMFCRibbonAngleEdit(wxWindow* parent, int commandId, int width, const wxString& label);

    double NormalizeText(std::u16string& text) override;
    // The degree unit shown after the angle.
    static std::u16string DegreeUnit();

protected:
    bool OnSpin(int position, int delta) override;
    [[nodiscard]] std::u16string WidestText() const override;
};

class CMFCRibbonUnitNumEdit : public CMFCRibbonNumEdit {
public:
    CMFCRibbonUnitNumEdit(wxWindow* parent, int commandId, int width, const wxString& label);

    void SetUnit(const std::u16string& unit);
    [[nodiscard]] std::u16string Unit() const override { return Shared().length.unit; }
    // Limits in 96-DPI pixels, -1 for none on that side.
    void SetLimits(double minimum, double maximum);
    void SetScaleDigits(int digits);
    [[nodiscard]] double Value() const { return Shared().length.value; }
    [[nodiscard]] const UnitLength& Length() const { return Shared().length; }
    // The spin range and the shown text from value and limits; the box
    // widens, when needed, to show its widest length whole in the unit.
    void UpdateRange();
    // The widest length the edit shows (96-DPI pixels, negative for a sign)
    // for an edit without an upper limit, from the next UpdateRange on.
    void SetWidestLength(double pixels);

    double NormalizeText(std::u16string& text) override;
    void SetSpinPos(double value) override;

protected:
    bool OnSpin(int position, int delta) override;
    [[nodiscard]] int SpinDecimals() const override { return Length().IsInch() ? 2 : 1; }
    [[nodiscard]] std::u16string WidestText() const override;

private:
    double m_widest = 0;
};

class CMFCRibbonMailNumEdit : public CRibbonNumEditBase {
public:
    // The digits of the largest mail number.
    static constexpr int kMailNumberDigits = 6;

    CMFCRibbonMailNumEdit(wxWindow* parent, int commandId, int width, const wxString& label);
    void CommitText(const std::u16string& text) override;
};

}  // namespace shell::ribbon
