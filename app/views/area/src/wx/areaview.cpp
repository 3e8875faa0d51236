// The view both area windows share: canvas, scrolling, zoom, the mouse's
// rectangle and the text read from it.
#include <wx/dcclient.h>

#include <cstdlib>
#include <memory>

#include "document/docservices.h"
#include "document/fennocdoc.h"
#include "piececore/units.h"
#include "views/areawindow.h"
#include "views/pagecache.h"
#include "views/painttarget.h"
#include "views/viewmessagewindow.h"

namespace views {

namespace {

constexpr int ERR_NO_AREA_TEXT = 1209;
// How long zoom steps must pause before the cache redraws at the new zoom.
constexpr int kZoomSettleMs = 500;
constexpr int kCloseDelayMs = 200;
constexpr int kScrollLine = 20;
const wxColour kBackground(221, 221, 221);
const wxColour kMarkColour(0, 65, 255);
constexpr int kMarkPenWidth = 3;

POINT ClientPoint(const wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    return {point.x, point.y};
}

}  // namespace

CSpecifyAreaView::CSpecifyAreaView(CSpecifyAreaFrame& frame, const AreaServices& services)
    : wxWindow(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_frame(frame),
      m_services(services),
      m_geometry(GetDisplayDpi()) {
    // The paint handler clears the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Cache notifications to this window arrive as messages and end in OnCacheMessage.
    m_messageWindow = std::make_unique<CViewMessageWindow>(
        *this,
        [this](UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) { OnCacheMessage(message); });
    Bind(wxEVT_PAINT, &CSpecifyAreaView::OnPaint, this);
    Bind(wxEVT_SIZE, &CSpecifyAreaView::OnSize, this);
    // Every scroll bar event goes to one handler that works out the new position.
    Bind(wxEVT_SCROLLWIN_TOP, &CSpecifyAreaView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &CSpecifyAreaView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CSpecifyAreaView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CSpecifyAreaView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CSpecifyAreaView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CSpecifyAreaView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CSpecifyAreaView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CSpecifyAreaView::OnScroll, this);
    Bind(wxEVT_LEFT_DOWN, &CSpecifyAreaView::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CSpecifyAreaView::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CSpecifyAreaView::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CSpecifyAreaView::OnCaptureLost, this);
    m_zoomTimer.Bind(wxEVT_TIMER, &CSpecifyAreaView::OnZoomSettled, this);
    m_closeTimer.Bind(wxEVT_TIMER, &CSpecifyAreaView::OnCloseTimer, this);
}

CSpecifyAreaView::~CSpecifyAreaView() {
    if (HasCapture()) ReleaseMouse();
    // The cache tells its window when it clears: the window goes after it.
    m_manager.reset();
}

void CSpecifyAreaView::MakeDrawingManager() {
    // Created once, on first need from OnInitialUpdate or OnPaint; its owner window is where the
    // cache posts its messages.
    if (!m_manager) {
        m_manager = std::make_unique<CPageDrawingManager>(m_services.document, 0.5);
        m_manager->m_pOwnerWnd = m_messageWindow->GetHwnd();
    }
    // Page sizes are refreshed on every call, also when the manager already existed.
    m_manager->RefreshPageSizes();
}

void CSpecifyAreaView::OnInitialUpdate() {
    // The frame is placed only on the first initial update.
    if (!m_bInitialised) m_frame.PositionWindow();
    MakeDrawingManager();
    m_bInitialised = true;
    UpdateScrollLayout(nullptr);
    Repaint();
}

void CSpecifyAreaView::UpdateScrollLayout(const POINT_2D* anchor) {
    Refresh(false);
    const wxSize client = GetClientSize();
    m_geometry.SetClientSize({client.x, client.y});
    m_geometry.SetDocumentSetUp(Document().State().m_bSetUp != FALSE);
    // Until the manager exists, the geometry keeps its previous page size.
    if (m_manager) m_geometry.SetPageSize(m_manager->m_enclosureSize);
    m_geometry.UpdateScrollLayout(anchor);
    const AreaScrollBar horizontal = m_geometry.Horizontal();
    const AreaScrollBar vertical = m_geometry.Vertical();
    // wx takes position, thumb size and range, which are the bar's position, page and rangeMax.
    SetScrollbar(wxHORIZONTAL, horizontal.position, horizontal.page, horizontal.rangeMax);
    SetScrollbar(wxVERTICAL, vertical.position, vertical.page, vertical.rangeMax);
}

void CSpecifyAreaView::Repaint() {
    Refresh(false);
    Update();
}

void CSpecifyAreaView::SetZoom(int percent) {
    // Must run before SetZoom, while GetZoom still returns the old percent that Rezoom divides by.
    m_marking.Rezoom(m_geometry.GetZoom(), percent);
    m_geometry.SetZoom(percent);
    // The client's centre stays where it is on the canvas.
    const POINT_2D anchor = m_geometry.ClientCentreInCanvas();
    if (m_manager) {
        // A MOVE operation is passed only when the previous zoom has settled; steps in quick
        // succession pass 0.
        m_manager->DoCacheOperation(
            m_bFresh ? CACHEOPERATIONTYPE_MOVE : static_cast<CACHEOPERATIONTYPE>(0), false,
            PAGEBUFFERKIND_PAGES, m_geometry.Zoom());
    }
    // Each step restarts the timer, so the settled redraw follows only the last step of a quick
    // series.
    m_zoomTimer.StartOnce(kZoomSettleMs);
    m_bFresh = false;
    UpdateScrollLayout(&anchor);
    Repaint();
}

void CSpecifyAreaView::OnZoomSettled(wxTimerEvent& /*event*/) {
    if (m_manager) {
        // The manager gets the zoom and a redraw request only now, kZoomSettleMs after the last
        // step.
        m_manager->m_dZoom = m_geometry.Zoom();
        m_manager->m_bRequestDraw = true;
        m_manager->RefreshPageSizes();
    }
    m_bFresh = true;
    Repaint();
}

void CSpecifyAreaView::OnSize(wxSizeEvent& event) {
    // Skipped so default size handling still runs; layout waits until the manager exists.
    event.Skip();
    if (m_manager) UpdateScrollLayout(nullptr);
}

void CSpecifyAreaView::OnScroll(wxScrollWinEvent& event) {
    const bool horizontal = event.GetOrientation() == wxHORIZONTAL;
    const AreaScrollBar bar = horizontal ? m_geometry.Horizontal() : m_geometry.Vertical();
    int position = bar.position;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_TOP) {
        position = 0;
    } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
        // ScrollTo clamps this to rangeMax minus page.
        position = bar.rangeMax;
    } else if (type == wxEVT_SCROLLWIN_LINEUP) {
        position -= kScrollLine;
    } else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
        position += kScrollLine;
    } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
        position -= bar.page;
    } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
        position += bar.page;
    } else {
        // Thumb tracking and release carry their own position.
        position = event.GetPosition();
    }
    m_geometry.ScrollTo(horizontal, position);
    const AreaScrollBar moved = horizontal ? m_geometry.Horizontal() : m_geometry.Vertical();
    SetScrollPos(horizontal ? wxHORIZONTAL : wxVERTICAL, moved.position);
    // Refresh without Update, so repeated scroll events can merge into one paint.
    Refresh(false);
}

