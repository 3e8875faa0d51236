// What an area-marking view decides without a window: the canvas around the
// page at the view's zoom with its margin, centring and scroll positions,
// client points in canvas and page coordinates, the zoom steps of the
// slider, and the rectangle the user drags with the page area it marks.
//
// Canvas coordinates are zoomed pixels of the scrollable canvas; the page
// lies at (m, m) of it, m the margin. Page coordinates are 96-DPI pixels of
// the unzoomed page, origin at its top-left corner.
#pragma once

#include <string>

#include "vqdlib/types.h"
#include "win32/base.h"

namespace views {

// The rectangle drawn over the canvas, as dragged: left and top the press
// point, right and bottom the current point. All zero: none.
struct MarkRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const MarkRect&) const = default;
};

// One scroll bar: range 0 to rangeMax, the page the client shows, the position.
struct AreaScrollBar {
    int rangeMax = 0;
    int page = 0;
    int position = 0;
    bool operator==(const AreaScrollBar&) const = default;
};

class CAreaGeometry {
public:
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 200;
    static constexpr int kZoomStep = 25;
    static constexpr int kFirstZoom = 50;

    explicit CAreaGeometry(unsigned int displayDpi) noexcept : m_dpi(displayDpi) {}

    // The page size the view's cache draws at (96-DPI pixels).
    void SetPageSize(DBLSIZE size) noexcept { m_page = size; }
    DBLSIZE GetPageSize() const noexcept { return m_page; }
    void SetClientSize(SIZE client) noexcept { m_client = client; }
    // Centring waits for a document that is set up.
    void SetDocumentSetUp(bool setUp) noexcept { m_setUp = setUp; }
    void SetZoom(int percent) noexcept { m_zoom = percent; }
    int GetZoom() const noexcept { return m_zoom; }
    double Zoom() const noexcept { return m_zoom / 100.0; }

    // int(DPI / 96 x 100) x zoom factor.
    double Margin() const noexcept;
    // The zoomed page plus the margin on each side.
    DBLSIZE CanvasSize() const noexcept;
    // The page's right and bottom edges on the canvas.
    double PageRight() const noexcept { return Margin() + m_page.width * Zoom(); }
    double PageBottom() const noexcept { return Margin() + m_page.height * Zoom(); }

    // Centring and scroll positions, the anchor (a canvas point) coming to
    // the client's centre, or the saved positions without one. A canvas
    // narrower than the client is centred with a negative offset.
    void UpdateScrollLayout(const POINT_2D* anchor);
    AreaScrollBar Horizontal() const noexcept { return m_horizontal; }
    AreaScrollBar Vertical() const noexcept { return m_vertical; }
    POINT GetCentringOffset() const noexcept { return m_centring; }
    POINT GetScrollPosition() const noexcept { return m_scroll; }
    // A scroll bar moved by the user; the position kept in its range.
    void ScrollTo(bool horizontal, int position) noexcept;

    POINT_2D ClientToCanvas(POINT client) const noexcept;
    POINT ClientToPage(POINT client) const noexcept;
    POINT_2D ClientCentreInCanvas() const noexcept;
    // The part of the canvas the client shows, and the origin of the page
    // drawn into it: (visible left - m, visible top - m).
    RECT VisibleCanvas() const noexcept;
    POINT PageOrigin() const noexcept;

    // The rectangle kept on the page: dropped when it lies wholly above and
    // left of it, else each side limited to the page's edges.
    MarkRect ClampRect(MarkRect rect) const noexcept;

    // The next zoom after the slider moved from current to slider: one step
    // of 25 in the slider's direction, between 25 and 200.
    static int StepZoom(int slider, int current) noexcept;
    // The status bar's text of a zoom: "50  %", "125%".
    static std::u16string ZoomLabel(int percent);

private:
    unsigned int m_dpi;
    DBLSIZE m_page{};
    SIZE m_client{};
    bool m_setUp = false;
    int m_zoom = kFirstZoom;
    POINT m_centring{};
    POINT m_scroll{};
    AreaScrollBar m_horizontal;
    AreaScrollBar m_vertical;
};

// The press, drag and release of the mouse over a view and the rectangle
// they leave: none, marking (press), finished (a release with width and
// height), used (its text read), marking again with the next press.
class CAreaMarking {
public:
    // The press: the old rectangle gone, the press point both corners'
    // start.
    void Press(const CAreaGeometry& geometry, POINT client);
    // While dragging: the current point as the second corner. False when
    // not dragging.
    bool Drag(const CAreaGeometry& geometry, POINT client);
    // The release: the drag ends; true when the rectangle has a width and a
    // height, and it is then finished.
    bool Release(const CAreaGeometry& geometry, POINT client);
    // A finished rectangle becomes used; false when none is finished.
    bool TakeFinished() noexcept;
    // After a zoom change: a used rectangle keeps its place on the page.
    void Rezoom(int oldPercent, int newPercent) noexcept;

    bool IsDragging() const noexcept { return m_dragging; }
    bool IsMarking() const noexcept { return m_marking; }
    bool IsFinished() const noexcept { return m_finished; }
    bool IsUsed() const noexcept { return m_used; }
    const MarkRect& Rect() const noexcept { return m_rect; }
    // Drawn when none of its coordinates is 0.
    bool IsDrawn() const noexcept;
    // The press and release points as dragged (page coordinates).
    RECT DraggedArea() const noexcept { return m_pageRect; }
    // The page area the rectangle marks: its corners ordered, so a drag in
    // any direction marks the same area, and kept on the page.
    RECT MarkedArea(const CAreaGeometry& geometry) const noexcept;

private:
    void SecondCorner(const CAreaGeometry& geometry, POINT client);

    MarkRect m_rect;
    RECT m_pageRect{};
    bool m_dragging = false;
    bool m_marking = false;
    bool m_finished = false;
    bool m_used = false;
};

}  // namespace views
