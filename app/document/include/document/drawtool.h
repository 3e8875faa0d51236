// The mouse tools of the editing view. The select tool selects marks and
// region frames of the envelope area being edited and moves or resizes them;
// the rectangle tool places an address block at the click and sizes it while
// the button is held. Both work only while the frame edits an envelope area
// (edit mode 2, 3 or 4). The view hands its left-button and mouse-move
// messages to the current tool of its CDrawTools.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "document/drawobj.h"
#include "document/toolview.h"

// Which tool receives the view's mouse input.
constexpr int kSelectToolId = 0;
constexpr int kRectToolId = 1;

// Select modes of a drag.
constexpr int kSelectNone = 0;
constexpr int kSelectMove = 2;
constexpr int kSelectResize = 3;

// The cursor a mouse move chose; empty: the view shows its own. The cross
// is the rectangle tool's.
struct ToolCursor {
    std::optional<StandardCursor> standard;
    bool cross = false;
};

// What the tools share with each other and with the view.
struct DrawToolState {
    int currentTool = kSelectToolId;
    // 1 to 8, 0 for the body, -1 for none.
    int dragHandle = -1;
    // The last mouse point, page coordinates.
    POINT lastPoint{};
    ToolCursor cursor;
};

class CDrawTool {
public:
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;
    virtual ~CDrawTool() = default;

    virtual void OnLButtonDblClk(IToolView& view, UINT flags, POINT point) = 0;
    virtual void OnLButtonDown(IToolView& view, UINT flags, POINT point) = 0;
    virtual void OnLButtonUp(IToolView& view, UINT flags, POINT point) = 0;
    // Returns the cursor it chose, which the view shows.
    virtual ToolCursor OnMouseMove(IToolView& view, UINT flags, POINT point) = 0;

    // Makes the select tool the current tool.
    void ResetCurrentTool() noexcept { m_shared.currentTool = kSelectToolId; }
    // The tool's rectangle, client coordinates.
    void GetRect(RECT* rect) const;
    void SetDownPoint(POINT point) noexcept { m_downPoint = point; }
    int GetSelectMode() const noexcept { return m_nSelectMode; }

protected:
    explicit CDrawTool(DrawToolState& shared) : m_shared(shared) {}

    DrawToolState& Shared() noexcept { return m_shared; }
    const DrawToolState& Shared() const noexcept { return m_shared; }
    // Down, last and shared last points at a page point; the client points
    // and the empty rectangle at the point as received.
    void StartDrag(POINT page, POINT client);

    // Page coordinates.
    POINT m_downPoint{};
    POINT m_lastPoint{};
    // Client coordinates, as received.
    POINT m_clientDownPoint{};
    POINT m_clientPoint{};
    RECT m_rect{};
    int m_nSelectMode = kSelectNone;

private:
    DrawToolState& m_shared;
};

class CSelectTool : public CDrawTool {
public:
    explicit CSelectTool(DrawToolState& shared) : CDrawTool(shared) {}

    void OnLButtonDblClk(IToolView& view, UINT flags, POINT point) override;
    void OnLButtonDown(IToolView& view, UINT flags, POINT point) override;
    void OnLButtonUp(IToolView& view, UINT flags, POINT point) override;
    ToolCursor OnMouseMove(IToolView& view, UINT flags, POINT point) override;

    // The rectangle tool hands a newly placed mark over to be sized by a
    // handle from a page point.
    void BeginResize(CDrawObj* mark, int handle, POINT_2D start, POINT page);
    void SetSelectMode(int mode) noexcept { m_nSelectMode = mode; }

private:
    struct Click {
        POINT_2D point;
        bool inMarks = true;
        CDrawObj* under = nullptr;
        bool underIsMark = false;
    };
    void AnalyseClick(IToolView& view, UINT flags, POINT_2D point);
    void FindDraggedHandle(IToolView& view, Click& click);
    // Sets the select mode and dragged handle from the first object of the
    // edited region in the selection that the point hits.
    bool HitSelection(const IToolView& view, const std::vector<CDrawObj*>& selection,
                      POINT_2D point);
    void SelectUnderClick(IToolView& view, UINT flags, const Click& click);
    void ClearPendingDeselect(IToolView& view);
    void DragSelection(IToolView& view, POINT page);
    void MoveObject(IToolView& view, CDrawObj& object, bool mark, POINT step) const;
    void ResizeObject(IToolView& view, CDrawObj& object, bool mark, POINT total) const;
    void DropSelection(IToolView& view);
    ToolCursor HoverCursor(IToolView& view, POINT page);

    BOOL m_bPendingDeselect = FALSE;
    // The start position of the dragged handle of each selected object.
    std::map<const CDrawObj*, POINT_2D> m_handleStarts;
};

// Places an address block for the current address column, at most one per
// column and region. On a panel the block is selected and sized by its
// bottom-right handle while the button is held; a click without a drag
// leaves it at its default size. On the whole sheet it is stored in the
// panel under the click, in that panel's coordinates (the package keeps no
// marks of the whole sheet), and not sized; outside the panels, and in the
// other edit modes, nothing is placed.
class CRectTool : public CDrawTool {
public:
    CRectTool(DrawToolState& shared, CSelectTool& select) : CDrawTool(shared), m_select(select) {}

    void OnLButtonDblClk(IToolView& view, UINT flags, POINT point) override;
    void OnLButtonDown(IToolView& view, UINT flags, POINT point) override;
    void OnLButtonUp(IToolView& view, UINT flags, POINT point) override;
    ToolCursor OnMouseMove(IToolView& view, UINT flags, POINT point) override;

private:
    // Places an address block at a page point; the placed mark when the
    // view edits it further, else null.
    CDrawObj* PlaceAddressMark(IToolView& view, POINT page);
    void PlaceAndResize(IToolView& view, POINT point, bool capture);

    CSelectTool& m_select;
    // A block placed by the last button-down is being sized.
    bool m_bSizing = false;
};

// The two tools and the state they share; the application keeps one for the
// process, each test its own.
class CDrawTools {
public:
    CDrawTools() = default;
    CDrawTools(const CDrawTools&) = delete;
    CDrawTools& operator=(const CDrawTools&) = delete;

    DrawToolState& State() noexcept { return m_state; }
    CSelectTool& SelectTool() noexcept { return m_select; }
    CRectTool& RectTool() noexcept { return m_rect; }
    // The tool the current-tool selector names; null for any other value.
    CDrawTool* Current() noexcept;

private:
    DrawToolState m_state;
    CSelectTool m_select{m_state};
    CRectTool m_rect{m_state, m_select};
};
