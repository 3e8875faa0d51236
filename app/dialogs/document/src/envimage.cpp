/*
 * Holds the state and arithmetic behind the envelope background picture dialog: a page preview
 * that scrolls and zooms, a selection rectangle the user moves or resizes with the mouse, and a
 * guide picture marking the selection's size on the envelope. The selection is kept three ways.
 * m_selectionAtOne is in page pixels at zoom 100, m_zoomedSelection is in preview pixels at the
 * current zoom, and the drawing object m_pSelection does the hit testing and handle moves. Mouse
 * handlers change the object, and TakeSelectionFromObject carries the change back. Zoom changes go
 * the other way through PrepareSelection. StoreScroll records scroll and zoom after each mouse
 * step, so the next placement can shift by the scroll since then.
 */
#include "dialogs/envimage.h"

#include <algorithm>

#include "document/drawtext.h"
#include "piececore/units.h"
#include "win32/text.h"

namespace dialogs {

namespace {

// Scroll steps in preview pixels: a line moves 10, a page 50.
constexpr int kLineStep = 10;
constexpr int kPageStep = 50;
// The selection object's place in the package model: object 1 of no region.
constexpr UINT kSelectionObjectId = 1;
constexpr int kSelectionRegion = 6;

// The system's rounding: a half added, then cut toward zero.
int AddHalfAndCut(double value) {
    // Negative values are cut toward zero after the half is added, so -1.7 gives -1.
    return static_cast<int>(value + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

SelectionRect Scaled(const SelectionRect& r, double factor) {
    return {r.left * factor, r.top * factor, r.right * factor, r.bottom * factor};
}

// DBLRECT holds an origin and a size; the selection holds its four edges.
SelectionRect EdgesOf(const DBLRECT& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// The guide picture's shape for an envelope paper: the sheet box margins
// (m, n), the front panel's depth (a), the pasted depth of the whole sheet
// by pasting type 2 (b) and 1 (c), and the sheet in millimetres.
struct GuideShape {
    int m;
    int n;
    int a;
    int b;
    int c;
    double sheetWidth;
    double sheetLength;
};

// Any paper other than the two named takes the 233 by 296 shape.
GuideShape ShapeOf(int paper) {
    switch (paper) {
        case PAPERSIZETYPE_ENVELOPE_233X391:
            return {65, 6, 117, 229, 284, 233.0, 391.0};
        case PAPERSIZETYPE_ENVELOPE_243X296:
            return {61, 76, 82, 160, 213, 243.0, 296.0};
        default:
            return {65, 76, 82, 160, 213, 233.0, 296.0};
    }
}

LONG Width(const RECT& r) {
    return r.right - r.left;
}

LONG Height(const RECT& r) {
    return r.bottom - r.top;
}

// The area inside the sheet box: across the sheet from 7 in from its
// sides, down the sheet from `from` for `depth` pixels.
RECT AreaAlongSheet(const RECT& sheet, int orientation, int from, int depth) {
    // Orientation 0 stands the sheet upright, so depth runs downward. Any other orientation turns
    // the sheet, so depth runs rightward from its left side.
    if (orientation == 0)
        return {sheet.left + 7, sheet.top + from, sheet.right - 7, sheet.top + from + depth};
    return {sheet.left + from, sheet.top + 7, sheet.left + from + depth, sheet.bottom - 7};
}

// The whole sheet and the back both start 4 pixels in, and the back is 70 deep. Any other region
// starts at 74, just past the back's end, for the front's depth a.
RECT AreaBox(const RECT& sheet, const GuideShape& shape, int region, int orientation,
             int pastingType) {
    switch (region) {
        case REGIONTYPE_WHOLE_SHEET:
            return AreaAlongSheet(sheet, orientation, 4, pastingType == 2 ? shape.b : shape.c);
        case REGIONTYPE_BACK:
            return AreaAlongSheet(sheet, orientation, 4, 70);
        default:
            return AreaAlongSheet(sheet, orientation, 74, shape.a);
    }
}

// A marker scaled to fill the box, keeping its proportions.
void FillBox(const RECT& box, LONG& width, LONG& height) {
    // A zero side leaves the marker as it is. Otherwise the smaller ratio wins so the marker fits:
    // a 40 by 20 marker in a 100 by 100 box has ratios 5 by height and 2.5 by width, and becomes
    // 100 by 50.
    if (width == 0 || height == 0) return;
    const double byHeight = static_cast<double>(Height(box)) / height;
    const double byWidth = static_cast<double>(Width(box)) / width;
    if (byHeight <= byWidth) {
        width = static_cast<LONG>(width * byHeight);
        height = Height(box);
    } else {
        height = static_cast<LONG>(height * byWidth);
        width = Width(box);
    }
}

}  // namespace

// A page whose whole-pixel length times zoom fits the client gets 0 and 1, so nothing scrolls.
// Otherwise the range is the zoomed page length, with the client length as the page.
ScrollRange PreviewScrollRange(double pageLength, int clientLength, double zoom) {
    const int page = static_cast<int>(pageLength);
    if (page * zoom < clientLength) return {0, 1};
    return {static_cast<int>(pageLength * zoom), clientLength};
}

int ScrollPosition(int position, ScrollAction action, int thumb, const ScrollRange& range) {
    switch (action) {
        case ScrollAction::LineUp:
            position -= kLineStep;
            break;
        case ScrollAction::LineDown:
            position += kLineStep;
            break;
        case ScrollAction::PageUp:
            position -= kPageStep;
            break;
        case ScrollAction::PageDown:
            position += kPageStep;
            break;
        case ScrollAction::Thumb:
            position = thumb;
            break;
        case ScrollAction::Other:
            break;
    }
    // The last position still leaves a full page in view: max 800 with page 300 allows 0 to 501. A
    // page of 0 allows 0 to max.
    const int last = std::max(0, range.max - std::max(range.page - 1, 0));
    return std::clamp(position, 0, last);
}

// Going up rounds up to a multiple of kZoomStep, and going down rounds down. A slider landing
// between steps therefore still moves at least one step its way. The result stays within kZoomMin
// and kZoomMax.
int SnapZoom(int current, int proposed) {
    if (proposed > current) {
        return std::min(kZoomMax, (proposed + kZoomStep - 1) / kZoomStep * kZoomStep);
    }
    if (proposed < current) return std::max(kZoomMin, proposed / kZoomStep * kZoomStep);
    return current;
}

// Lands a preview coordinate on a whole page pixel: at factor 2, coordinate 7 is page pixel 3.5,
// which rounds to 4, and becomes 8 again.
int SnapToPagePixel(int coordinate, double zoom) {
    const int pagePixel = AddHalfAndCut(coordinate / zoom);
    return AddHalfAndCut(pagePixel * zoom);
}

// A paper other than the three envelopes, or a region other than front, back and whole sheet, gets
// the upright front picture of the 233 by 296 envelope. Any orientation other than 0 picks the
// turned pictures.
UINT GuideBitmapId(int region, int orientation, int pastingType, int paper) {
    int column = 0;
    switch (paper) {
        case PAPERSIZETYPE_ENVELOPE_233X296:
            column = 0;
            break;
        case PAPERSIZETYPE_ENVELOPE_233X391:
            column = 1;
            break;
        case PAPERSIZETYPE_ENVELOPE_243X296:
            column = 2;
            break;
        default:
            return 32975;
    }
    const int turned = orientation == 0 ? 0 : 1;
    // Rows: front, back, whole sheet by pasting 2, whole sheet by pasting 1;
    // each for orientation 0, then 1.
    static constexpr UINT kBitmaps[4][2][3] = {
        {{32975, 40050, 40058}, {32978, 40053, 40061}},
        {{32974, 40049, 40057}, {32977, 40052, 40060}},
        {{33000, 40054, 40062}, {33001, 40055, 40063}},
        {{32973, 40048, 40056}, {32976, 40051, 40059}},
    };
    int row = 0;
    switch (region) {
        case REGIONTYPE_FRONT:
            row = 0;
            break;
        case REGIONTYPE_BACK:
            row = 1;
            break;
        case REGIONTYPE_WHOLE_SHEET:
            // Pasting type 2 has its own whole-sheet pictures; every other pasting type uses the
            // pasting 1 row.
            row = pastingType == 2 ? 2 : 3;
            break;
        default:
            return 32975;
    }
    return kBitmaps[row][turned][column];
}

RECT GuideMarkerRect(const RECT& client, int region, int orientation, int pastingType, int paper,
                     double widthMm, double heightMm) {
    const GuideShape shape = ShapeOf(paper);
    const bool upright = orientation == 0;
    // The sheet box sits inside the client by the shape's margins, 6 pixels from the top when
    // upright or from the left when turned.
    const RECT sheet = upright ? RECT{client.left + shape.m, client.top + 6, client.right - shape.m,
                                      client.bottom - shape.n}
                               : RECT{client.left + 6, client.top + shape.m, client.right - shape.n,
                                      client.bottom - shape.m};
    // Pixels per millimetre on each axis, with the sheet's sides swapped when turned: a 233 mm
    // wide upright sheet drawn 466 pixels wide gives 2 across.
    const double across = Width(sheet) / (upright ? shape.sheetWidth : shape.sheetLength);
    const double down = Height(sheet) / (upright ? shape.sheetLength : shape.sheetWidth);
    const RECT box = AreaBox(sheet, shape, region, orientation, pastingType);
    LONG width = AddHalfAndCut(widthMm * across);
    LONG height = AddHalfAndCut(heightMm * down);
    // Only pasting type 2 stretches the marker to fill its area; other types keep the millimetre
    // scale.
    if (pastingType == 2) FillBox(box, width, height);
    // Halves are cut to whole pixels, so an odd difference leans left and up: a 101 wide box with
    // a 50 wide marker leaves 25 on the left and 26 on the right.
    const LONG left = box.left + (Width(box) / 2 - width / 2);
    const LONG top = box.top + (Height(box) / 2 - height / 2);
    return {left, top, left + width, top + height};
}

CSelectEnvBackGroundImageModel::CSelectEnvBackGroundImageModel()
    : m_pSelection(std::make_unique<CDrawRect>()) {
    m_pSelection->SetObjectId(kSelectionObjectId);
    m_pSelection->SetRegion(kSelectionRegion);
    m_pSelection->SetSelected(TRUE);
}

// Starts at the smallest zoom with the selection a fifth in from each side and across the middle
// fifth of the height: a 500 by 1000 page gives 100,400 to 400,600. m_pageSize must be set first.
void CSelectEnvBackGroundImageModel::Initialise() {
    m_nZoom = kZoomMin;
    const double w = m_pageSize.width;
    const double h = m_pageSize.height;
    m_selection = {w / 5, 2 * h / 5, 4 * w / 5, 3 * h / 5};
    m_selectionAtOne = m_selection;
    m_dZoomFactor = ZoomFactor();
    m_zoomedSelection = Scaled(m_selectionAtOne, m_dZoomFactor);
    PlaceObject(m_zoomedSelection);
}

std::u16string CSelectEnvBackGroundImageModel::ZoomText() const {
    return win32::Format(u"%d%%", m_nZoom);
}

// Page steps move one kZoomStep within the limits, and a thumb drag proposes its own position;
// either is then snapped. Returns whether the model was settled before this call, and leaves it
// unsettled.
bool CSelectEnvBackGroundImageModel::OnZoomSlider(SliderAction action, int position) {
    int proposed = m_nZoom;
    switch (action) {
        case SliderAction::PageUp:
            proposed = std::max(kZoomMin, m_nZoom - kZoomStep);
            break;
        case SliderAction::PageDown:
            proposed = std::min(kZoomMax, m_nZoom + kZoomStep);
            break;
        case SliderAction::Thumb:
            proposed = position;
            break;
        case SliderAction::Other:
            break;
    }
    m_nZoom = SnapZoom(m_nZoom, proposed);
    const bool movePictures = m_bSettled;
    m_bSettled = false;
    // The factor is refreshed only after a mouse change or when the zoomed selection has nonzero
    // right and bottom edges.
    if (m_bChanged || (m_zoomedSelection.right != 0 && m_zoomedSelection.bottom != 0)) {
        m_dZoomFactor = ZoomFactor();
    }
    return movePictures;
}

// The zoomed selection follows the zoom and then the scrolling since the
// positions were stored; a drag that has not changed it yet keeps the object.
void CSelectEnvBackGroundImageModel::PrepareSelection(int h, int v) {
    if (m_dZoomFactor != 1.0 || m_nZoom == 100) {
        m_zoomedSelection = Scaled(m_selectionAtOne, m_dZoomFactor);
    }
    if (!m_bDragging || m_bChanged) {
        // Stored scroll is scaled from its zoom to this one, then the new scroll is subtracted.
        // Stored 100 at zoom 100, now at zoom 200 and scroll 150, moves the object by 50.
        const double r = static_cast<double>(m_nZoom) / m_nPrevZoom;
        const double dx = m_dStoredH * r - h;
        const double dy = m_dStoredV * r - v;
        // Edges are rounded to whole pixels before the shift is added.
        const auto whole = [](double value) { return static_cast<double>(AddHalfAndCut(value)); };
        PlaceObject({whole(m_zoomedSelection.left) + dx, whole(m_zoomedSelection.top) + dy,
                     whole(m_zoomedSelection.right) + dx, whole(m_zoomedSelection.bottom) + dy});
    }
    // Read back from the placed object, so m_selection matches it whether or not it moved here.
    m_selection = SelectionAtZoomOne(h, v);
}

void CSelectEnvBackGroundImageModel::PlaceObject(const SelectionRect& rect) {
    m_pSelection->SetRect({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top},
                          FALSE);
}

// The scroll is added to the object's bounds to reach page coordinates in the preview, then the
// zoom is divided out: bounds 10 to 60, scrolled by 40 at zoom 200, give 25 to 50.
SelectionRect CSelectEnvBackGroundImageModel::SelectionAtZoomOne(int h, int v) const {
    const DBLRECT bound = m_pSelection->GetBoundRect();
    const SelectionRect shown = EdgesOf(bound);
    return Scaled({shown.left + h, shown.top + v, shown.right + h, shown.bottom + v},
                  100.0 / m_nZoom);
}

POINT_2D CSelectEnvBackGroundImageModel::SnapPoint(POINT point) const {
    const double z = ZoomFactor();
    return {static_cast<double>(SnapToPagePixel(point.x, z)),
            static_cast<double>(SnapToPagePixel(point.y, z))};
}

void CSelectEnvBackGroundImageModel::StoreScroll(int h, int v) noexcept {
    m_dStoredH = h;
    m_dStoredV = v;
    m_nPrevZoom = m_nZoom;
}

// A press outside the visible page returns false and starts nothing; the visible page is the
// smaller of the zoomed page and the preview. Otherwise a positive hit resizes by that handle,
// kBodyHandle moves the body, and anything else drags nothing. The handle's start position is kept
// so resizing follows the mouse relative to the grab.
bool CSelectEnvBackGroundImageModel::OnButtonDown(POINT point, int h, int v, SIZE preview) {
    const double z = ZoomFactor();
    const POINT_2D p = SnapPoint(point);
    const int visibleWidth = AddHalfAndCut(std::min(m_pageSize.width * z, 1.0 * preview.cx));
    const int visibleHeight = AddHalfAndCut(std::min(m_pageSize.height * z, 1.0 * preview.cy));
    if (p.x < 0 || p.y < 0 || p.x >= visibleWidth || p.y >= visibleHeight) return false;
    m_bDragging = true;
    StoreScroll(h, v);
    const int hit = m_pSelection->HitTest(p, TRUE);
    m_mode = hit > 0 ? DragMode::Resize : hit == kBodyHandle ? DragMode::Move : DragMode::None;
    if (m_mode == DragMode::Resize) {
        m_nHandle = hit;
        m_handleStart = m_pSelection->GetHandlePos(hit, TRUE);
    }
    m_startPoint = p;
    m_lastPoint = p;
    return true;
}

// Without a drag, only the cursor follows what lies under the mouse. A resize is skipped while the
// snapped point stays put. The scroll is stored after every dragging step, so PrepareSelection
// measures scrolling from here.
void CSelectEnvBackGroundImageModel::OnMouseMove(POINT point, int h, int v) {
    const POINT_2D p = SnapPoint(point);
    if (!m_bDragging) {
        m_cursor = m_pSelection->GetHandleCursor(m_pSelection->HitTest(p, TRUE));
        return;
    }
    if (m_mode == DragMode::Move) {
        MoveSelection(p, h, v);
        m_cursor = StandardCursor::SizeAll;
    } else if (m_mode == DragMode::Resize) {
        if (p.x != m_lastPoint.x || p.y != m_lastPoint.y) ResizeSelection(p, h, v);
        m_cursor = m_pSelection->GetHandleCursor(m_nHandle);
    } else {
        m_cursor = StandardCursor::Arrow;
    }
    StoreScroll(h, v);
    m_lastPoint = p;
}

// Moved by the mouse and held inside the page at the current zoom and scroll.
void CSelectEnvBackGroundImageModel::MoveSelection(POINT_2D point, int h, int v) {
    const double z = ZoomFactor();
    DBLRECT rect = m_pSelection->GetRect();
    rect.x += point.x - m_lastPoint.x;
    rect.y += point.y - m_lastPoint.y;
    // std::max is applied last, so a rectangle wider than the page left after scrolling is pinned
    // at 0 rather than pushed negative.
    rect.x = std::max(0.0, std::min(rect.x, m_pageSize.width * z - rect.width - h));
    rect.y = std::max(0.0, std::min(rect.y, m_pageSize.height * z - rect.height - v));
    m_pSelection->SetRect(rect, TRUE);
    TakeSelectionFromObject();
}

// The handle follows the mouse from where it was grabbed, held between the
// preview's origin and the page's far edges.
void CSelectEnvBackGroundImageModel::ResizeSelection(POINT_2D point, int h, int v) {
    const double z = ZoomFactor();
    POINT_2D target{m_handleStart.x + point.x - m_startPoint.x,
                    m_handleStart.y + point.y - m_startPoint.y};
    // The upper bound never drops below 0, keeping std::clamp's low bound no higher than its high
    // one.
    target.x = std::clamp(target.x, 0.0, std::max(0.0, m_pageSize.width * z - h));
    target.y = std::clamp(target.y, 0.0, std::max(0.0, m_pageSize.height * z - v));
    m_pSelection->MoveHandleTo(m_nHandle, target);
    TakeSelectionFromObject();
}

// Every mouse change passes here, keeping both stored selections in step with the object. It also
// marks the selection changed until the button goes up.
void CSelectEnvBackGroundImageModel::TakeSelectionFromObject() {
    m_zoomedSelection = EdgesOf(m_pSelection->GetBoundRect());
    m_bChanged = true;
    m_selectionAtOne = Scaled(m_zoomedSelection, 100.0 / m_nZoom);
}

// Clears the changed mark so the next drag starts unmarked.
void CSelectEnvBackGroundImageModel::OnButtonUp(int h, int v) {
    if (!m_bDragging) return;
    m_bDragging = false;
    m_bChanged = false;
    StoreScroll(h, v);
    m_mode = DragMode::None;
    m_cursor = StandardCursor::Arrow;
}

// Indices 0 to 2 map to REGIONTYPE_FRONT plus the index; others leave the region unchanged.
void CSelectEnvBackGroundImageModel::OnRegionRadio(int index) {
    if (index >= 0 && index <= 2) m_nRegion = REGIONTYPE_FRONT + index;
}

// Indices 0 and 1 map to PASTINGTYPE_1 plus the index; others are ignored.
void CSelectEnvBackGroundImageModel::OnPastingRadio(int index) {
    if (index == 0 || index == 1) m_nPastingType = PASTINGTYPE_1 + index;
}

// The kept selection takes in the current scroll and zoom.
void CSelectEnvBackGroundImageModel::OnOk(int h, int v) {
    m_selection = SelectionAtZoomOne(h, v);
}

UINT CSelectEnvBackGroundImageModel::GuideBitmap() const {
    return GuideBitmapId(m_nRegion, m_nEnvelopeOrientation, m_nPastingType, m_nEnvelopePaper);
}

// The selection's size at zoom 100, in millimetres, sizes the marker on the guide picture.
RECT CSelectEnvBackGroundImageModel::GuideMarker(const RECT& client) const {
    const double widthMm = PIXEL96TOMM(m_selection.right - m_selection.left, true);
    const double heightMm = PIXEL96TOMM(m_selection.bottom - m_selection.top, true);
    return GuideMarkerRect(client, m_nRegion, m_nEnvelopeOrientation, m_nPastingType,
                           m_nEnvelopePaper, widthMm, heightMm);
}

}  // namespace dialogs
