// The navigation list's window: the rows of page thumbnails of the current
// mail behind a tray column, with a caption row in duplex, drawn from a
// page-image cache of its own at the size of the cells. What the rows show,
// the selection and where a drop goes are the list's; this window scrolls,
// paints and passes the mouse to the list's owner, the thumbnail view's
// commands (the drag's moves to the list itself). A drag of enclosure
// pages stays inside the window: it holds the mouse from the start to the
// drop and shows the first page as the drag image.
#pragma once

#include <wx/dcmemory.h>
#include <wx/generic/dragimgg.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <memory>

#include "document/updatehint.h"
#include "views/navlist.h"
#include "views/thumbnail.h"
#include "views/viewmessagewindow.h"

class CFennocDoc;
class CPageDrawingManager;

namespace views {

class CNavigationCtrl final : public wxWindow {
public:
    CNavigationCtrl(wxWindow* parent, ThumbnailCommands& commands);
    ~CNavigationCtrl() override;
    CNavigationCtrl(const CNavigationCtrl&) = delete;
    CNavigationCtrl& operator=(const CNavigationCtrl&) = delete;

    // What the list's hint asks of the window: a new cache for the
    // document, the cache cleared or restarted, the rows counted again and
    // repainted. Without a cache only a new one is taken.
    void ApplyUpdate(const NavUpdate& update, CFennocDoc* doc);
    bool HasDrawingManager() const { return m_cache != nullptr; }
    CPageDrawingManager* GetDrawingManager() const { return m_cache.get(); }
    // The window the cache tells of drawn pages.
    HWND GetCacheWindow() const { return m_cacheWindow.GetHwnd(); }

    // The row count; the client area is scrolled back into the rows.
    void SetPageCount(int rows);
    int GetRowCount() const { return m_rows; }
    int GetScrollY() const { return m_scrollY; }
    void ScrollTo(int y);
    int GetHeaderHeight() const;
    // Every row painted again at once.
    void RedrawRows();
    bool IsDragging() const { return m_dragging; }
    bool HasDragImage() const { return m_dragImage != nullptr; }

private:
    void OnPaint(wxPaintEvent& event);
    void PaintHeader(wxDC& dc) const;
    void PaintRows(HDC target, int first, int end);
    void OnPress(wxMouseEvent& event);
    void OnRelease(wxMouseEvent& event);
    void OnRightPress(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnAutoscroll(wxTimerEvent& event);
    void OnCacheMessage(UINT message);

    POINT ClientPoint(const wxMouseEvent& event);
    void StartDrag(POINT client);
    void DragTo(POINT client);
    void EndDrag(bool drop);
    void UpdateScrollbar();
    int PageHeight() const;

    ThumbnailCommands& m_commands;
    NavigationList& m_list;
    // The cache goes before its window.
    CViewMessageWindow m_cacheWindow;
    std::unique_ptr<CPageDrawingManager> m_cache;
    int m_rows = 0;
    int m_scrollY = 0;
    bool m_dragging = false;
    int m_autoscroll = 0;  // 1 down, -1 up, 0 off
    std::unique_ptr<wxGenericDragImage> m_dragImage;
    wxTimer m_autoscrollTimer;
};

}  // namespace views
