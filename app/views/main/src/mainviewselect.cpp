// The view's selections of marks and region frames, and the mouse input it
// hands to the mouse tools.
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "asyncbridge/invoker.h"
#include "document/csvload.h"
#include "document/drawtext.h"
#include "document/fennocdoc.h"
#include "document/marks.h"
#include "views/mainviewcore.h"

namespace {

// Tests the object's dynamic type. Address marks join the mark selection, and every other object
// joins the frame selection, as SelectObject and SelectMarkNow decide.
bool IsAddressMark(const CDrawObj* object) {
    return dynamic_cast<const CDrawAddressMark*>(object) != nullptr;
}

// Marks can be selected only on the front or back page kind. On any other shown kind,
// SelectMarkNow clears the selection and stops.
bool IsPanelKind(int kind) noexcept {
    return kind == REGIONTYPE_FRONT || kind == REGIONTYPE_BACK;
}

// One more level of nesting for as long as it lives.
class Nested {
public:
    // The counter goes up here and back down in the destructor, so the depth is restored even when
    // the wrapped action throws. Copying is deleted so one level can never be undone twice.
    explicit Nested(int& depth) noexcept : m_depth(depth) { ++m_depth; }
    ~Nested() { --m_depth; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

private:
    // Refers to the caller's counter, which must outlive this object.
    int& m_depth;
};

}  // namespace

// Runs the action with context-category updates held back, then sends at most one. Nested batches
// only add depth, and only the outermost batch sends, when the depth is back at zero;
// std::exchange clears the pending flag as it reads it. Example: SelectMark inside OnLButtonDown's
// batch reaches depth 2. Its UpdateContextCategory sets the flag, the inner batch ends at depth 1
// and sends nothing, and the outer batch ends at 0 and sends once.
template <typename Action>
void CMainViewCore::InOneContextUpdate(Action&& action) {
    {
        const Nested nested(m_contextBatches);
        std::forward<Action>(action)();
    }
    if (m_contextBatches == 0 && std::exchange(m_contextPending, false)) {
        m_window.UpdateContextCategory();
    }
}

// Inside a batch this only records that an update is owed. Outside one, it forwards to the window
// at once.
void CMainViewCore::UpdateContextCategory() {
    if (m_contextBatches > 0) {
        m_contextPending = true;
        return;
    }
    m_window.UpdateContextCategory();
}

IToolDocument& CMainViewCore::GetToolDocument() const {
    return m_doc.MarkSet();
}

// A null object is ignored. Otherwise only the object's client rectangle is repainted, and the
// background is not erased.
void CMainViewCore::InvalidateObject(CDrawObj* object) {
    if (object == nullptr) return;
    const RECT area = m_geometry.ObjectClientRect(*object);
    m_window.Invalidate(&area, false);
}

POINT_2D CMainViewCore::PageToClientPoint(POINT_2D page) const {
    return m_geometry.PageToClientPoint(page);
}

void CMainViewCore::ClientToPageRectF(DBLRECT& rect) const {
    rect = m_geometry.ClientToPageRectF(rect);
}

POINT CMainViewCore::ClientToPage(POINT client) const {
    return m_geometry.ClientToPage(client);
}

DBLSIZE CMainViewCore::GetPageExtent(int pageKind) const {
    return m_geometry.GetPageExtent(pageKind);
}

bool CMainViewCore::HasMarkSelection() const noexcept {
    return !m_doc.MarkSet().SelectedMarks().empty();
}

std::vector<CDrawObj*> CMainViewCore::GetMarkSelection() const {
    return m_doc.MarkSet().SelectedMarks();
}

std::vector<CDrawObj*> CMainViewCore::GetRegionSelection() const {
    return m_doc.MarkSet().SelectedFrames();
}

void CMainViewCore::ClearSelection() {
    m_doc.MarkSet().ClearSelection();
}

bool CMainViewCore::IsSelected(const CDrawObj* object) const {
    return m_doc.MarkSet().IsSelected(object);
}

// Empties the mark selection only, leaving selected frames. It also resets the select tool's
// current tool and asks for a context update.
void CMainViewCore::DeselectAll() {
    m_doc.MarkSet().DeselectMarks();
    m_tools.SelectTool().ResetCurrentTool();
    UpdateContextCategory();
}

// A null object skips only the deselection itself. The tool is reset once no mark is left
// selected, and a context update is requested in every case.
void CMainViewCore::Deselect(CDrawObj* object) {
    if (object != nullptr) m_doc.MarkSet().Deselect(*object);
    if (m_doc.MarkSet().SelectedMarks().empty()) m_tools.SelectTool().ResetCurrentTool();
    UpdateContextCategory();
}

void CMainViewCore::SelectMark(CDrawObj* mark, BOOL keep) {
    // The batch merges the updates that DeselectAll, Deselect and SelectMarkNow's own closing call
    // can each request into a single one.
    InOneContextUpdate([this, mark, keep] { SelectMarkNow(mark, keep); });
}

// With keep FALSE, the marks selected so far are dropped first, even when the mark then turns out
// to be null or on another page. An address mark that is already selected is toggled off. A new
// one first deselects the frame of the region being edited, if the edit mode names one, and then
// joins the selection.
void CMainViewCore::SelectMarkNow(CDrawObj* mark, BOOL keep) {
    const int shown = m_geometry.GetShownPageKind();
    if (!IsPanelKind(shown)) {
        m_doc.MarkSet().ClearSelection();
        return;
    }
    if (keep == FALSE) DeselectAll();
    if (mark == nullptr || mark->GetRegion() != shown) return;
    if (!IsAddressMark(mark)) {
        SelectObject(mark);
        return;
    }
    CMarkSet& marks = m_doc.MarkSet();
    CDrawObj* selected = marks.FindSelectedMark(*mark);
    if (selected != nullptr) {
        marks.Deselect(*selected);
    } else {
        if (const std::optional<REGIONTYPE> region = EditedRegion(m_geometry.GetEditMode())) {
            marks.DeselectFrame(*region);
        }
        marks.SelectMark(*mark);
    }
    UpdateContextCategory();
    // Affix histories refresh only when a newly added mark is the sole selected one. Toggling off,
    // or adding to a larger selection, leaves them as they are.
    if (selected == nullptr && marks.SelectedMarks().size() == 1) RefreshAffixHistories(*mark);
}

// Toggles a frame's selection: clicking a selected frame deselects its region's frame. Address
// marks are sent on to SelectMark with keep FALSE. Objects not on the shown page are ignored.
// Selecting a frame then empties the mark selection.
void CMainViewCore::SelectObject(CDrawObj* frame) {
    if (frame == nullptr || frame->GetRegion() != m_geometry.GetShownPageKind()) return;
    if (IsAddressMark(frame)) {
        SelectMark(frame, FALSE);
        return;
    }
    CMarkSet& marks = m_doc.MarkSet();
    const std::vector<CDrawObj*>& frames = marks.SelectedFrames();
    if (std::find(frames.begin(), frames.end(), frame) != frames.end()) {
        marks.DeselectFrame(frame->GetRegion());
        return;
    }
    marks.SelectFrame(*frame);
    if (!marks.SelectedMarks().empty()) DeselectAll();
}

void CMainViewCore::DeleteSelection() {
    CMarkSet& marks = m_doc.MarkSet();
    // The selection lets go of the marks as the document deletes them.
    const std::vector<CDrawObj*> selected = marks.SelectedMarks();
    // Loops over the copy taken above, because each Remove shrinks the live selection list.
    for (CDrawObj* mark : selected) marks.Remove(mark);
    DeleteShownRegionObjects();
    marks.ClearSelection();
}

// The matching frames are copied out first because RemoveRegionFrames changes the selected-frame
// list. Each frame drops its region's form image and frames, then sends one HINT_MAILS_CHANGED.
// Frames on other page kinds are left alone.
void CMainViewCore::DeleteShownRegionObjects() {
    const int shown = m_geometry.GetShownPageKind();
    std::vector<CDrawObj*> frames;
    const std::vector<CDrawObj*>& selected = m_doc.MarkSet().SelectedFrames();
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(frames),
                 [shown](const CDrawObj* frame) { return frame->GetRegion() == shown; });
    for (CDrawObj* frame : frames) {
        const auto region = static_cast<REGIONTYPE>(frame->GetRegion());
        m_doc.DropFormImage(region);
        m_doc.MarkSet().RemoveRegionFrames(region);
        OnUpdate(HINT_MAILS_CHANGED, nullptr);
    }
}