void CSpecifyAreaView::OnLeftDown(wxMouseEvent& event) {
    SetCursor(wxCursor(wxCURSOR_CROSS));
    // Capture keeps motion and release events coming when the mouse leaves the window.
    if (!HasCapture()) CaptureMouse();
    m_marking.Press(m_geometry, ClientPoint(event));
    // Lets the keyword view clear its keyword before the new drag.
    OnPress();
    // The press leaves the rectangle undrawn, so this paint removes the previous one.
    Repaint();
}

void CSpecifyAreaView::OnMotion(wxMouseEvent& event) {
    if (m_marking.Drag(m_geometry, ClientPoint(event))) Repaint();
}

void CSpecifyAreaView::OnLeftUp(wxMouseEvent& event) {
    // A release after a capture loss has already ended the drag is ignored.
    if (!m_marking.IsDragging()) return;
    if (HasCapture()) ReleaseMouse();
    const bool finished = m_marking.Release(m_geometry, ClientPoint(event));
    // The dragged page points are passed on even when the release finished nothing.
    Document().SetSpecifyArea(m_marking.DraggedArea());
    if (finished) Repaint();
}

void CSpecifyAreaView::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
    // The drag ends where the mouse was last seen.
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    // Release does nothing here if no drag is running.
    m_marking.Release(m_geometry, {point.x, point.y});
    Document().SetSpecifyArea(m_marking.DraggedArea());
    Repaint();
}

