/*
 * Draws the navigation list as a vertically scrolled window and turns mouse input into calls on
 * the thumbnail commands and the NavigationList. It keeps the scroll offset (m_scrollY, in
 * pixels), the row count (m_rows) and the page cache. ApplyUpdate is how the owning view drives
 * cache rebuilds and repaints. The cache reports through m_cacheWindow, whose messages trigger a
 * synchronous repaint. A drag runs StartDrag, then DragTo on each motion and autoscroll timer
 * tick, then EndDrag on release or lost capture. While a drag runs, a wxGenericDragImage is drawn
 * on the screen and is hidden around every repaint.
 */
#include "views/navigationctrl.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>

#include <algorithm>
#include <utility>

#include "document/toolview.h"
#include "dragpicture.h"
#include "gdi/dc.h"
#include "langres/langres.h"
#include "navcell.h"
#include "views/pagecache.h"
#include "views/painttarget.h"

namespace views {

namespace {

// The number of pixels scrolled per wheel notch.
constexpr int kWheelStep = 50;
const wxPoint kDragHotSpot(50, 50);

UINT KeysOf(const wxMouseEvent& event) {
    // Packs the modifier keys into the flag set the list commands expect.
    return (event.ControlDown() ? kMouseControl : 0U) | (event.ShiftDown() ? kMouseShift : 0U);
}

}  // namespace

CNavigationCtrl::CNavigationCtrl(wxWindow* parent, ThumbnailCommands& commands)
    : wxWindow(parent, langres::WindowId(kNavigationCtrlId), wxDefaultPosition, wxDefaultSize,
               wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE),
      m_commands(commands),
      m_list(commands.List()),
      m_cacheWindow(*this, [this](UINT message, WPARAM, LPARAM) { OnCacheMessage(message); }),
      m_autoscrollTimer(this) {
    // wxBG_STYLE_PAINT skips background erasing; OnPaint paints every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CNavigationCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CNavigationCtrl::OnPress, this);
    Bind(wxEVT_MIDDLE_DOWN, &CNavigationCtrl::OnPress, this);
    Bind(wxEVT_LEFT_UP, &CNavigationCtrl::OnRelease, this);
    Bind(wxEVT_MIDDLE_UP, &CNavigationCtrl::OnRelease, this);
    Bind(wxEVT_RIGHT_DOWN, &CNavigationCtrl::OnRightPress, this);
    Bind(wxEVT_MOTION, &CNavigationCtrl::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &CNavigationCtrl::OnWheel, this);
    Bind(wxEVT_SIZE, &CNavigationCtrl::OnSize, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CNavigationCtrl::OnCaptureLost, this);
    Bind(wxEVT_TIMER, &CNavigationCtrl::OnAutoscroll, this);
    // All eight scroll event kinds go to one handler, which tells them apart by their type.
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(type, &CNavigationCtrl::OnScroll, this);
    }
}

CNavigationCtrl::~CNavigationCtrl() {
    // The timer and mouse capture are let go before the window is destroyed, so no timer tick or
    // capture outlives it.
    m_autoscrollTimer.Stop();
    if (HasCapture()) ReleaseMouse();
}

void CNavigationCtrl::ApplyUpdate(const NavUpdate& update, CFennocDoc* doc) {
    if (update.newCache && doc != nullptr) {
        // The old cache is destroyed before the new one is built, so two caches never exist at
        // once.
        m_cache.reset();
        m_cache = std::make_unique<CPageDrawingManager>(doc, 1.0);
        // The cache posts its ready, redraw and cleared messages to this hidden window, which
        // forwards them to OnCacheMessage.
        m_cache->m_pOwnerWnd = m_cacheWindow.GetHwnd();
    }
    if (m_cache == nullptr) return;
    // A clear is not started again while one is still running.
    if (update.resetCache && !m_cache->IsClearing()) {
        m_cache->DoCacheOperation(CACHEOPERATIONTYPE_CLEAR, true, PAGEBUFFERKIND_PAGES, 1.0);
    }
    if (update.zeroRows) SetPageCount(0);
    if (update.clearCaches) m_cache->ClearAllCaches(m_cacheWindow.GetHwnd());
    if (update.redrawRows) Refresh();
    if (update.repaint) {
        // The row count is re-read only once the document is set up; otherwise the old count
        // stays.
        if (m_list.IsDocumentSetUp()) SetPageCount(m_list.RowCount());
        RedrawRows();
    }
}

