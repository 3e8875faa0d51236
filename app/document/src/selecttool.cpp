/*
 * Runs the select tool. A button-down first looks for a handle of the current selection, then for
 * a mark and then for a region frame under the point, and decides between moving, resizing or only
 * selecting. During a drag, a move shifts every active object by the step since the last point,
 * while a resize puts each object's handle at its recorded start plus the total offset since the
 * button-down. The button-up brings objects back against their page and tells the document.
 * Handle, last point and cursor live in the state shared by the drawing tools; handle starts last
 * from the button-down, or from BeginResize, until the button-up.
 */
#include <algorithm>

#include "document/drawtool.h"
#include "document/geometry.h"
#include "piececore/units.h"
#include "toolsupport.h"

using drawtool::Contains;
using drawtool::CurrentRegion;
using drawtool::HitTestDrawObjects;
using drawtool::RegionPage;
using drawtool::ToPoint2D;

namespace {

// The mark selection when it is not empty, else the region selection.
struct ActiveSelection {
    std::vector<CDrawObj*> objects;
    // True when the objects are marks rather than region frames.
    bool marks = false;
};
ActiveSelection GetActiveSelection(const IToolView& view) {
    std::vector<CDrawObj*> marks = view.GetMarkSelection();
    if (!marks.empty()) return {std::move(marks), true};
    return {view.GetRegionSelection(), false};
}

bool IsHandle(int hit) {
    // Handles are numbered 1 to kHandleCount; other hit values give no handle cursor.
    return hit >= 1 && hit <= kHandleCount;
}

// A resize target kept so that the dragged edge stays at least 1 mm of the
// display, scaled once more by the display's resolution, from the opposite
// edge, in the mark's own frame: the box is never turned inside out.
POINT_2D KeepMinimumSize(const CDrawObj& mark, int handle, POINT_2D target) {
    double matrix[6];
    mark.GetMatrix(matrix);
    POINT_2D local = target;
    // A matrix with no inverse leaves the target unclamped.
    if (!InverseTransformPoint(matrix, local)) return target;
    const double least = MMTOPIXEL96(1.0, true) * GetDisplayDpi() / 96.0;
    const DBLRECT r = mark.GetBoundRect();
    // Handles 1, 7 and 8 move the left edge, 3 to 5 the right, 1 to 3 the top and 5 to 7 the
    // bottom. With x 0, width 100 and a 4-unit minimum, a left handle stops at x 96.
    if (handle == 1 || handle == 7 || handle == 8)
        local.x = std::min(local.x, r.x + r.width - least);
    if (handle >= 3 && handle <= 5) local.x = std::max(local.x, r.x + least);
    if (handle >= 1 && handle <= 3) local.y = std::min(local.y, r.y + r.height - least);
    if (handle >= 5 && handle <= 7) local.y = std::max(local.y, r.y + least);
    return TransformPoint(matrix, local);
}

POINT_2D KeepPointInPage(const DBLRECT& page, POINT_2D point) {
    return {std::clamp(point.x, page.x, page.x + page.width),
            std::clamp(point.y, page.y, page.y + page.height)};
}

// The right and bottom edges not beyond the page, then x and y not below 0.
DBLRECT KeepRectInsidePage(const DBLRECT& page, DBLRECT rect) {
    // Example with a page from x 0, width 500, and a rect 100 wide: x 450 becomes 400 and x -20
    // becomes 0. A rect wider than the page sits at the page's left edge.
    rect.x = std::max(page.x, std::min(rect.x, page.x + page.width - rect.width));
    rect.y = std::max(page.y, std::min(rect.y, page.y + page.height - rect.height));
    return rect;
}

}  // namespace

void CSelectTool::OnLButtonDblClk(IToolView& view, UINT /*flags*/, POINT point) {
    view.ClientToPage(point);
}

void CSelectTool::OnLButtonDown(IToolView& view, UINT flags, POINT point) {
    const POINT page = view.ClientToPage(point);
    m_handleStarts.clear();
    // Without a current region the click does nothing and the mouse is not captured.
    if (CurrentRegion(view.GetToolDocument()) == 0) return;
    m_nSelectMode = kSelectNone;
    AnalyseClick(view, flags, ToPoint2D(page));
    if (m_nSelectMode == kSelectNone) {
        // A click on nothing clears the selection at the first move or at the button-up, unless
        // Shift or Control is held, so a drag over empty space clears it too.
        m_bPendingDeselect = (flags & (kMouseShift | kMouseControl)) == 0 ? TRUE : FALSE;
    }
    view.SetCapture();
    StartDrag(page, point);
}

