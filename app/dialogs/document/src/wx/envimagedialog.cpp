/*
 * Lets the user size and move a selection over a zoomable, scrollable page preview, while a guide
 * picture marks where the selection lands on the envelope. The dialog owns the scroll positions
 * m_h and m_v and hands them to the model on each mouse event, paint and OK; the model owns the
 * zoom, selection, cursor and radio choices. A slider move changes the zoom at once and restarts a
 * one-shot timer, and when the timer fires OnZoomSettled lets the model and m_preview finish the
 * zoom. Painting the preview recomputes the scroll ranges first, so positions stay inside the
 * current zoomed page. RefreshPictures repaints the preview and guide without erasing after each
 * change.
 */
#include "dialogs/envimagedialog.h"

#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

#include "langres/langres.h"

namespace dialogs {

namespace {

constexpr int kRegionRadios = 3;
constexpr int kPastingRadios = 2;
// The selection's handles are squares of this side.
constexpr int kHandleSide = 7;

// Arrow and any value not listed fall back to the arrow cursor.
wxCursor CursorOf(StandardCursor cursor) {
    switch (cursor) {
        case StandardCursor::SizeAll:
            return wxCursor(wxCURSOR_SIZING);
        case StandardCursor::SizeWE:
            return wxCursor(wxCURSOR_SIZEWE);
        case StandardCursor::SizeNWSE:
            return wxCursor(wxCURSOR_SIZENWSE);
        case StandardCursor::SizeNS:
            return wxCursor(wxCURSOR_SIZENS);
        case StandardCursor::SizeNESW:
            return wxCursor(wxCURSOR_SIZENESW);
        case StandardCursor::Arrow:
            break;
    }
    return wxCursor(wxCURSOR_ARROW);
}

int Round(double value) {
    // Adds one half and truncates: 2.5 gives 3 and 2.4 gives 2.
    return static_cast<int>(value + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// The bitmap with one colour left out.
wxBitmap WithTransparent(const wxBitmap& bitmap, const wxColour& colour) {
    wxBitmap masked = bitmap;
    // wxMask makes the colour's pixels transparent; an invalid bitmap comes back unchanged. The
    // mask is rebuilt on every call.
    if (masked.IsOk()) masked.SetMask(new wxMask(masked, colour));
    return masked;
}

}  // namespace

// Draws only a grey-outlined white page at origin, scaled by zoom; the image id is ignored.
void BlankPagePreview::DrawPage(wxDC& dc, const wxPoint& origin, double zoom, UINT /*imageId*/,
                                const DBLSIZE& pageSize) {
    dc.SetPen(wxPen(wxColour(160, 160, 160)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(origin.x, origin.y, Round(pageSize.width * zoom),
                     Round(pageSize.height * zoom));
}

bool CSelectEnvBackGroundImageDlg::Create(wxWindow* parent) {
    if (!LoadTemplate(parent, IDD_ENVELOPE_IMAGE)) return false;
    // The model is initialised after the template loads and before any control shows its values.
    m_model.Initialise();
    if (auto* slider = Control<wxSlider>(IDC_ZOOM_SLIDER)) {
        slider->SetRange(kZoomMin, kZoomMax);
        slider->SetTickFreq(kZoomStep);
        slider->SetPageSize(kZoomStep);
    }
    ShowZoom();
    // The radio ids are taken as consecutive from IDC_REGION_FRONT and IDC_PASTING_1, offset by
    // the model's choice.
    if (auto* radio = Control<wxRadioButton>(IDC_REGION_FRONT + m_model.RegionRadio())) {
        radio->SetValue(true);
    }
    if (auto* radio = Control<wxRadioButton>(IDC_PASTING_1 + m_model.PastingRadio())) {
        radio->SetValue(true);
    }
    for (int index = 0; index < kRegionRadios; ++index) {
        Bind(
            wxEVT_RADIOBUTTON,
            [this, index](wxCommandEvent&) {
                m_model.OnRegionRadio(index);
                RefreshPictures();
            },
            langres::WindowId(IDC_REGION_FRONT + index));
    }
    for (int index = 0; index < kPastingRadios; ++index) {
        Bind(
            wxEVT_RADIOBUTTON,
            [this, index](wxCommandEvent&) {
                m_model.OnPastingRadio(index);
                RefreshPictures();
            },
            langres::WindowId(IDC_PASTING_1 + index));
    }
    // The preview and guide are painted from model state; the hint bitmap drops its white.
    BindPicture(IDC_PREVIEW, [this](wxDC& dc) { PaintPreview(dc); });
    BindPicture(IDC_GUIDE, [this](wxDC& dc) { PaintGuide(dc); });
    BindPicture(IDC_HINT_PICTURE, [this](wxDC& dc) {
        dc.DrawBitmap(WithTransparent(Bitmap(IDB_HINT), *wxWHITE), 0, 0, true);
    });
    BindScrolling();
    BindMouse();
    // The settle timer fires once after the last slider move; see OnSlider.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnZoomSettled(); }, m_settleTimer.GetId());
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The final scroll positions go to the model with OK.
            m_model.OnOk(m_h, m_v);
            Finish(IDOK);
        },
        wxID_OK);
    // The ranges are set once the controls exist, so the bars match the initial zoom.
    UpdateScrollRanges();
    return true;
}

void CSelectEnvBackGroundImageDlg::BindScrolling() {
    // Both thumb tracking and thumb release map to Thumb and pass the event's position.
    const std::pair<wxEventTypeTag<wxScrollEvent>, ScrollAction> kBarActions[] = {
        {wxEVT_SCROLL_LINEUP, ScrollAction::LineUp},
        {wxEVT_SCROLL_LINEDOWN, ScrollAction::LineDown},
        {wxEVT_SCROLL_PAGEUP, ScrollAction::PageUp},
        {wxEVT_SCROLL_PAGEDOWN, ScrollAction::PageDown},
        {wxEVT_SCROLL_THUMBTRACK, ScrollAction::Thumb},
        {wxEVT_SCROLL_THUMBRELEASE, ScrollAction::Thumb},
    };
    for (const auto& [type, action] : kBarActions) {
        // Each action is bound on both bars, and the captured flag tells the handler which
        // direction it serves.
        for (const bool horizontal : {true, false}) {
            auto* bar =
                Control<wxScrollBar>(horizontal ? IDC_PREVIEW_HSCROLL : IDC_PREVIEW_VSCROLL);
            if (bar == nullptr) continue;
            bar->Bind(type, [this, horizontal, action = action](wxScrollEvent& event) {
                OnScroll(horizontal, action, event.GetPosition());
            });
        }
    }
    // Line, top and bottom moves on the slider all become Other; the model decides what each
    // action does.
    const std::pair<wxEventTypeTag<wxScrollEvent>, SliderAction> kSliderActions[] = {
        {wxEVT_SCROLL_PAGEUP, SliderAction::PageUp},
        {wxEVT_SCROLL_PAGEDOWN, SliderAction::PageDown},
        {wxEVT_SCROLL_THUMBTRACK, SliderAction::Thumb},
        {wxEVT_SCROLL_THUMBRELEASE, SliderAction::Thumb},
        {wxEVT_SCROLL_LINEUP, SliderAction::Other},
        {wxEVT_SCROLL_LINEDOWN, SliderAction::Other},
        {wxEVT_SCROLL_TOP, SliderAction::Other},
        {wxEVT_SCROLL_BOTTOM, SliderAction::Other},
    };
    auto* slider = Control<wxSlider>(IDC_ZOOM_SLIDER);
    if (slider == nullptr) return;
    for (const auto& [type, action] : kSliderActions) {
        slider->Bind(type, [this, action = action](wxScrollEvent& event) {
            OnSlider(action, event.GetPosition());
        });
    }
}

void CSelectEnvBackGroundImageDlg::BindMouse() {
    wxWindow* preview = FindWindow(langres::WindowId(IDC_PREVIEW));
    if (preview == nullptr) return;
    preview->Bind(wxEVT_LEFT_DOWN, [this, preview](wxMouseEvent& event) {
        const wxSize size = PreviewSize();
        // A press the model rejects neither captures the mouse nor repaints.
        if (!m_model.OnButtonDown({event.GetX(), event.GetY()}, m_h, m_v, {size.x, size.y})) {
            return;
        }
        // Capture keeps motion and release events coming while the pointer is outside the preview;
        // it is taken only on a visible window not already holding it.
        if (preview->IsShownOnScreen() && !preview->HasCapture()) preview->CaptureMouse();
        preview->Refresh(false);
    });
    preview->Bind(wxEVT_MOTION, [this, preview](wxMouseEvent& event) {
        m_model.OnMouseMove({event.GetX(), event.GetY()}, m_h, m_v);
        preview->SetCursor(CursorOf(m_model.Cursor()));
        // The cursor updates on every move; the pictures repaint only during a drag.
        if (m_model.IsDragging()) RefreshPictures();
    });
    // Shared by release and lost capture, so a drag ends on whichever comes first; a second call
    // finds no drag and returns.
    const auto buttonUp = [this, preview] {
        if (!m_model.IsDragging()) return;
        m_model.OnButtonUp(m_h, m_v);
        preview->SetCursor(CursorOf(m_model.Cursor()));
        RefreshPictures();
    };
    preview->Bind(wxEVT_LEFT_UP, [this, preview, buttonUp](wxMouseEvent& event) {
        if (preview->HasCapture()) preview->ReleaseMouse();
        // The toolkit may fold the last moves of a drag into the release
        // (a busy machine): the drag ends where the button was let go.
        if (m_model.IsDragging()) m_model.OnMouseMove({event.GetX(), event.GetY()}, m_h, m_v);
        buttonUp();
    });
    // Losing capture ends the drag where the last move left it.
    preview->Bind(wxEVT_MOUSE_CAPTURE_LOST, [buttonUp](wxMouseCaptureLostEvent&) { buttonUp(); });
}

wxSize CSelectEnvBackGroundImageDlg::PreviewSize() const {
    const wxWindow* preview = FindWindow(langres::WindowId(IDC_PREVIEW));
    return preview != nullptr ? preview->GetClientSize() : wxSize();
}

// Each bar spans the zoomed page; a page that fits has nothing to scroll.
void CSelectEnvBackGroundImageDlg::UpdateScrollRanges() {
    const wxSize client = PreviewSize();
    const double zoom = m_model.ZoomFactor();
    const auto update = [](wxScrollBar* bar, int& position, const ScrollRange& range) {
        // Clamped to 0..max+1-page: max 999 with page 300 allows 0 to 700, and when the page fits
        // the upper bound is 0.
        position = std::clamp(position, 0, std::max(0, range.max + 1 - range.page));
        // SetScrollbar takes max + 1 as the range and page as both the thumb size and the page
        // size.
        if (bar != nullptr) bar->SetScrollbar(position, range.page, range.max + 1, range.page);
    };
    update(Control<wxScrollBar>(IDC_PREVIEW_HSCROLL), m_h,
           PreviewScrollRange(m_model.m_pageSize.width, client.x, zoom));
    update(Control<wxScrollBar>(IDC_PREVIEW_VSCROLL), m_v,
           PreviewScrollRange(m_model.m_pageSize.height, client.y, zoom));
}

// The bars' own positions are the dialog's: the step is taken from where the
// dialog last put the bar.
void CSelectEnvBackGroundImageDlg::OnScroll(bool horizontal, ScrollAction action, int thumb) {
    const wxSize client = PreviewSize();
    const double zoom = m_model.ZoomFactor();
    const ScrollRange range = horizontal
                                  ? PreviewScrollRange(m_model.m_pageSize.width, client.x, zoom)
                                  : PreviewScrollRange(m_model.m_pageSize.height, client.y, zoom);
    int& position = horizontal ? m_h : m_v;
    position = ScrollPosition(position, action, thumb, range);
    // UpdateScrollRanges clamps the new position and moves the bar to it.
    UpdateScrollRanges();
    RefreshPictures();
}

void CSelectEnvBackGroundImageDlg::OnSlider(SliderAction action, int position) {
    // The model's answer is passed on to m_preview.OnZoomChanging.
    const bool movePictures = m_model.OnZoomSlider(action, position);
    ShowZoom();
    m_preview.OnZoomChanging(m_model.ZoomFactor(), movePictures);
    // StartOnce restarts a running timer, so OnZoomSettled runs only kZoomSettleMs after the last
    // move.
    m_settleTimer.StartOnce(kZoomSettleMs);
    UpdateScrollRanges();
    RefreshPictures();
}

void CSelectEnvBackGroundImageDlg::OnZoomSettled() {
    m_model.OnZoomSettled();
    m_preview.OnZoomSettled(m_model.ZoomFactor());
    RefreshPictures();
}

void CSelectEnvBackGroundImageDlg::ShowZoom() {
    if (auto* slider = Control<wxSlider>(IDC_ZOOM_SLIDER)) slider->SetValue(m_model.Zoom());
    if (auto* text = Control<wxStaticText>(IDC_ZOOM_TEXT)) {
        text->SetLabel(langres::ToWx(m_model.ZoomText()));
    }
}

void CSelectEnvBackGroundImageDlg::RefreshPictures() {
    for (UINT id : {IDC_PREVIEW, IDC_GUIDE}) {
        if (wxWindow* picture = FindWindow(langres::WindowId(id))) picture->Refresh(false);
    }
}

void CSelectEnvBackGroundImageDlg::PaintPreview(wxDC& dc) {
    // The ranges are redone on each paint, then the model prepares the selection for the current
    // scroll positions.
    UpdateScrollRanges();
    m_model.PrepareSelection(m_h, m_v);
    const wxSize client = PreviewSize();
    dc.SetClippingRegion(0, 0, client.x, client.y);
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    // The page is drawn shifted by the scroll positions: m_h of 50 puts the page's left edge at
    // -50.
    m_preview.DrawPage(dc, wxPoint(-m_h, -m_v), m_model.ZoomFactor(), m_model.m_nImageId,
                       m_model.m_pageSize);
    const CDrawObj& selection = m_model.Selection();
    const DBLRECT bound = selection.GetBoundRect();
    dc.SetPen(wxPen(wxColour(0, 65, 255), 1, wxPENSTYLE_SHORT_DASH));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(Round(bound.x), Round(bound.y), Round(bound.width), Round(bound.height));
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // Handles are numbered from 1, and each is a kHandleSide square centred on its position: with
    // side 7, a handle at (20, 30) covers 17..23 by 27..33.
    for (int handle = 1; handle <= selection.GetHandleCount(); ++handle) {
        const POINT_2D at = selection.GetHandlePos(handle, TRUE);
        dc.DrawRectangle(Round(at.x) - kHandleSide / 2, Round(at.y) - kHandleSide / 2, kHandleSide,
                         kHandleSide);
    }
}

// The guide's bitmap (blue left out) and the marker where the selection
// lands on the envelope.
void CSelectEnvBackGroundImageDlg::PaintGuide(wxDC& dc) {
    dc.DrawBitmap(WithTransparent(Bitmap(m_model.GuideBitmap()), wxColour(0, 0, 255)), 0, 0, true);
    const wxWindow* guide = FindWindow(langres::WindowId(IDC_GUIDE));
    if (guide == nullptr) return;
    const wxSize client = guide->GetClientSize();
    const RECT box{0, 0, client.x, client.y};
    const RECT marker = m_model.GuideMarker(box);
    const RECT sheet =
        GuideSheetRect(box, m_model.m_nEnvelopeOrientation, m_model.m_nEnvelopePaper);
    // The marker is clipped to the sheet inside the guide, so any part outside the sheet isn't
    // drawn.
    dc.SetClippingRegion(sheet.left, sheet.top, sheet.right - sheet.left, sheet.bottom - sheet.top);
    dc.SetPen(wxPen(wxColour(0, 65, 255), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(marker.left, marker.top, marker.right - marker.left,
                     marker.bottom - marker.top);
}

}  // namespace dialogs
