// The narrow up and down arrows beside a ribbon edit. A press on the upper
// arrow sends wxEVT_SPIN_UP, on the lower one wxEVT_SPIN_DOWN (repeated while
// the button is held); a handler that vetoes the event keeps the position
// as it was, else the position steps by one within the range.
#pragma once

#include <wx/control.h>
#include <wx/timer.h>

namespace shell::ribbon {

class CRibbonSpinButton : public wxControl {
public:
    CRibbonSpinButton(wxWindow* parent, int height);

    void SetRange(int minimum, int maximum);
    void SetValue(int value);
    [[nodiscard]] int GetValue() const { return m_value; }
    [[nodiscard]] int GetMin() const { return m_minimum; }
    [[nodiscard]] int GetMax() const { return m_maximum; }
    // One step as a press on an arrow makes it.
    void Step(bool up);

protected:
    [[nodiscard]] wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRepeat(wxTimerEvent& event);
    void Release();

    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    int m_height;
    int m_pressed = 0;  // 1 up, -1 down, 0 none
    wxTimer m_repeat;
};

}  // namespace shell::ribbon
