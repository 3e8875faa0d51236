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

bool IsAddressMark(const CDrawObj* object) {
    return dynamic_cast<const CDrawAddressMark*>(object) != nullptr;
}

bool IsPanelKind(int kind) noexcept {
    return kind == REGIONTYPE_FRONT || kind == REGIONTYPE_BACK;
}

// One more level of nesting for as long as it lives.
class Nested {
public:
    explicit Nested(int& depth) noexcept : m_depth(depth) { ++m_depth; }
    ~Nested() { --m_depth; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

private:
    int& m_depth;
};

}  // namespace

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

void CMainViewCore::UpdateContextCategory() {
    if (m_contextBatches > 0) {
        m_contextPending = true;
        return;
    }
    m_window.UpdateContextCategory();
}

IToolDocument& CMainViewCore::GetToolDocument() const {
    return m_doc;
}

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

bool CMainViewCore::IsSelected(const CDrawObj* object) const {
    const auto holds = [object](const std::vector<CDrawObj*>& list) {
        return std::find(list.begin(), list.end(), object) != list.end();
    };
    return holds(m_marks) || (m_marks.empty() && holds(m_regions));
}

void CMainViewCore::DeselectAll() {
    for (CDrawObj* mark : m_marks) {
        InvalidateObject(mark);
        mark->SetSelected(FALSE);
    }
    m_marks.clear();
    m_tools.SelectTool().ResetCurrentTool();
    UpdateContextCategory();
}

void CMainViewCore::DeselectEverything() {
    InOneContextUpdate([this] {
        DeselectAll();
        for (CDrawObj* frame : std::exchange(m_regions, {})) {
            InvalidateObject(frame);
            frame->SetSelected(FALSE);
        }
    });
}

void CMainViewCore::Deselect(CDrawObj* object) {
    for (std::vector<CDrawObj*>* list : {&m_marks, &m_regions}) {
        const auto found = std::find(list->begin(), list->end(), object);
        if (found == list->end()) continue;
        list->erase(found);
        object->SetSelected(FALSE);
        InvalidateObject(object);
    }
    if (m_marks.empty()) m_tools.SelectTool().ResetCurrentTool();
    UpdateContextCategory();
}

void CMainViewCore::DeselectRegion(int region) {
    const auto found = std::find_if(m_regions.begin(), m_regions.end(), [region](CDrawObj* frame) {
        return frame->GetRegion() == region;
    });
    if (found == m_regions.end()) return;
    CDrawObj* frame = *found;
    m_regions.erase(found);
    frame->SetSelected(FALSE);
    InvalidateObject(frame);
}

void CMainViewCore::SelectMark(CDrawObj* mark, BOOL keep) {
    InOneContextUpdate([this, mark, keep] { SelectMarkNow(mark, keep); });
}

void CMainViewCore::SelectMarkNow(CDrawObj* mark, BOOL keep) {
    const int shown = m_geometry.GetShownPageKind();
    if (!IsPanelKind(shown)) {
        OnUpdate(HINT_DESELECT_ALL, nullptr);
        return;
    }
    if (keep == FALSE) DeselectAll();
    if (mark == nullptr || mark->GetRegion() != shown) return;
    if (!IsAddressMark(mark)) {
        SelectObject(mark);
        return;
    }
    const auto found = std::find_if(m_marks.begin(), m_marks.end(), [mark](CDrawObj* selected) {
        return selected->GetObjectId() == mark->GetObjectId();
    });
    const bool newlySelected = found == m_marks.end();
    if (!newlySelected) {
        CDrawObj* selected = *found;
        m_marks.erase(found);
        selected->SetSelected(FALSE);
        InvalidateObject(selected);
    } else {
        DeselectRegion(m_geometry.GetEditMode());
        m_marks.push_back(mark);
        mark->SetSelected(TRUE);
        InvalidateObject(mark);
    }
    UpdateContextCategory();
    if (newlySelected && m_marks.size() == 1) RefreshAffixHistories(*mark);
}

void CMainViewCore::SelectObject(CDrawObj* frame) {
    if (frame == nullptr || frame->GetRegion() != m_geometry.GetShownPageKind()) return;
    if (IsAddressMark(frame)) {
        SelectMark(frame, FALSE);
        return;
    }
    if (std::find(m_regions.begin(), m_regions.end(), frame) != m_regions.end()) {
        DeselectRegion(frame->GetRegion());
        return;
    }
    frame->SetSelected(TRUE);
    m_regions.push_back(frame);
    InvalidateObject(frame);
    if (!m_marks.empty()) DeselectAll();
}

void CMainViewCore::DeleteSelection() {
    // The selection lets go of the marks before the document deletes them.
    const std::vector<CDrawObj*> marks = std::exchange(m_marks, {});
    for (CDrawObj* mark : marks) {
        InvalidateObject(mark);
        mark->SetSelected(FALSE);
        m_doc.RemoveDrawObject(mark);
    }
    DeleteShownRegionObjects();
    OnUpdate(HINT_DESELECT_ALL, nullptr);
}

