/*
 * Paints the text box and builds the region strip's buttons lazily, then on each show or hide
 * event of the strip decides which buttons are visible, rebuilds its shape and relabels them. The
 * buttons only exist after that first event, so Button() returns null before it. Clicks reach
 * OnButton, which keeps the four toggle buttons behaving as radio buttons and hands the index to
 * m_pTarget synchronously. The owner sets m_bFourRegions before the strip is shown, since it is
 * read only when the show event arrives.
 */
#include "views/smallcontrols.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/tglbtn.h>

#include "langres/langres.h"

namespace views {

wxDEFINE_EVENT(EVT_REGIONTAB_SELECT, wxCommandEvent);

namespace {

const wxColour kBoxFill(224, 255, 255);
constexpr int kFontHeight = 12;
constexpr int kTextTop = 5;

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 25;
constexpr int kPushLeft = 405;
// The push button spans x 405 to 725, 320 pixels wide, leaving a 5-pixel gap after the toggle
// buttons, which end at 400.
constexpr int kPushRight = 725;

// The labels of buttons 0 to 3 in four-region mode and 0 to 2 in three.
constexpr UINT kFourLabels[] = {141, 136, 139, 140};
// Three-region mode has one label fewer; buttons 3 and 4 keep the "button" label they were created
// with.
constexpr UINT kThreeLabels[] = {141, 137, 138};

}  // namespace

bool CPopupCtrl::Create(wxWindow* view) {
    // Set before the window exists: the paint handler covers every pixel, so no background erase
    // is wanted.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A size of 40 by 20 puts the far corner at (50, 30) of the view.
    if (!wxWindow::Create(view, wxID_ANY, wxPoint(10, 10), wxSize(40, 20), 0, "Window")) {
        return false;
    }
    Bind(wxEVT_PAINT, &CPopupCtrl::OnPaint, this);
    return true;
}

void CPopupCtrl::OnPaint(wxPaintEvent& /*event*/) {
    wxBufferedPaintDC dc(this);
    const wxRect client(GetClientSize());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(kBoxFill));
    dc.DrawRectangle(client);
    dc.SetFont(wxFont(
        wxFontInfo(wxSize(0, kFontHeight)).Family(wxFONTFAMILY_SWISS).FaceName("MS Gothic")));
    dc.SetTextForeground(*wxBLACK);
    const wxSize text = dc.GetTextExtent(m_strText);
    // The text is centred across but not down: with a client 40 wide and a text 10 wide, x = (40 -
    // 10) / 2 = 15; the top is always 5 pixels down.
    dc.DrawText(m_strText, client.x + (client.width - text.x) / 2, client.y + kTextTop);
}

wxRect CRegionTabCtrl::ButtonRect(int index) {
    // Index 4 gives (405, 0, 320, 25); index 2 gives (200, 0, 100, 25).
    if (index == kButtons - 1) return {kPushLeft, 0, kPushRight - kPushLeft, kButtonHeight};
    return {index * kButtonWidth, 0, kButtonWidth, kButtonHeight};
}

bool CRegionTabCtrl::Create(wxWindow* parent, const wxRect& rect, wxWindowID id) {
    if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), 0, "RegionTabCtrl")) {
        return false;
    }
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_SHOW, &CRegionTabCtrl::OnShow, this);
    return true;
}

void CRegionTabCtrl::OnShow(wxShowEvent& event) {
    event.Skip();
    CreateButtons();
    m_shape.Clear();
    for (int index = 0; index < kButtons; ++index) {
        // Only index 3 is ever hidden, and only in three-region mode.
        const bool shown = m_bFourRegions || index != 3;
        m_buttons[index]->Show(shown);
        if (!shown) continue;
        // Each shown button's outline, 1 pixel in on the left and the top.
        const wxRect button = ButtonRect(index);
        // For index 2 this adds (201, 1, 99, 24), so x 300 to 400 stays outside the shape when
        // button 3 is hidden.
        m_shape.Union(wxRect(button.x + 1, 1, button.width - 1, kButtonHeight - 1));
    }
    SetLabels();
}

void CRegionTabCtrl::CreateButtons() {
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    for (int index = 0; index < kButtons; ++index) {
        // Existing buttons are kept, so repeated show events neither duplicate the buttons nor
        // bind their handlers twice.
        if (m_buttons[index] != nullptr) continue;
        const wxRect rect = ButtonRect(index);
        const int id = kFirstButtonId + index;
        wxAnyButton* button = nullptr;
        if (index < kButtons - 1) {
            button = new wxToggleButton(this, id, "button", rect.GetPosition(), rect.GetSize());
            // Bound on the strip for this button's id only; the button's command event travels up
            // to its parent, the strip.
            Bind(
                wxEVT_TOGGLEBUTTON, [this, index](wxCommandEvent&) { OnButton(index); }, id);
        } else {
            button = new wxButton(this, id, "button", rect.GetPosition(), rect.GetSize());
            Bind(
                wxEVT_BUTTON, [this, index](wxCommandEvent&) { OnButton(index); }, id);
        }
        button->SetFont(font);
        m_buttons[index] = button;
    }
}

void CRegionTabCtrl::SetLabels() {
    if (m_bFourRegions) {
        for (int index = 0; index < 4; ++index) {
            m_buttons[index]->SetLabel(langres::WxString(kFourLabels[index]));
        }
    } else {
        for (int index = 0; index < 3; ++index) {
            m_buttons[index]->SetLabel(langres::WxString(kThreeLabels[index]));
        }
    }
}

void CRegionTabCtrl::OnButton(int index) {
    if (index < kButtons - 1) {
        m_nSelection = index;
        // Radio buttons: the pressed one alone stays down.
        for (int other = 0; other < kButtons - 1; ++other) {
            // The cast holds because CreateButtons makes indices 0 to 3 toggle buttons.
            static_cast<wxToggleButton*>(m_buttons[other])->SetValue(other == index);
        }
    }
    if (m_pTarget == nullptr) return;
    wxCommandEvent selected(EVT_REGIONTAB_SELECT, GetId());
    selected.SetEventObject(this);
    selected.SetInt(index);
    // Handled before this returns; the index includes 4, the push button, which leaves the
    // selection as it was.
    m_pTarget->ProcessWindowEvent(selected);
}

}  // namespace views