void CSelectTool::AnalyseClick(IToolView& view, UINT flags, POINT_2D point) {
    Click click{point};
    FindDraggedHandle(view, click);
    IToolDocument& document = view.GetToolDocument();
    const int region = CurrentRegion(document);
    // Marks are tested before region frames, so a mark lying over a frame wins; a frame hit sets
    // inMarks to false.
    click.under = HitTestDrawObjects(view, point, document.GetMarks(), region);
    click.underIsMark = click.under != nullptr;
    if (click.under == nullptr) {
        click.under = HitTestDrawObjects(view, point, document.GetRegionObjects(), region);
        if (click.under != nullptr) click.inMarks = false;
    }
    if (m_nSelectMode != kSelectResize) {
        SelectUnderClick(view, flags, click);
        return;
    }
    // Every selected object of the click's kind is resized by the same handle.
    std::vector<CDrawObj*> selection =
        click.inMarks ? view.GetMarkSelection() : view.GetRegionSelection();
    // With nothing selected of the click's kind, the other kind's selection is resized instead.
    if (selection.empty()) {
        selection = click.inMarks ? view.GetRegionSelection() : view.GetMarkSelection();
    }
    for (const CDrawObj* object : selection) {
        // Each object's handle start is kept so that ResizeObject can add the drag's total offset
        // to it.
        m_handleStarts[object] = object->GetHandlePos(Shared().dragHandle, click.inMarks);
    }
}

void CSelectTool::FindDraggedHandle(IToolView& view, Click& click) {
    // The click is on the region frames' side only when no selected mark but
    // a selected frame is hit.
    if (HitSelection(view, view.GetMarkSelection(), click.point)) return;
    // A hit on a selected mark returns early and leaves inMarks as it was.
    click.inMarks = !HitSelection(view, view.GetRegionSelection(), click.point);
}

bool CSelectTool::HitSelection(const IToolView& view, const std::vector<CDrawObj*>& selection,
                               POINT_2D point) {
    const int region = CurrentRegion(view.GetToolDocument());
    for (const CDrawObj* object : selection) {
        // Only objects of the current region are tested. The first hit sets the mode and the
        // shared handle: the body means a move, any other part a resize.
        if (object->GetRegion() != region) continue;
        const int hit = object->HitTestInView(point, view, TRUE);
        if (hit < 0) continue;
        m_nSelectMode = hit == kBodyHandle ? kSelectMove : kSelectResize;
        Shared().dragHandle = hit;
        return true;
    }
    return false;
}

void CSelectTool::SelectUnderClick(IToolView& view, UINT flags, const Click& click) {
    CDrawObj* const object = click.under;
    if (object == nullptr) return;
    m_nSelectMode = kSelectMove;
    if (!click.underIsMark) {
        if (!Contains(view.GetRegionSelection(), object)) view.SelectObject(object);
        return;
    }
    const std::vector<CDrawObj*> marks = view.GetMarkSelection();
    // Control passes TRUE to SelectMark, and Shift with marks already selected clears the
    // selection. A plain click selects an unselected mark and leaves a selected one, so a multiple
    // selection can be dragged together.
    if ((flags & kMouseControl) != 0) {
        view.SelectMark(object, TRUE);
    } else if ((flags & kMouseShift) != 0 && !marks.empty()) {
        view.ClearSelection();
    } else if (!Contains(marks, object)) {
        view.SelectMark(object, FALSE);
    }
}

void CSelectTool::ClearPendingDeselect(IToolView& view) {
    if (!m_bPendingDeselect) return;
    view.ClearSelection();
    m_bPendingDeselect = FALSE;
}

ToolCursor CSelectTool::OnMouseMove(IToolView& view, UINT /*flags*/, POINT point) {
    const POINT page = view.ClientToPage(point);
    ClearPendingDeselect(view);
    m_clientPoint = point;
    if (view.HasCapture()) {
        DragSelection(view, page);
    } else {
        Shared().cursor = HoverCursor(view, page);
    }
    return Shared().cursor;
}

void CSelectTool::DragSelection(IToolView& view, POINT page) {
    DrawToolState& shared = Shared();
    // The step since the last point moves objects; the total since the button-down resizes them
    // from their handle starts. A button-down at (100,100), a current point of (130,90) and a
    // start of (200,50) give a target of (230,40).
    const POINT step{page.x - shared.lastPoint.x, page.y - shared.lastPoint.y};
    const POINT total{page.x - m_downPoint.x, page.y - m_downPoint.y};
    const bool moved = page.x != shared.lastPoint.x || page.y != shared.lastPoint.y;
    const ActiveSelection active = GetActiveSelection(view);
    const bool move = m_nSelectMode == kSelectMove;
    // Resizing waits for real movement and never runs for a body hit.
    const bool resize = m_nSelectMode == kSelectResize && shared.dragHandle != kBodyHandle && moved;
    for (CDrawObj* object : active.objects) {
        if (move) MoveObject(view, *object, active.marks, step);
        if (resize) ResizeObject(view, *object, active.marks, total);
        // Each region frame that is moved or resized is reported at once; marks are reported at
        // the button-up.
        if ((move || resize) && !active.marks) view.GetToolDocument().OnRegionObjectMoved(object);
    }
    view.UpdateGeometryEdits();
    shared.lastPoint = m_lastPoint = page;
    // The cursor is set only while the select tool is current.
    if (shared.currentTool != kSelectToolId) return;
    if (m_nSelectMode == kSelectResize && !active.objects.empty()) {
        shared.cursor = {active.objects.front()->GetHandleCursor(shared.dragHandle)};
    } else if (m_nSelectMode == kSelectMove) {
        shared.cursor = {StandardCursor::SizeAll};
    }
}

