// Two small windows of the editing views: a bordered box that shows a text,
// and a strip of region buttons that tells a target window which one was
// pressed. Their owners make the box hidden and create no window for the
// strip, so neither is seen.
#pragma once

#include <wx/event.h>
#include <wx/region.h>
#include <wx/window.h>

#include <array>

class wxAnyButton;

namespace views {

// A text in a box filled light cyan with a black border.
class CPopupCtrl : public wxWindow {
public:
    CPopupCtrl() = default;
    // The box at (10, 10) to (50, 30) of the view, named "Window".
    bool Create(wxWindow* view);

    // The text shown; the owner sets it directly.
    wxString m_strText;

private:
    void OnPaint(wxPaintEvent& event);
};

// Sent (not posted) to the strip's target: the int is the index of the
// button pressed, 0 to 4.
wxDECLARE_EVENT(EVT_REGIONTAB_SELECT, wxCommandEvent);

// Four push-like radio buttons (ids 1001 to 1004) and a push button (1005).
class CRegionTabCtrl : public wxWindow {
public:
    static constexpr int kButtons = 5;
    static constexpr int kFirstButtonId = 1001;

    CRegionTabCtrl() = default;
    bool Create(wxWindow* parent, const wxRect& rect, wxWindowID id);

    // 1: all five buttons; 0: button 3 left out. The owner sets it.
    bool m_bFourRegions = true;
    // Receives EVT_REGIONTAB_SELECT; none: nothing is sent.
    wxWindow* m_pTarget = nullptr;

    [[nodiscard]] int Selection() const { return m_nSelection; }
    [[nodiscard]] wxAnyButton* Button(int index) const { return m_buttons.at(index); }
    // The shown buttons' outlines, the strip's shape (a child window takes
    // no shape of its own here; its buttons cover it).
    [[nodiscard]] const wxRegion& Shape() const { return m_shape; }

    // Where button index lies in the strip.
    static wxRect ButtonRect(int index);

private:
    void OnShow(wxShowEvent& event);
    void CreateButtons();
    void SetLabels();
    void OnButton(int index);

    std::array<wxAnyButton*, kButtons> m_buttons{};
    int m_nSelection = 0;
    wxRegion m_shape;
};

}  // namespace views
