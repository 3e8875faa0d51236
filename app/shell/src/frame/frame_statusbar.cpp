// The status bar: three information panes (envelope paper, enclosure paper,
// duplex), each as wide as its text, then the zoom text and the zoom slider.
#include <wx/statusbr.h>

#include <array>

#include "app/appstrings.h"
#include "frame/mainframe.h"
#include "win32/text.h"

namespace {

constexpr UINT IDS_ZOOM_TEXT = 508;
constexpr UINT IDS_ZOOM_SLIDER = 60000;
constexpr int kSliderWidth = 175;
constexpr int kZoomMin = 25;
constexpr int kZoomMax = 200;

// Fields left to right.
enum Field : int {
    FIELD_ENVELOPE,
    FIELD_ENCLOSURE,
    FIELD_DUPLEX,
    FIELD_SPACE,
    FIELD_ZOOM,
    FIELD_SLIDER,
};
constexpr int kFieldCount = 6;

int FieldOfPane(int paneId) {
    switch (paneId) {
        case shell::ID_STATUS_ENVELOPE:
            return FIELD_ENVELOPE;
        case shell::ID_STATUS_ENCLOSURE:
            return FIELD_ENCLOSURE;
        case shell::ID_STATUS_DUPLEX:
            return FIELD_DUPLEX;
        case commands::ID_ZOOM_TEXT:
            return FIELD_ZOOM;
        default:
            return -1;
    }
}

}  // namespace

bool CMainFrame::CreateStatusPanes() {
    wxStatusBar* bar = wxFrame::CreateStatusBar(kFieldCount, wxSTB_DEFAULT_STYLE, wxID_ANY);
    if (bar == nullptr) return false;
    m_wndZoomSlider = new wxSlider(bar, shell::ID_ZOOM_SLIDER, 100, kZoomMin, kZoomMax,
                                   wxDefaultPosition, wxSize(kSliderWidth, -1));
    m_wndZoomSlider->SetToolTip(shell::AppString(IDS_ZOOM_SLIDER));
    bar->SetMinHeight(m_wndZoomSlider->GetBestSize().GetHeight());
    bar->SetStatusText(shell::AppString(IDS_ZOOM_TEXT), FIELD_ZOOM);
    bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutStatusBar();
    });
    UpdateStatusBarInfo(PAPERSIZE{}, PAPERSIZE{}, DUPLEXTYPE_NONE);
    return true;
}

void CMainFrame::UpdateStatusBarInfo(PAPERSIZE envelope, PAPERSIZE enclosure, DUPLEXTYPE duplex) {
    wxStatusBar* bar = GetStatusBar();
    if (bar == nullptr) return;
    const shell::StatusTexts texts = shell::MakeStatusTexts(
        envelope, enclosure, duplex,
        [](unsigned int id) { return win32::Utf8ToUtf16(shell::AppString(id).utf8_string()); });
    const std::array<const std::u16string*, 3> panes{&texts.envelope, &texts.enclosure,
                                                     &texts.duplex};
    for (int field = FIELD_ENVELOPE; field <= FIELD_DUPLEX; ++field) {
        bar->SetStatusText(wxString::FromUTF8(win32::Utf16ToUtf8(*panes[field])), field);
    }
    LayoutStatusBar();
}

void CMainFrame::LayoutStatusBar() {
    wxStatusBar* bar = GetStatusBar();
    if (bar == nullptr || m_wndZoomSlider == nullptr) return;
    // Each information pane as wide as its text; an empty field stretches
    // before the zoom text.
    constexpr int kPadding = 16;
    std::array<int, kFieldCount> widths{};
    for (int field = FIELD_ENVELOPE; field <= FIELD_DUPLEX; ++field) {
        widths[field] = bar->GetTextExtent(bar->GetStatusText(field)).GetWidth() + kPadding;
    }
    widths[FIELD_SPACE] = -1;
    widths[FIELD_ZOOM] = bar->GetTextExtent("200%").GetWidth() + kPadding;
    widths[FIELD_SLIDER] = kSliderWidth + kPadding;
    bar->SetStatusWidths(kFieldCount, widths.data());
    wxRect field;
    if (bar->GetFieldRect(FIELD_SLIDER, field)) {
        m_wndZoomSlider->SetSize(field.GetX() + 2, field.GetY(), field.GetWidth() - 4,
                                 field.GetHeight());
    }
}

wxString CMainFrame::GetStatusPaneText(int paneId) const {
    const wxStatusBar* bar = GetStatusBar();
    const int field = FieldOfPane(paneId);
    return bar != nullptr && field >= 0 ? bar->GetStatusText(field) : wxString();
}

void CMainFrame::SetZoomIndicator(int percent) {
    if (wxStatusBar* bar = GetStatusBar()) {
        bar->SetStatusText(wxString::Format("%d%%", percent), FIELD_ZOOM);
    }
    if (m_wndZoomSlider != nullptr && m_wndZoomSlider->GetValue() != percent) {
        m_wndZoomSlider->SetValue(percent);
        // The toolkit draws the knob where the slider was last laid out, and
        // a paint (the view's calls here) lays nothing out: the slider is
        // laid out again for its new value once the paint is over.
        m_wndZoomSlider->CallAfter([slider = m_wndZoomSlider] {
            const wxRect rect = slider->GetRect();
            slider->SetSize(rect.x, rect.y, rect.width + 1, rect.height);
            slider->SetSize(rect);
        });
    }
    m_nZoomPercent = percent;
}