void CNavigationCtrl::SetPageCount(int rows) {
    if (rows == m_rows) return;
    m_rows = rows;
    // Re-clamps the scroll offset for the new row count. For example, with 8 rows of 150 pixels
    // and a page of 400, the offset is limited to 0 to 800.
    ScrollTo(m_scrollY);
    // ScrollTo only schedules a paint, so an emptied list is painted at once to clear the old
    // rows.
    if (rows == 0) RedrawRows();
}

int CNavigationCtrl::GetHeaderHeight() const {
    // A caption row exists only for duplex lists: the text height plus 8 pixels of padding.
    return m_list.IsDuplex() ? GetCharHeight() + 8 : 0;
}

int CNavigationCtrl::PageHeight() const {
    return std::max(GetClientSize().y - GetHeaderHeight(), 0);
}

void CNavigationCtrl::ScrollTo(int y) {
    // The largest offset that still fills the page. It is 0 when all rows fit, which pins the list
    // to the top.
    const int last = std::max(m_rows * m_list.RowHeight() - PageHeight(), 0);
    m_scrollY = std::clamp(y, 0, last);
    UpdateScrollbar();
    Refresh();
}

void CNavigationCtrl::UpdateScrollbar() {
    // The scrollbar works in pixels, so thumb positions from OnScroll are scroll offsets directly.
    SetScrollbar(wxVERTICAL, m_scrollY, PageHeight(), m_rows * m_list.RowHeight());
}

void CNavigationCtrl::RedrawRows() {
    Refresh();
    // Update paints now rather than on the next idle pass. Callers that hide the drag image need
    // this so the image is shown again over finished rows.
    Update();
}

void CNavigationCtrl::OnCacheMessage(UINT message) {
    if (message != WM_PAGEBUFFER_READY && message != WM_PAGEBUFFER_REDRAW &&
        message != WM_PAGEBUFFER_CLEARED) {
        return;
    }
    // The drag image is hidden while rows repaint and shown after, as wxGenericDragImage requires,
    // so the repaint and the image do not overwrite each other.
    if (m_dragImage != nullptr) m_dragImage->Hide();
    RedrawRows();
    if (m_dragImage != nullptr) m_dragImage->Show();
}

void CNavigationCtrl::PaintHeader(wxDC& dc) const {
    const int height = GetHeaderHeight();
    if (height == 0) return;
    const std::vector<NavColumn> columns = m_list.Columns();
    int left = 0;
    for (const NavColumn& column : columns) {
        const wxRect rect(left, 0, column.width, height);
        // The buttons are drawn disabled, so the captions are shown but do not look clickable.
        wxRendererNative::Get().DrawHeaderButton(const_cast<CNavigationCtrl*>(this), dc, rect,
                                                 wxCONTROL_DISABLED);
        if (column.titleId != 0) {
            dc.DrawLabel(langres::WxString(column.titleId), rect, wxALIGN_CENTER);
        }
        left += column.width;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // Fills the caption row to the right of the last column with white.
    dc.DrawRectangle(left, 0, GetClientSize().x - left, height);
}

void CNavigationCtrl::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int header = GetHeaderHeight();
    // The list's hit testing and drawing depend on the current caption height and scroll offset,
    // so these are pushed to it before painting.
    m_list.SetViewport(header, m_scrollY);
    const int rowHeight = m_list.RowHeight();
    const int width = m_list.ColumnLeft(static_cast<int>(m_list.Columns().size()));
    // first and end are the half-open range of rows that touch the page. For example, offset 230,
    // row height 100 and page 400 give first 2 and end min(m_rows, 7). With no cache, end equals
    // first and no rows are drawn.
    const int first = m_scrollY / rowHeight;
    const int end =
        m_cache != nullptr ? std::min(m_rows, (m_scrollY + PageHeight()) / rowHeight + 1) : first;
    // The y position just below the last painted row; the white fill below starts there.
    const int bottom = header + end * rowHeight - m_scrollY;
    // White outside the rows.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(width, header, size.x - width, size.y - header);
    dc.DrawRectangle(0, bottom, width, size.y - bottom);
    if (first < end) {
        // The rows are laid over the paint when the target goes, before
        // the caption row is drawn over them.
        const CPaintTarget target(dc);
        if (target) {
            // Clips to the column area below the caption row, so a partly scrolled-off top row
            // cannot draw into the caption.
            IntersectClipRect(target.GetHdc(), 0, header, width, size.y);
            PaintRows(target.GetHdc(), first, end);
        }
    }
    PaintHeader(dc);
}

