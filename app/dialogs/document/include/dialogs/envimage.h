// The envelope background image dialog's state: the selection rectangle over
// a zoomable, scrollable preview of a form image page, the envelope area that
// receives it (front panel, back panel, whole sheet) and how it is pasted,
// and the guide picture's bitmap and marker. The window draws the page
// through its page-image cache and binds its controls to this state.
//
// Preview coordinates: a page point (x, y) shows at (x * z - h, y * z - v)
// for the zoom z and the scroll positions h and v.
#pragma once

#include <memory>
#include <string>

#include "document/drawobj.h"
#include "win32/base.h"

namespace dialogs {

inline constexpr int kZoomMin = 25;
inline constexpr int kZoomMax = 200;
inline constexpr int kZoomStep = 25;

// A rectangle by its edges.
struct SelectionRect {
    double left;
    double top;
    double right;
    double bottom;
};

// The range a scroll bar gets: positions 0 to max, page the thumb's size.
struct ScrollRange {
    int max;
    int page;
};
// Nothing to scroll (0 to 0, page 1) when the zoomed page fits the client.
ScrollRange PreviewScrollRange(double pageLength, int clientLength, double zoom);

enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Thumb, Other };
// The bar's new position, held where the bar holds it (0 to max - page + 1).
int ScrollPosition(int position, ScrollAction action, int thumb, const ScrollRange& range);

enum class SliderAction { PageUp, PageDown, Thumb, Other };
// The zoom snapped to the steps of 25 in the direction of the change.
int SnapZoom(int current, int proposed);

// A preview coordinate snapped to a whole page pixel at the zoom.
int SnapToPagePixel(int coordinate, double zoom);

// The guide picture's bitmap for an area, orientation, pasting type and
// envelope paper.
UINT GuideBitmapId(int region, int orientation, int pastingType, int paper);
// The marker of a selection of the given size in millimetres in the guide
// control's client rectangle (before clipping to the sheet box).
RECT GuideMarkerRect(const RECT& client, int region, int orientation, int pastingType, int paper,
                     double widthMm, double heightMm);

class CSelectEnvBackGroundImageModel {
public:
    CSelectEnvBackGroundImageModel();

    // Set by the caller; the page in pixels at the display's DPI.
    UINT m_nImageId = 0;
    DBLSIZE m_pageSize{};
    int m_nEnvelopePaper = 261;
    int m_nEnvelopeOrientation = 0;
    // Read by the caller after OK: the area, the pasting type and the part
    // of the page (page pixels, zoom 1).
    int m_nRegion = 2;
    int m_nPastingType = 1;
    SelectionRect m_selection{};

    // Opening: zoom 25 %, the selection in the middle of the page.
    void Initialise();
    int Zoom() const noexcept { return m_nZoom; }
    double ZoomFactor() const noexcept { return m_nZoom / 100.0; }
    std::u16string ZoomText() const;

    // The slider: the zoom snapped; true when the cache's current pictures
    // go to its previous generation (the zoom had settled). The window then
    // restarts its settle timer.
    bool OnZoomSlider(SliderAction action, int position);
    // The settle timer ran out: the cache takes the zoom.
    void OnZoomSettled() noexcept { m_bSettled = true; }
    bool IsZoomSettled() const noexcept { return m_bSettled; }

    // Before each paint, with the scroll positions: the selection object
    // placed, and m_selection following it.
    void PrepareSelection(int h, int v);
    const CDrawObj& Selection() const noexcept { return *m_pSelection; }

    // Mouse, in preview coordinates. Button down starts a drag (true) only
    // inside the visible page of a preview of the given size.
    bool OnButtonDown(POINT point, int h, int v, SIZE preview);
    void OnMouseMove(POINT point, int h, int v);
    void OnButtonUp(int h, int v);
    bool IsDragging() const noexcept { return m_bDragging; }
    StandardCursor Cursor() const noexcept { return m_cursor; }

    // Radio indexes of the area (0 to 2) and pasting (0, 1) groups.
    void OnRegionRadio(int index);
    void OnPastingRadio(int index);
    int RegionRadio() const noexcept { return m_nRegion - 2; }
    int PastingRadio() const noexcept { return m_nPastingType - 1; }

    void OnOk(int h, int v);

    UINT GuideBitmap() const;
    RECT GuideMarker(const RECT& client) const;

private:
    enum class DragMode { None, Move, Resize };
    POINT_2D SnapPoint(POINT point) const;
    void StoreScroll(int h, int v) noexcept;
    void MoveSelection(POINT_2D point, int h, int v);
    void ResizeSelection(POINT_2D point, int h, int v);
    void TakeSelectionFromObject();
    void PlaceObject(const SelectionRect& rect);
    SelectionRect SelectionAtZoomOne(int h, int v) const;

    std::unique_ptr<CDrawObj> m_pSelection;
    SelectionRect m_zoomedSelection{};
    SelectionRect m_selectionAtOne{};
    double m_dZoomFactor = 1.0;
    int m_nZoom = kZoomMin;
    int m_nPrevZoom = kZoomMin;
    double m_dStoredH = 0;
    double m_dStoredV = 0;
    bool m_bSettled = true;
    bool m_bDragging = false;
    bool m_bChanged = false;
    DragMode m_mode = DragMode::None;
    int m_nHandle = 0;
    POINT_2D m_handleStart{};
    POINT_2D m_startPoint{};
    POINT_2D m_lastPoint{};
    StandardCursor m_cursor = StandardCursor::Arrow;
};

}  // namespace dialogs
