// The navigation list: the pages of the current mail as a column of
// thumbnail rows (in duplex a front and a back side per row) behind a tray
// column, the user's multi-selection of them, and where a drag of enclosure
// pages drops them. The list keeps no page data: every page is read from the
// document's page lists for the current mail. It calls nobody: its owner
// (the thumbnail view's commands) passes it the mouse and the document's
// hints and acts on what it answers; its window paints what Cell says.
#pragma once

#include <optional>
#include <vector>

#include "document/pagesequence.h"
#include "document/updatehint.h"
#include "win32/base.h"

class CFennocDoc;

// Geometry of the list in 96-DPI pixels.
constexpr int kNavTrayColumnWidth = 40;
constexpr int kNavPageColumnWidth = 105;
constexpr int kNavRowHeight = 150;
// Drag autoscroll: the edge band, the step and the timer's period.
constexpr int kNavAutoscrollBand = 20;
constexpr int kNavAutoscrollStep = 210;
constexpr UINT kNavAutoscrollTimer = 100;
constexpr UINT kNavAutoscrollPeriodMs = 300;
constexpr UINT kNavigationCtrlId = 59650;

struct NavColumn {
    int width;
    UINT titleId;  // 0: untitled
};

// Where a drop puts the pages relative to the page under the pointer.
enum NAVDROPPOSITION : int {
    NAVDROP_NONE = 0,
    NAVDROP_BEFORE_SIDE = 1,  // two pages a row
    NAVDROP_BEFORE_PAGE = 2,  // one page a row
    NAVDROP_AFTER_SIDE = 3,
    NAVDROP_AFTER_PAGE = 4,
};

// The page under a point.
struct PAGEHITINFO {
    int index = -1;  // displayed position from 0; -1 no page
    int row = 0;
    UINT pageId = 0;
    PAGEINFO info{};
    BYTE selected = 0;
    int dropPosition = NAVDROP_NONE;
};
bool operator==(const PAGEHITINFO& a, const PAGEHITINFO& b);

// The anchor and the selection; each entry's head holds its displayed
// position. Kept in ascending order of position.
struct NAVSELINFO {
    int anchorId = -1;
    int anchorIndex = -1;
    std::vector<SELPAGEINFO> selection;
};

// The pages dropped go before the target page (-1: at the end).
struct NAVDROPINFO {
    int targetId = -1;
    std::vector<SELPAGEINFO> pages;
};

// What a cell shows.
enum class NavCellKind { White, Tray, Empty, Blank, Enclosure, Envelope, Nothing };
struct NavCell {
    NavCellKind kind = NavCellKind::White;
    int tray = 0;         // Tray: the icon
    bool marker = false;  // Tray: the page of the head or tail part
    bool selected = false;
    UINT pageId = 0;
    int index = 0;  // displayed position from 0
    int dropPosition = NAVDROP_NONE;
    int mail = 0;
};

// What the window does with its page-image cache after a document hint,
// beyond what the list did itself.
struct NavUpdate {
    bool newCache = false;     // a new cache for the document, zoom 1.0
    bool resetCache = false;   // unless clearing: zoom 1.0, request on, page sizes, clear
    bool clearCaches = false;  // clear every cache
    bool redrawRows = false;   // redraw every row
    bool zeroRows = false;     // the row count 0 first
    bool repaint = false;      // when set up the row count of RowCount; invalidate, update
};

enum class DragEffect { None, Move };

class NavigationList {
public:
    explicit NavigationList(int dpi = 96);

    // The document whose pages the list shows (null: none yet).
    void SetDocument(CFennocDoc* doc) {
        m_doc = doc;
        m_lastEnclosure.reset();
    }
    CFennocDoc* GetDocument() const { return m_doc; }
    bool IsDocumentSetUp() const;