void CSelectTool::MoveObject(IToolView& view, CDrawObj& object, bool mark, POINT step) const {
    DBLRECT rect = object.GetRect();
    rect.x += step.x;
    rect.y += step.y;
    // A region frame stays on its page while dragged; a mark may leave it.
    if (!mark) rect = KeepRectInsidePage(RegionPage(view, object.GetRegion()), rect);
    object.MoveTo(rect, view, TRUE);
}

void CSelectTool::ResizeObject(IToolView& view, CDrawObj& object, bool mark, POINT total) const {
    const auto start = m_handleStarts.find(&object);
    // Objects selected after the button-down have no start and are not resized.
    if (start == m_handleStarts.end()) return;
    const int handle = Shared().dragHandle;
    POINT_2D target{start->second.x + total.x, start->second.y + total.y};
    // Marks keep a minimum size, while region frames keep the dragged point on their page.
    target = mark ? KeepMinimumSize(object, handle, target)
                  : KeepPointInPage(RegionPage(view, object.GetRegion()), target);
    object.MoveHandleToInView(handle, target, view);
}

void CSelectTool::OnLButtonUp(IToolView& view, UINT /*flags*/, POINT point) {
    ClearPendingDeselect(view);
    // Compares the last drag point with the button-down point, so a click without movement drops
    // nothing.
    const bool dragged = m_lastPoint.x != m_downPoint.x || m_lastPoint.y != m_downPoint.y;
    if ((m_nSelectMode == kSelectMove || m_nSelectMode == kSelectResize) && dragged) {
        DropSelection(view);
    }
    // The document hears of the edit after every button-up, dragged or not.
    view.GetToolDocument().SelectionEdited();
    m_handleStarts.clear();
    m_nSelectMode = kSelectNone;
    ResetCurrentTool();
    m_clientPoint = point;
    m_lastPoint = view.ClientToPage(point);
    view.ReleaseCapture();
}

void CSelectTool::DropSelection(IToolView& view) {
    IToolDocument& document = view.GetToolDocument();
    const DBLRECT page = RegionPage(view, CurrentRegion(document));
    const ActiveSelection active = GetActiveSelection(view);
    for (CDrawObj* object : active.objects) {
        // Whatever left the page entirely comes back against its edge.
        object->MoveTo(KeepRectInBounds(page, object->GetBoundRect()), view, TRUE);
        // Only marks are reported here; frames were already reported while they were dragged.
        if (active.marks) document.MarkChanged(object);
    }
}

ToolCursor CSelectTool::HoverCursor(IToolView& view, POINT page) {
    DrawToolState& shared = Shared();
    const POINT_2D point = ToPoint2D(page);
    if (shared.currentTool == kSelectToolId) {
        for (const CDrawObj* object : GetActiveSelection(view).objects) {
            const int hit = object->HitTestInView(point, view, TRUE);
            if (IsHandle(hit)) return {object->GetHandleCursor(hit)};
        }
    }
    IToolDocument& document = view.GetToolDocument();
    const int region = CurrentRegion(document);
    if (HitTestDrawObjects(view, point, document.GetMarks(), region) != nullptr ||
        HitTestDrawObjects(view, point, document.GetRegionObjects(), region) != nullptr) {
        return {StandardCursor::SizeAll};
    }
    // Over nothing, another tool's cursor stays, while the select tool records the point and
    // returns the default cursor.
    if (shared.currentTool != kSelectToolId) return shared.cursor;
    shared.lastPoint = page;
    return {};
}

void CSelectTool::BeginResize(CDrawObj* mark, int handle, POINT_2D start, POINT page) {
    // Lets another tool, such as the rectangle tool, start a resize of one mark. Its single start
    // and all points are reset, so the drag's total counts from this page point.
    m_handleStarts.clear();
    m_handleStarts[mark] = start;
    m_nSelectMode = kSelectResize;
    Shared().dragHandle = handle;
    Shared().lastPoint = m_downPoint = m_lastPoint = page;
}
