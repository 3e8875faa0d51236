// The page sizes and rectangles of the drawing entries.
#include <algorithm>

#include "document/fennocdoc.h"
#include "drawsupport.h"
#include "piececore/units.h"
#include "views/envelopesheet.h"
#include "views/pagecache.h"

using views::draw::kEnvelopePage;
using views::draw::Round;

namespace {

// A panel of a sheet in PIXEL96 at the display's DPI.
DBLSIZE PanelSize(const piececore::EnvelopeSheet& sheet, int kind) {
    // Any kind other than the front uses the back panel's height.
    const double height = kind == REGIONTYPE_FRONT ? sheet.frontHeight : sheet.backHeight;
    return {MMTOPIXEL96(sheet.panelWidth, true), MMTOPIXEL96(height, true)};
}

}  // namespace

// Kind 0 is the enclosure; the envelope kind and the whole sheet share the envelope size. Front
// and back panels come from the document's paper code, and every other kind gives 0×0.
DBLSIZE CPageDrawingManager::GetPageSizePx(int kind) const {
    switch (kind) {
        case 0:
            return m_enclosureSize;
        case kEnvelopePage:
        case REGIONTYPE_WHOLE_SHEET:
            return m_envelopeSize;
        case REGIONTYPE_FRONT:
        case REGIONTYPE_BACK: {
            // The paper code counts even before the document is set up.
            const PAPERSIZETYPE code = m_pDocument != nullptr
                                           ? m_pDocument->State().m_envelopePaper.code
                                           : PAPERSIZETYPE{};
            // A paper code that is not an envelope sheet has no panels.
            if (!IsEnvelopeSheetCode(code)) return {0, 0};
            return PanelSize(GetEnvelopeSheet(code), kind);
        }
        default:
            return {0, 0};
    }
}

RECT CPageDrawingManager::GetPageRectAt(double zoom, POINT_2D origin, int kind) const {
    DBLSIZE size = m_enclosureSize;
    if (kind == kEnvelopePage || kind == REGIONTYPE_WHOLE_SHEET) {
        size = m_envelopeSize;
    } else if (kind == REGIONTYPE_FRONT || kind == REGIONTYPE_BACK) {
        // Panels here always use the 233×296 sheet, whatever the document holds.
        size = PanelSize(GetEnvelopeSheet(PAPERSIZETYPE_ENVELOPE_233X296), kind);
    }
    // Each edge is rounded on its own. With origin x 10.4, zoom 0.5 and width 200, left is 10 and
    // right is Round(110.4) = 110.
    return {Round(origin.x), Round(origin.y), Round(origin.x + zoom * size.width),
            Round(origin.y + zoom * size.height)};
}

RECT CPageDrawingManager::FitPageRect(const RECT& box, bool envelope) const {
    const DBLSIZE page = envelope ? m_envelopeSize : m_enclosureSize;
    const double boxWidth = box.right - box.left;
    const double boxHeight = box.bottom - box.top;
    // An empty page gives a zero-size rectangle at the box's corner, and callers test for that
    // width before dividing by it.
    if (page.width <= 0 || page.height <= 0) return {box.left, box.top, box.left, box.top};
    // The largest uniform scale that fits both sides. For box {10, 10, 90, 128} and an 800×1131
    // page, the scale is min(0.1, 0.104) = 0.1, the page becomes 80×113 and is centred at {10, 12,
    // 90, 125}.
    const double scale = std::min(boxWidth / page.width, boxHeight / page.height);
    const double dx = (boxWidth - page.width * scale) * 0.5;
    const double dy = (boxHeight - page.height * scale) * 0.5;
    const int left = Round(box.left + dx);
    const int top = Round(box.top + dy);
    return {left, top, left + Round(page.width * scale), top + Round(page.height * scale)};
}

RECT CPageDrawingManager::FitItemPage(const RECT& item, bool envelope) {
    const LONG width = item.right - item.left;
    const LONG height = item.bottom - item.top;
    // The 20-pixel bottom inset leaves room for the 15-pixel number band.
    const RECT page = FitPageRect({10, 10, width - 10, height - 20}, envelope);
    // The list's buffers are drawn at the size of its items.
    const double pageWidth = envelope ? m_envelopeSize.width : m_enclosureSize.width;
    // The zoom is the fitted width over the page width, and it is left unchanged when either width
    // is zero.
    if (pageWidth > 0 && page.right > page.left) m_dZoom = (page.right - page.left) / pageWidth;
    return page;
}