void CNavigationCtrl::PaintRows(HDC target, int first, int end) {
    const int rowHeight = m_list.RowHeight();
    const int columns = static_cast<int>(m_list.Columns().size());
    for (int row = first; row < end; ++row) {
        // The row's top edge in client pixels. It is negative for a row partly scrolled above the
        // caption row.
        const int top = GetHeaderHeight() + row * rowHeight - m_scrollY;
        for (int c = 0; c < columns; ++c) {
            // Column c spans from its own left edge to the next column's left edge.
            const RECT rect{m_list.ColumnLeft(c), top, m_list.ColumnLeft(c + 1), top + rowHeight};
            DrawNavCell(*m_cache, target, rect, m_list.Cell(row, c));
        }
    }
}

POINT CNavigationCtrl::ClientPoint(const wxMouseEvent& event) {
    // Updates the viewport before the list maps the point, so hit tests match what is painted.
    // Event coordinates are already client coordinates and pass through unchanged.
    m_list.SetViewport(GetHeaderHeight(), m_scrollY);
    return POINT{event.GetX(), event.GetY()};
}

void CNavigationCtrl::OnPress(wxMouseEvent& event) {
    if (!m_list.IsDocumentSetUp()) return;
    // Takes focus so the Delete key, bound on this window by the view, reaches it.
    SetFocus();
    m_commands.OnListPress(ClientPoint(event), KeysOf(event));
    Refresh();
}

void CNavigationCtrl::OnRelease(wxMouseEvent& event) {
    // A release during a drag only drops. It is neither passed to the commands nor skipped.
    if (m_dragging) {
        EndDrag(true);
        return;
    }
    m_commands.OnListRelease(ClientPoint(event), KeysOf(event));
    Refresh();
    event.Skip();
}

void CNavigationCtrl::OnRightPress(wxMouseEvent& event) {
    if (!m_list.IsDocumentSetUp()) return;
    m_commands.OnListRightPress(ClientPoint(event));
    Refresh();
    event.Skip();
}

void CNavigationCtrl::OnMotion(wxMouseEvent& event) {
    if (!m_list.IsDocumentSetUp()) return;
    const POINT client = ClientPoint(event);
    if (m_dragging) {
        DragTo(client);
        return;
    }
    event.Skip();
    // The list decides whether the press and the motion since it amount to a drag start.
    if (m_list.BeginDrag(client, event.LeftIsDown())) StartDrag(client);
}

void CNavigationCtrl::OnWheel(wxMouseEvent& event) {
    // The max guards against a zero wheel delta. For example, rotation 120 with delta 120 is one
    // notch, which scrolls up 50 pixels; negative rotation scrolls down.
    const int notches = event.GetWheelRotation() / std::max(event.GetWheelDelta(), 1);
    ScrollTo(m_scrollY - notches * kWheelStep);
}

void CNavigationCtrl::OnScroll(wxScrollWinEvent& event) {
    if (FindFocus() != this) SetFocus();
    const wxEventType type = event.GetEventType();
    const int row = m_list.RowHeight();
    int y = m_scrollY;
    if (type == wxEVT_SCROLLWIN_TOP) y = 0;
    // Goes past the end on purpose; ScrollTo clamps the offset to the last full page.
    if (type == wxEVT_SCROLLWIN_BOTTOM) y = m_rows * row;
    // A line step is a third of a row.
    if (type == wxEVT_SCROLLWIN_LINEUP) y -= row / 3;
    if (type == wxEVT_SCROLLWIN_LINEDOWN) y += row / 3;
    if (type == wxEVT_SCROLLWIN_PAGEUP) y -= PageHeight();
    if (type == wxEVT_SCROLLWIN_PAGEDOWN) y += PageHeight();
    if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) {
        y = event.GetPosition();
    }
    ScrollTo(y);
}

