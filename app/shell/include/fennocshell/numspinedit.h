// Numeric edits with a spin button: whole numbers, right angles and lengths
// in millimetres or inches. A value typed (ended with Enter) or spun is sent
// to the handler twice as wxEVT_TEXT_ENTER of the control's id: first live,
// when the handler reads GetLiveText and may call SetValidState, then,
// unless marked invalid, committed, with the edit showing the normalized
// value.
#pragma once

#include <wx/panel.h>

#include <string>

#include "fennocshell/numedit.h"

class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

class CNumSpinEdit : public wxPanel {
public:
    CNumSpinEdit(wxWindow* parent, wxWindowID id, shell::SpinRange range);

    // During the live pass.
    [[nodiscard]] bool IsLive() const { return m_commit.live; }
    [[nodiscard]] const std::u16string& GetLiveText() const { return m_commit.liveText; }
    void SetValidState(int state) { m_commit.validState = state; }

    // The committed text, as the edit shows it.
    [[nodiscard]] std::u16string GetText() const;
    // Shows the text normalized, without sending anything.
    void SetText(const std::u16string& text);
    // Types and commits a text, as the user would.
    void CommitText(const std::u16string& text);

    [[nodiscard]] wxTextCtrl* GetEdit() const { return m_edit; }
    [[nodiscard]] wxSpinButton* GetSpin() const { return m_spin; }

protected:
    // The text made what the edit shows.
    virtual void Normalize(std::u16string& text);
    // The text committed by a spin step from the shown text.
    [[nodiscard]] virtual std::u16string SpinText(const std::u16string& shown, int delta);

    shell::SpinRange m_range;

private:
    void OnEnter(wxCommandEvent& event);
    void OnSpinStep(wxSpinEvent& event, int delta);
    void SendCommand();

    wxTextCtrl* m_edit = nullptr;
    wxSpinButton* m_spin = nullptr;
    shell::LiveCommit m_commit;
};

// Right angles: typed values go to the nearest right angle above, spinning
// steps by 90 degrees and wraps.
class CAngleSpinEdit final : public CNumSpinEdit {
public:
    CAngleSpinEdit(wxWindow* parent, wxWindowID id, std::u16string degreeUnit);

private:
    void Normalize(std::u16string& text) override;
    std::u16string SpinText(const std::u16string& shown, int delta) override;

    std::u16string m_degreeUnit;
    int m_angle = 0;
};

// A length kept in 96-DPI pixels, shown in the unit.
class CUnitSpinEdit final : public CNumSpinEdit {
public:
    CUnitSpinEdit(wxWindow* parent, wxWindowID id);

    // Unit, value, range and digits, then the spin range and the text.
    void SetLength(const shell::UnitLength& length);
    [[nodiscard]] double GetValue() const { return m_length.value; }

private:
    void Normalize(std::u16string& text) override;
    std::u16string SpinText(const std::u16string& shown, int delta) override;

    shell::UnitLength m_length;
};