void CMainViewCore::DeleteShownRegionObjects() {
    const int shown = m_geometry.GetShownPageKind();
    std::vector<CDrawObj*> frames;
    std::copy_if(m_regions.begin(), m_regions.end(), std::back_inserter(frames),
                 [shown](const CDrawObj* frame) { return frame->GetRegion() == shown; });
    for (CDrawObj* frame : frames) {
        const auto region = static_cast<REGIONTYPE>(frame->GetRegion());
        m_doc.DropFormImage(region);
        DropRegionObject(*frame);
        OnUpdate(HINT_MAILS_CHANGED, nullptr);
    }
}

void CMainViewCore::DropRegionObject(CDrawObj& frame) {
    const auto region = static_cast<REGIONTYPE>(frame.GetRegion());
    InvalidateObject(&frame);
    frame.SetSelected(FALSE);
    // The document deletes every frame of the region: none stays selected.
    std::erase_if(m_regions,
                  [region](const CDrawObj* selected) { return selected->GetRegion() == region; });
    m_doc.RemoveRegionObjects(region);
}

CDrawObj* CMainViewCore::AddRegionObject(REGIONTYPE region, bool select, const DBLRECT& rect) {
    auto made = std::make_unique<CDrawRect>();
    made->InitDefaults();
    made->SetRegion(region);
    made->SetRectValues(rect);
    made->SetObjectId(static_cast<UINT>(region));
    CDrawObj* frame = m_doc.AddRegionObject(std::move(made));
    if (frame != nullptr && select) {
        frame->SetSelected(TRUE);
        m_regions.push_back(frame);
        InvalidateObject(frame);
    }
    return frame;
}

void CMainViewCore::RemoveRegionObject(REGIONTYPE region) {
    if (m_regions.empty() || m_regions.size() > 2) return;
    const auto found = std::find_if(m_regions.begin(), m_regions.end(), [region](CDrawObj* frame) {
        return frame->GetRegion() == region;
    });
    if (found != m_regions.end()) DropRegionObject(**found);
}

void CMainViewCore::OnAddressFieldChosen(int column) {
    m_doc.SetCurrentAddress(column);
    m_pendingAddressMark = false;
    const int shown = m_geometry.GetShownPageKind();
    const int region = IsPanelKind(shown) ? shown : REGIONTYPE_WHOLE_SHEET;
    for (const auto& mark : m_doc.GetMarks()) {
        if (mark->GetRegion() == region && mark->GetAuxValue() == column) {
            SelectMark(mark.get(), FALSE);
            return;
        }
    }
    m_doc.UpdateAllViews(HINT_DESELECT_ALL, nullptr);
    m_pendingAddressMark = true;
}

void CMainViewCore::GetAddressCellText(int column, int row, std::u16string& text) const {
    const CsvLoad* addresses = m_window.GetAddressList();
    if (addresses == nullptr || addresses->GetRowCount() == 0) {
        text.clear();
        return;
    }
    if (column < 0 || row < 0) return;
    const std::u16string_view cell = addresses->GetCell(static_cast<std::size_t>(row), column + 1);
    if (!cell.empty()) text = cell;
}

void CMainViewCore::OnMarkPlaced() {
    Repaint();
    m_pendingAddressMark = false;
    UpdateContextCategory();
}

// Mouse input.

void CMainViewCore::OnLButtonDown(UINT flags, POINT point) {
    if (!m_active) return;
    CDrawTool* tool = m_tools.Current();
    if (tool == nullptr) return;
    // The tool keeps the drag whichever tool its moves choose meanwhile.
    m_drag = Drag{tool, point};
    InOneContextUpdate([this, tool, flags, point] { tool->OnLButtonDown(*this, flags, point); });
}

void CMainViewCore::OnLButtonDblClk(UINT flags, POINT point) {
    if (!m_active) return;
    CDrawTool* tool = m_tools.Current();
    if (tool == nullptr) return;
    InOneContextUpdate([this, tool, flags, point] { tool->OnLButtonDblClk(*this, flags, point); });
}

void CMainViewCore::OnLButtonUp(UINT flags, POINT point) {
    const std::optional<Drag> drag = std::exchange(m_drag, std::nullopt);
    if (!m_active) return;
    if (CDrawTool* tool = drag ? drag->tool : m_tools.Current()) {
        // The toolkit drops the moves that pile up while the view is busy:
        // the drag ends where the button went up.
        const bool moved = drag && (drag->last.x != point.x || drag->last.y != point.y);
        InOneContextUpdate([&] {
            if (moved && DocumentHasPages(m_doc)) tool->OnMouseMove(*this, flags, point);
            tool->OnLButtonUp(*this, flags, point);
        });
    }
    Repaint();
}

void CMainViewCore::OnMouseMove(UINT flags, POINT point) {
    if (!DocumentHasPages(m_doc)) return;
    CDrawTool* tool = m_tools.Current();
    if (m_drag) {
        tool = m_drag->tool;
        m_drag->last = point;
    }
    if (tool != nullptr) tool->OnMouseMove(*this, flags, point);
    ChooseToolAt(point);
}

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
    m_tools.State().currentTool = kSelectToolId;
    m_tools.State().cursor = {StandardCursor::Arrow, false};
}
