#include <cstdlib>
#include <memory>
#include <optional>

#include "document/drawtool.h"
#include "document/marks.h"
#include "toolsupport.h"

namespace {

// A button-up this close to the button-down, in page units each way, is a
// click without a drag.
constexpr int kClickSlack = 20;

}  // namespace

void CRectTool::OnLButtonDblClk(IToolView& view, UINT /*flags*/, POINT point) {
    PlaceAndResize(view, point, false);
}

void CRectTool::OnLButtonDown(IToolView& view, UINT /*flags*/, POINT point) {
    PlaceAndResize(view, point, true);
}

void CRectTool::PlaceAndResize(IToolView& view, POINT point, bool capture) {
    const POINT page = view.ClientToPage(point);
    CDrawObj* const mark = PlaceAddressMark(view, page);
    if (mark == nullptr) return;
    // The new block is sized by its bottom-right handle from the click.
    view.SelectMark(mark, FALSE);
    m_nSelectMode = kSelectResize;
    m_select.BeginResize(mark, 5, drawtool::ToPoint2D(page), page);
    if (capture) view.SetCapture();
    StartDrag(page, point);
    m_bSizing = true;
    view.OnMarkPlaced();
}

CDrawObj* CRectTool::PlaceAddressMark(IToolView& view, POINT page) {
    IToolDocument& document = view.GetToolDocument();
    const std::optional<REGIONTYPE> edited = EditedRegion(document.GetEditMode());
    if (!edited) return nullptr;
    int region = *edited;
    POINT_2D at = drawtool::ToPoint2D(page);
    // The package keeps marks of the panels only: a block placed on the
    // whole sheet goes to the panel under the click, or nowhere.
    if (*edited == REGIONTYPE_WHOLE_SHEET &&
        !document.FindPanelAt(drawtool::ToPoint2D(page), region, at)) {
        return nullptr;
    }
    auto mark = std::make_unique<CDrawAddressMark>();
    mark->SetRegion(region);
    mark->SetRect({at.x, at.y, 0, 0}, FALSE);
    mark->InitDefaults();
    const int column = document.GetAddressColumn();
    std::u16string text = mark->GetText();
    view.GetAddressCellText(column, document.GetAddressRow(), text);
    mark->SetText(std::move(text));
    mark->SetAuxValue(column);
    // Each address column is placed at most once per region.
    if (document.HasAddressMark(mark.get())) return nullptr;
    CDrawObj* const placed = document.AddDrawObject(std::move(mark));
    // A block stored in a panel that the view does not show is not edited here.
    return region == *edited ? placed : nullptr;
}

ToolCursor CRectTool::OnMouseMove(IToolView& view, UINT flags, POINT point) {
    m_lastPoint = view.ClientToPage(point);
    Shared().cursor = {std::nullopt, true};
    m_select.SetSelectMode(m_nSelectMode);
    return m_select.OnMouseMove(view, flags, point);
}

void CRectTool::OnLButtonUp(IToolView& view, UINT flags, POINT point) {
    view.ReleaseCapture();
    ResetCurrentTool();
    const POINT page = view.ClientToPage(point);
    const bool click = std::abs(page.x - m_downPoint.x) < kClickSlack &&
                       std::abs(page.y - m_downPoint.y) < kClickSlack;
    const std::vector<CDrawObj*> marks = view.GetMarkSelection();
    if (m_bSizing && click && !marks.empty()) {
        // A click without a drag leaves the block at its default size.
        marks.front()->InitDefaults();
        view.GetToolDocument().MarkChanged(marks.front());
    }
    m_bSizing = false;
    m_nSelectMode = kSelectNone;
    m_select.OnLButtonUp(view, flags, point);
}
