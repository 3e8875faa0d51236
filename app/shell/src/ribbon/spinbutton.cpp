/*
 * A narrow two-button spin control: the upper half steps up and the lower half steps down. Each
 * step is first sent as a wxSpinEvent that a handler may veto, then applied to m_value within
 * [m_minimum, m_maximum]. A press sets m_pressed to 1 or -1, repaints that half as pressed, steps
 * once and arms a one-shot timer; each tick steps again and rearms at the shorter repeat delay.
 * Release, on button up or on leaving the window, stops the timer and clears m_pressed, which also
 * ends the repeat.
 */
#include "fennocshell/ribbon/spinbutton.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/spinbutt.h>

#include <algorithm>

#include "fennocshell/ribbon/ribbonbar.h"

namespace shell::ribbon {

namespace {

constexpr int kWidth = 15;
// The first repeat waits longer than the following ones, so a single click gives one step; holding
// past 400 ms then steps every 80 ms.
constexpr int kFirstDelayMs = 400;
constexpr int kRepeatMs = 80;

}  // namespace

CRibbonSpinButton::CRibbonSpinButton(wxWindow* parent, int height)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_height(height),
      m_repeat(this) {
    // The paint background style is what wxAutoBufferedPaintDC needs; OnPaint clears the whole
    // area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(DoGetBestSize());
    Bind(wxEVT_PAINT, &CRibbonSpinButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CRibbonSpinButton::OnLeftDown, this);
    // A double click counts as a second press, so two quick clicks give two steps.
    Bind(wxEVT_LEFT_DCLICK, &CRibbonSpinButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CRibbonSpinButton::OnLeftUp, this);
    // The repeat ends when the button is let go or the pointer leaves it.
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { Release(); });
    Bind(wxEVT_TIMER, &CRibbonSpinButton::OnRepeat, this);
}

wxSize CRibbonSpinButton::DoGetBestSize() const {
    return {kWidth, m_height};
}

void CRibbonSpinButton::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    // Raising the maximum to the minimum keeps std::clamp's precondition that low is not above
    // high; SetRange(5, 2) gives the range 5..5.
    m_maximum = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
}

void CRibbonSpinButton::SetValue(int value) {
    m_value = std::clamp(value, m_minimum, m_maximum);
}

void CRibbonSpinButton::Step(bool up) {
    wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, GetId());
    event.SetEventObject(this);
    event.SetPosition(m_value);
    // A handler that takes the event and vetoes it leaves the value as it is; an event nobody
    // handles still steps.
    if (HandleWindowEvent(event) && !event.IsAllowed()) return;
    // At a bound the value stays put rather than wrapping: at m_maximum an up step still sends its
    // event but keeps the value.
    SetValue(up ? (m_value < m_maximum ? m_value + 1 : m_value)
                : (m_value > m_minimum ? m_value - 1 : m_value));
}

void CRibbonSpinButton::OnPaint(wxPaintEvent& /*event*/) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    wxRendererNative& renderer = wxRendererNative::Get();
    // For an odd height such as 23, the upper half is 11 pixels and the lower half 12.
    const int half = size.y / 2;
    const wxRect upper(0, 0, size.x, half);
    const wxRect lower(0, half, size.x, size.y - half);
    renderer.DrawPushButton(this, dc, upper, m_pressed == 1 ? int{wxCONTROL_PRESSED} : 0);
    renderer.DrawPushButton(this, dc, lower, m_pressed == -1 ? int{wxCONTROL_PRESSED} : 0);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(IsEnabled() ? wxColour(60, 60, 60) : DisabledTextColour()));
    const auto arrow = [&](const wxRect& r, bool up) {
        const int cx = r.x + r.width / 2;
        const int cy = r.y + r.height / 2;
        const wxPoint points[3] = {up ? wxPoint(cx - 3, cy + 1) : wxPoint(cx - 3, cy - 1),
                                   up ? wxPoint(cx + 3, cy + 1) : wxPoint(cx + 3, cy - 1),
                                   up ? wxPoint(cx, cy - 2) : wxPoint(cx, cy + 2)};
        dc.DrawPolygon(3, points);
    };
    arrow(upper, true);
    arrow(lower, false);
}

void CRibbonSpinButton::OnLeftDown(wxMouseEvent& event) {
    if (!IsEnabled()) return;
    // The press position picks its half with the same split that OnPaint draws.
    m_pressed = event.GetY() < GetClientSize().y / 2 ? 1 : -1;
    Refresh();
    Step(m_pressed == 1);
    m_repeat.StartOnce(kFirstDelayMs);
}

void CRibbonSpinButton::OnRepeat(wxTimerEvent& /*event*/) {
    // A tick that arrives after release does nothing.
    if (m_pressed == 0) return;
    Step(m_pressed == 1);
    m_repeat.StartOnce(kRepeatMs);
}

void CRibbonSpinButton::Release() {
    m_repeat.Stop();
    m_pressed = 0;
    Refresh();
}

void CRibbonSpinButton::OnLeftUp(wxMouseEvent& /*event*/) {
    Release();
}

}  // namespace shell::ribbon
