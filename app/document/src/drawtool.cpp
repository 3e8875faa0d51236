/*
 * Helpers for the drawing tools. The region being edited comes from the document's edit mode, and
 * it is 0 when no region is edited. A region's page rectangle is computed in unzoomed units. A hit
 * test over the marked objects prefers a selected object. CDrawTool keeps a drag's page and client
 * points and its rectangle, which StartDrag collapses to the client point. CDrawTools returns the
 * tool that matches the current tool id.
 */
#include "document/drawtool.h"

#include <memory>
#include <optional>
#include <utility>

#include "toolsupport.h"

namespace drawtool {

int CurrentRegion(const IToolDocument& document) {
    const std::optional<REGIONTYPE> region = EditedRegion(document.GetEditMode());
    return region ? *region : 0;
}

DBLRECT RegionPage(const IToolView& view, int region) {
    const DBLSIZE extent = view.GetPageExtent(region);
    const int zoom = view.GetZoomPercent();
    // A zoom of 0 or less keeps the scale at 1 rather than dividing by zero. For example, at 200%
    // an extent 800 wide becomes 800 * 100 / 200 = 400.
    const double scale = zoom > 0 ? 100.0 / zoom : 1.0;
    DBLRECT page{0, 0, extent.width * scale, extent.height * scale};
    if (view.GetToolDocument().IsLandscape()) std::swap(page.width, page.height);
    return page;
}

CDrawObj* HitTestDrawObjects(const IToolView& view, POINT_2D point, const MarkList& objects,
                             int region) {
    // Region 0 is what CurrentRegion gives when no region is edited, so nothing can be hit.
    if (region == 0) return nullptr;
    CDrawObj* firstHit = nullptr;
    for (const std::unique_ptr<CDrawObj>& listed : objects) {
        CDrawObj* const object = listed.get();
        if (object->GetRegion() != region) continue;
        // A negative result is a miss. Whether the object is selected is passed on to its own hit
        // test.
        if (object->HitTestInView(point, view, object->IsSelected()) < 0) continue;
        // A selected hit wins at once. Otherwise the first unselected hit in list order is kept.
        if (object->IsSelected()) return object;
        if (firstHit == nullptr) firstHit = object;
    }
    return firstHit;
}

}  // namespace drawtool

void CDrawTool::GetRect(RECT* rect) const {
    if (rect != nullptr) *rect = m_rect;
}

void CDrawTool::StartDrag(POINT page, POINT client) {
    // The shared last point starts at the same page point as this tool's own.
    m_downPoint = m_lastPoint = m_shared.lastPoint = page;
    m_clientDownPoint = m_clientPoint = client;
    m_rect = {client.x, client.y, client.x, client.y};
}

CDrawTool* CDrawTools::Current() noexcept {
    // Any id other than the select and rectangle tools gives null, and callers must check for it.
    switch (m_state.currentTool) {
        case kSelectToolId:
            return &m_select;
        case kRectToolId:
            return &m_rect;
        default:
            return nullptr;
    }
}