void CNavigationCtrl::OnSize(wxSizeEvent& event) {
    ScrollTo(m_scrollY);
    event.Skip();
}

// Marks the drag as running before anything else. The drag continues without a picture when there
// is no page, no cache, no thumbnail, or BeginDrag fails.
void CNavigationCtrl::StartDrag(POINT client) {
    m_dragging = true;
    const UINT page = m_list.DragImagePageId();
    if (page != 0 && m_cache != nullptr) {
        const wxBitmap picture = ThumbnailBitmap(m_cache->CreateThumbnail(page));
        if (picture.IsOk()) {
            m_dragImage = std::make_unique<wxGenericDragImage>(picture);
            // The pointer sits 50, 50 pixels into the picture.
            if (m_dragImage->BeginDrag(kDragHotSpot, this)) {
                m_dragImage->Move(wxPoint(client.x, client.y));
                m_dragImage->Show();
            } else {
                m_dragImage.reset();
            }
        }
    }
    // Starts the timer only once, even if StartDrag is called again while it is running.
    if (!m_autoscrollTimer.IsRunning()) m_autoscrollTimer.Start(kNavAutoscrollPeriodMs);
    // The drag image holds the mouse itself.
    if (!HasCapture()) CaptureMouse();
    // Runs one hit test at once, so the cursor and drop target are set before the next motion.
    DragTo(client);
}

void CNavigationCtrl::DragTo(POINT client) {
    bool repaint = false;
    // DragOver reports the drop effect and sets repaint when the drop marker moved.
    const DragEffect effect = m_list.DragOver(client, true, repaint);
    if (repaint) {
        if (m_dragImage != nullptr) m_dragImage->Hide();
        RedrawRows();
        if (m_dragImage != nullptr) m_dragImage->Show();
    }
    // The autoscroll direction comes from the pointer's height relative to the caption and client
    // edges. Zero stops scrolling while the timer keeps running.
    m_autoscroll = m_list.AutoscrollAt(client.y, GetHeaderHeight(), GetClientSize().y);
    if (m_dragImage != nullptr) m_dragImage->Move(wxPoint(client.x, client.y));
    SetCursor(wxCursor(effect == DragEffect::Move ? wxCURSOR_ARROW : wxCURSOR_NO_ENTRY));
}

void CNavigationCtrl::OnAutoscroll(wxTimerEvent& /*event*/) {
    // Ticks do nothing outside a drag or while the pointer is away from the edges.
    if (!m_dragging || m_autoscroll == 0) return;
    if (m_dragImage != nullptr) m_dragImage->Hide();
    ScrollTo(m_scrollY + m_autoscroll * kNavAutoscrollStep);
    // Paints at once, so the drag image is shown again over the scrolled rows.
    Update();
    if (m_dragImage != nullptr) m_dragImage->Show();
}

void CNavigationCtrl::EndDrag(bool drop) {
    // Drag state is cleared and the timer stopped first, so a late tick or event sees no drag.
    m_dragging = false;
    m_autoscroll = 0;
    m_autoscrollTimer.Stop();
    if (m_dragImage != nullptr) {
        m_dragImage->Hide();
        // The image holds the mouse while it is dragged and lets it go at
        // its end; a capture already lost has nothing to let go.
        if (HasCapture()) m_dragImage->EndDrag();
        m_dragImage.reset();
    }
    // Releases any capture that the image's EndDrag did not release.
    if (HasCapture()) ReleaseMouse();
    SetCursor(wxNullCursor);
    // The drop goes to the commands before the list ends its drag, while the list still holds the
    // drag's hit.
    if (drop) m_commands.OnListDrop();
    m_list.EndDrag();
    RedrawRows();
}

void CNavigationCtrl::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
    // A lost capture cancels the drag without dropping.
    if (m_dragging) EndDrag(false);
}

}  // namespace views