    // Layout. The window tells the list its header's height and how far it
    // is scrolled before hit-testing and before painting; the list then
    // reads the mails' page counts afresh for the cells it is asked for.
    void SetViewport(int headerHeight, int scrollY);
    bool IsDuplex() const { return m_bDuplex; }
    std::vector<NavColumn> Columns() const;
    int RowHeight() const;
    int ColumnLeft(int column) const;
    int RowCount() const;
    // The current mail group and its displayed page count.
    int MailGroup() const;
    int PageCount() const;
    // The duplex flag from the document's page lists.
    void ResetList();

    NavUpdate OnDocumentUpdate(UPDATEHINT hint);

    PAGEHITINFO HitTestPage(POINT client) const;
    NavCell Cell(int row, int column) const;

    // Selection. SelectAt: true when a page was hit and the selection set
    // again (it may stay as it was).
    bool SelectAt(POINT client, bool right, UINT keys);
    void SelectPageNumber(int number, bool envelopePage);
    void SelectAll();
    void ClearSelection();
    // TRUE when every selected entry is a blank back side (or none is).
    BOOL IsSelectionEmpty() const;
    // The entry of that page in the selection, or -1.
    int FindSelected(UINT pageId, bool blank) const;
    const NAVSELINFO& Selection() const { return m_sel; }
    const NAVDROPINFO& Dropped() const { return m_drop; }

    // Mouse: left or middle press and release, right press; true when they
    // set the selection as SelectAt does.
    bool OnPress(POINT client, UINT keys);
    bool OnRelease(POINT client, UINT keys);
    bool OnRightPress(POINT client);

    // Drag and drop inside the list. BeginDrag: whether a move from the
    // press point starts a drag of the selection; the page its image shows
    // (0: none).
    bool BeginDrag(POINT client, bool leftHeld);
    UINT DragImagePageId() const;
    void EndDrag();
    // A drag over the point; repaint when the page or drop place changed.
    DragEffect DragOver(POINT client, bool fromList, bool& repaint);
    // Autoscroll near the client's top or bottom edge; 0 off, 1 down, -1 up.
    int AutoscrollAt(int y, int clientTop, int clientBottom) const;
    // The drop: the dropped pages and their target in Dropped; false when
    // the data did not come from the list or nothing can be dropped there.
    bool Drop(bool fromList);
    const PAGEHITINFO& DragHit() const { return m_hit; }

private:
    int CellIndex(int row, int column) const;
    int DropPositionIn(const SELPAGEINFO& page, int column, const RECT& cell, POINT p) const;
    bool IsLastBlankSide(const PAGEHITINFO& hit) const;
    bool FirstSelectedBlocksCtrl() const;
    void ToggleSelected(const SELPAGEINFO& entry, const PAGEHITINFO& hit);
    void SelectRange(int hitIndex);
    int DropTarget() const;
    NavCell TrayCell(int n) const;
    // The trays of the rows' first enclosure pages read into the document,
    // as the mails or trays change: a paint then does not wait for the
    // platform while it draws a page.
    void ReadTrays() const;
    int LastEnclosurePage() const;
    int Scale(int pixels96) const { return pixels96 * m_dpi / 96; }

    CFennocDoc* m_doc = nullptr;
    int m_dpi;
    int m_headerHeight = 0;
    int m_scrollY = 0;
    bool m_bDuplex = true;
    bool m_bDragArmed = false;
    bool m_bSelectedOnPress = false;
    POINT m_press{};
    // LastEnclosurePage, read once for the cells of one paint; none until
    // a cell asks after the viewport, the duplex flag or the document changed.
    mutable std::optional<int> m_lastEnclosure;
    PAGEHITINFO m_hit;
    PAGEHITINFO m_previousHit;
    NAVSELINFO m_sel;
    NAVDROPINFO m_drop;
};

// The input tray of displayed page n when it is an enclosure page: the
// package's tray of that page, the document's default enclosure tray where
// none is set (0 for a default below 0), 4 for any value above 3.
int EnclosurePageTray(const CFennocDoc& doc, int n);