CDrawObj* CMainViewCore::AddRegionObject(REGIONTYPE region, bool select, const DBLRECT& rect) {
    return m_doc.MarkSet().AddRegionFrame(region, rect, select);
}

// Makes the column current, then selects the first mark whose aux value equals the column. Marks
// are searched on the shown front or back page, or on the whole sheet for any other page kind. If
// there is no such mark, the selection is emptied and the pending flag is set; while it is set,
// ChooseToolAt turns the cursor over the panel into the cross.
void CMainViewCore::OnAddressFieldChosen(int column) {
    m_doc.Addresses().SetCurrentColumn(column);
    m_pendingAddressMark = false;
    const int shown = m_geometry.GetShownPageKind();
    const int region = IsPanelKind(shown) ? shown : REGIONTYPE_WHOLE_SHEET;
    for (const auto& mark : m_doc.MarkSet().GetMarks()) {
        if (mark->GetRegion() == region && mark->GetAuxValue() == column) {
            SelectMark(mark.get(), FALSE);
            return;
        }
    }
    m_doc.MarkSet().ClearSelection();
    m_pendingAddressMark = true;
}

void CMainViewCore::GetAddressCellText(int column, int row, std::u16string& text) const {
    const CsvLoad* addresses = m_window.GetAddressList();
    // With no list, or a list without rows, the text is cleared. Negative indices and empty cells
    // leave the text as it was.
    if (addresses == nullptr || addresses->GetRowCount() == 0) {
        text.clear();
        return;
    }
    if (column < 0 || row < 0) return;
    // Cells are offset by one from the column. Example: column 2, row 5 reads cell 3 of row 5.
    const std::u16string_view cell = addresses->GetCell(static_cast<std::size_t>(row), column + 1);
    if (!cell.empty()) text = cell;
}