void CSpecifyAreaView::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(kBackground));
    dc.Clear();
    // A paint that comes before OnInitialUpdate creates the manager and places the frame itself.
    if (!m_manager) {
        MakeDrawingManager();
        m_frame.PositionWindow();
    }
    {
        // The block ends the target before the rectangle is drawn on dc.
        const CPaintTarget target(dc);
        if (target) DrawPage(target.GetHdc(), target.GetClientRect(), m_geometry.PageOrigin());
    }
    if (m_marking.IsDrawn()) DrawMarkRect(dc);
    // The text is read and confirmed once the paint has ended.
    if (m_marking.IsFinished() && ReadsText()) CallAfter(&CSpecifyAreaView::ReadMarkedText);
    AfterPaint();
}

void CSpecifyAreaView::DrawMarkRect(wxDC& dc) const {
    const RECT visible = m_geometry.VisibleCanvas();
    const MarkRect& rect = m_marking.Rect();
    // Canvas points become client points by subtracting the visible canvas's top-left corner.
    const wxPoint first(static_cast<int>(rect.left) - visible.left,
                        static_cast<int>(rect.top) - visible.top);
    const wxPoint second(static_cast<int>(rect.right) - visible.left,
                         static_cast<int>(rect.bottom) - visible.top);
    dc.SetPen(wxPen(kMarkColour, kMarkPenWidth));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(first, second));
}

void CSpecifyAreaView::ReadMarkedText() {
    if (!ReadsText() || !m_marking.TakeFinished()) return;
    const RECT area = m_marking.MarkedArea(m_geometry);
    WCHAR* text = nullptr;
    const long result = ReadAreaText(area, &text);
    // The text buffer is freed with std::free on every path, including the error path.
    const std::unique_ptr<WCHAR, decltype(&std::free)> owned(text, &std::free);
    // A negative result or no text shows the no-text error, and the rectangle stays taken, so it
    // is not read again.
    if (result < 0 || text == nullptr) {
        Messages().Over(this).ShowErrorMessage(0, ERR_NO_AREA_TEXT);
        return;
    }
    TakeText(text, area);
}

void CSpecifyAreaView::CloseSoon() {
    // Closing waits kCloseDelayMs on a timer rather than happening inside the caller.
    m_closeTimer.StartOnce(kCloseDelayMs);
}

void CSpecifyAreaView::OnCloseTimer(wxTimerEvent& /*event*/) {
    // Ends the modal loop when run through RunModal; otherwise closes the frame.
    if (m_frame.IsModal()) {
        m_frame.EndModal(wxID_OK);
    } else {
        m_frame.Close();
    }
}

void CSpecifyAreaView::OnCacheMessage(UINT message) {
    if (message == WM_PAGEBUFFER_READY || message == WM_PAGEBUFFER_REDRAW ||
        message == WM_PAGEBUFFER_CLEARED) {
        Repaint();
    }
}

}  // namespace views