void CMainViewCore::OnMarkPlaced() {
    Repaint();
    // A placed mark ends the wait that OnAddressFieldChosen started.
    m_pendingAddressMark = false;
    UpdateContextCategory();
}

// Mouse input.

void CMainViewCore::OnLButtonDown(UINT flags, POINT point) {
    // An inactive view starts no drag, so the matching button-up finds no drag to end.
    if (!m_active) return;
    CDrawTool* tool = m_tools.Current();
    if (tool == nullptr) return;
    // The tool keeps the drag whichever tool its moves choose meanwhile.
    m_drag = Drag{tool, point};
    // The press runs in a batch, so any selections the tool makes send a single context update.
    InOneContextUpdate([this, tool, flags, point] { tool->OnLButtonDown(*this, flags, point); });
}

void CMainViewCore::OnLButtonDblClk(UINT flags, POINT point) {
    if (!m_active) return;
    CDrawTool* tool = m_tools.Current();
    if (tool == nullptr) return;
    InOneContextUpdate([this, tool, flags, point] { tool->OnLButtonDblClk(*this, flags, point); });
}

void CMainViewCore::OnLButtonUp(UINT flags, POINT point) {
    // The drag is taken and cleared before the active check, so a button-up always ends it.
    // Without a drag, the current tool gets the up.
    const std::optional<Drag> drag = std::exchange(m_drag, std::nullopt);
    if (!m_active) return;
    if (CDrawTool* tool = drag ? drag->tool : m_tools.Current()) {
        // The toolkit drops the moves that pile up while the view is busy:
        // the drag ends where the button went up.
        const bool moved = drag && (drag->last.x != point.x || drag->last.y != point.y);
        InOneContextUpdate([&] {
            // Moves are forwarded only when the document has pages, as in OnMouseMove. Example:
            // last move at (10,10) and button up at (14,10), so the tool gets a move to (14,10)
            // and then the up.
            if (moved && DocumentHasPages(m_doc)) tool->OnMouseMove(*this, flags, point);
            tool->OnLButtonUp(*this, flags, point);
        });
    }
    // Repaints even when no tool handled the up.
    Repaint();
}

void CMainViewCore::OnMouseMove(UINT flags, POINT point) {
    // Without pages, no tool sees the move and the tool is not rechosen.
    if (!DocumentHasPages(m_doc)) return;
    CDrawTool* tool = m_tools.Current();
    if (m_drag) {
        tool = m_drag->tool;
        // The last point is recorded for OnLButtonUp's final move.
        m_drag->last = point;
    }
    if (tool != nullptr) tool->OnMouseMove(*this, flags, point);
    // After the move is handled, the current tool and cursor are rechosen for this point, so the
    // next press goes to the new choice.
    ChooseToolAt(point);
}

// Off the panel, the result is the select tool and the arrow. Over the panel, an unset cursor, the
// plain arrow or a pending address mark becomes the cross; any other standard cursor a tool set,
// such as a sizing one, stays. The cross picks the rect tool, and everything else picks the select
// tool.
void CMainViewCore::ChooseToolAt(POINT point) {
    DrawToolState& state = m_tools.State();
    if (!m_geometry.IsOverPanel(point)) {
        state.currentTool = kSelectToolId;
        state.cursor = {StandardCursor::Arrow, false};
        return;
    }
    const bool none = !state.cursor.standard.has_value() && !state.cursor.cross;
    const bool arrow = state.cursor.standard == StandardCursor::Arrow && !state.cursor.cross;
    if (none || arrow || m_pendingAddressMark) state.cursor = {std::nullopt, true};
    state.currentTool = state.cursor.cross ? kRectToolId : kSelectToolId;
}

void CMainViewCore::OnKillFocus() {
    // Losing focus returns to the select tool and the arrow, so a cross chosen over the panel does
    // not persist.
    m_tools.State().currentTool = kSelectToolId;
    m_tools.State().cursor = {StandardCursor::Arrow, false};
}
