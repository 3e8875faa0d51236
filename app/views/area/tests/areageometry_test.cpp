// The area views' canvas, coordinates, zoom steps and marked rectangle,
// without a window.
#include "views/areageometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using views::AreaScrollBar;
using views::CAreaGeometry;
using views::CAreaMarking;
using views::MarkRect;

// Page size shared by every test; most tests use 96 dpi and a 400 by 300 client.
constexpr DBLSIZE kPage{800, 1100};

CAreaGeometry Geometry(unsigned int dpi, int zoom, SIZE client = {400, 300}) {
    CAreaGeometry geometry(dpi);
    geometry.SetPageSize(kPage);
    geometry.SetClientSize(client);
    // Set up, so canvases smaller than the client are centred.
    geometry.SetDocumentSetUp(true);
    geometry.SetZoom(zoom);
    geometry.UpdateScrollLayout(nullptr);
    return geometry;
}

// Lets EXPECT_TRUE compare RECT values field by field.
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(AreaGeometry, ZoomMovesOneStepInTheSlidersDirection) {
    struct Case {
        int slider;
        int current;
        int next;
    };
    // The next step depends only on direction: 50 towards 200 still gives 75, 25 stays at
    // kMinZoom, and 300 above the table comes down to 200.
    const Case cases[] = {
        {200, 50, 75},  // however far the slider went
        {25, 100, 75}, {75, 50, 75}, {175, 175, 200}, {200, 200, 200},
        {30, 10, 25},  {10, 25, 25}, {250, 300, 200}, {60, 60, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slider) + " from " + std::to_string(c.current));
        EXPECT_EQ(CAreaGeometry::StepZoom(c.slider, c.current), c.next);
    }
}

TEST(AreaGeometry, ZoomLabelPadsThePercentSignBelowAHundred) {
    EXPECT_EQ(CAreaGeometry::ZoomLabel(50), u"50  %");
    EXPECT_EQ(CAreaGeometry::ZoomLabel(99), u"99  %");
    EXPECT_EQ(CAreaGeometry::ZoomLabel(100), u"100%");
    EXPECT_EQ(CAreaGeometry::ZoomLabel(125), u"125%");
}

TEST(AreaGeometry, ClientPointsInCanvasAndPageCoordinates) {
    struct Case {
        const char* name;
        unsigned int dpi;
        int zoom;
        POINT scroll;  // where the bars are moved to
        POINT client;
        POINT_2D canvas;
        POINT page;
    };
    // At 96 dpi and 50 % the margin is 50, so client (150, 250) becomes page ((150 - 50) / 0.5,
    // (250 - 50) / 0.5) = (200, 400).
    const Case cases[] = {
        {"margin 50 at 50 %", 96, 50, {0, 0}, {150, 250}, {150, 250}, {200, 400}},
        {"page corner", 96, 50, {0, 0}, {50, 50}, {50, 50}, {0, 0}},
        {"scrolled", 96, 100, {120, 40}, {30, 60}, {150, 100}, {50, 0}},
        {"margin 75 at 144 dpi", 144, 50, {0, 0}, {150, 250}, {150, 250}, {150, 350}},
        // 25 %: a 250 pixel canvas centred in 400 pixels, offset -75.
        {"centred", 96, 25, {0, 0}, {100, 50}, {25, 50}, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAreaGeometry geometry = Geometry(c.dpi, c.zoom);
        // In the scrolled case at 100 %, the canvas is 1000 by 1300 with margin 100; scroll 120
        // plus client 30 gives canvas 150 and page 150 - 100 = 50.
        geometry.ScrollTo(true, c.scroll.x);
        geometry.ScrollTo(false, c.scroll.y);
        const POINT_2D canvas = geometry.ClientToCanvas(c.client);
        EXPECT_DOUBLE_EQ(canvas.x, c.canvas.x);
        EXPECT_DOUBLE_EQ(canvas.y, c.canvas.y);
        const POINT page = geometry.ClientToPage(c.client);
        EXPECT_EQ(page.x, c.page.x);
        EXPECT_EQ(page.y, c.page.y);
    }
}

TEST(AreaGeometry, SmallPageIsCentredAndTheBarsStillCoverTheCanvas) {
    // 25 %: canvas 250 x 325 in a 400 x 300 client.
    const CAreaGeometry small = Geometry(96, 25);
    // The horizontal offset is (250 - 400) / 2; the canvas is taller than the client, so nothing
    // is centred down.
    EXPECT_EQ(small.GetCentringOffset().x, -75);
    EXPECT_EQ(small.GetCentringOffset().y, 0);
    EXPECT_EQ(small.Horizontal(), (AreaScrollBar{250, 400, 0}));
    EXPECT_EQ(small.Vertical(), (AreaScrollBar{325, 300, 0}));
    // The centring of -75 less the margin of 25.
    EXPECT_EQ(small.PageOrigin().x, -100);

    // Not set up: nothing is centred.
    CAreaGeometry unset(96);
    unset.SetPageSize(kPage);
    unset.SetClientSize({400, 300});
    unset.SetZoom(25);
    unset.UpdateScrollLayout(nullptr);
    EXPECT_EQ(unset.GetCentringOffset().x, 0);

    // An anchor comes to the client's centre, kept inside the bar's range.
    CAreaGeometry large = Geometry(96, 100);  // canvas 1000 x 1300
    const POINT_2D anchor{500, 1250};
    large.UpdateScrollLayout(&anchor);
    // 500 less half the client's 400 width gives 300; 1250 less 150 gives 1100, clamped to 1300 -
    // 300 = 1000.
    EXPECT_EQ(large.GetScrollPosition().x, 300);
    EXPECT_EQ(large.GetScrollPosition().y, 1000);
    EXPECT_DOUBLE_EQ(large.ClientCentreInCanvas().x, 500);
    // Without an anchor the positions stay.
    large.UpdateScrollLayout(nullptr);
    // The stored scroll is reused when no anchor is given.
    EXPECT_EQ(large.GetScrollPosition().x, 300);
}

TEST(AreaGeometry, RectangleIsKeptOnThePage) {
    // 50 %: the page spans 50 to 450 across and 50 to 600 down.
    const CAreaGeometry geometry = Geometry(96, 50);
    struct Case {
        const char* name;
        MarkRect in;
        MarkRect out;
    };
    // In the dropped case every coordinate is below the margin of 50; elsewhere 900 clamps to 450
    // across and to 600 down.
    const Case cases[] = {
        {"inside", {60, 70, 200, 300}, {60, 70, 200, 300}},
        {"wholly above and left: dropped", {10, 20, 49, 30}, {}},
        {"from the margin", {10, 20, 100, 120}, {50, 50, 100, 120}},
        {"beyond the page", {400, 500, 900, 900}, {400, 500, 450, 600}},
        {"dragged back into the margin", {200, 300, 5, 5}, {200, 300, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(geometry.ClampRect(c.in), c.out);
    }
}

// A drag over the page at 50 %, margin 50: client points are canvas points.
struct Drag {
    POINT from;
    POINT to;
};

TEST(AreaMarking, AnyDragDirectionMarksTheSameArea) {
    const CAreaGeometry geometry = Geometry(96, 50);
    // (100 - 50) * 2 = 100 and (150 - 50) * 2 = 200; likewise 300 and 500.
    const RECT expected{100, 200, 300, 500};  // page points of (100, 150) and (200, 300)
    const Drag drags[] = {
        {{100, 150}, {200, 300}},
        {{200, 300}, {100, 150}},
        {{200, 150}, {100, 300}},
        {{100, 300}, {200, 150}},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(std::to_string(drag.from.x) + "," + std::to_string(drag.from.y));
        CAreaMarking marking;
        marking.Press(geometry, drag.from);
        // A drag in between does not change where the release puts the second corner.
        EXPECT_TRUE(marking.Drag(geometry, {150, 200}));
        ASSERT_TRUE(marking.Release(geometry, drag.to));
        EXPECT_TRUE(marking.IsFinished());
        EXPECT_TRUE(marking.IsDrawn());
        EXPECT_TRUE(marking.MarkedArea(geometry) == expected);
        // The press and release points as dragged.
        const RECT dragged = marking.DraggedArea();
        // DraggedArea keeps the press and release corners unordered.
        EXPECT_EQ(dragged.left, (drag.from.x - 50) * 2);
        EXPECT_EQ(dragged.bottom, (drag.to.y - 50) * 2);
    }
}

TEST(AreaMarking, AreaBeyondThePageIsLimitedToIt) {
    const CAreaGeometry geometry = Geometry(96, 50);
    CAreaMarking marking;
    marking.Press(geometry, {20, 30});
    ASSERT_TRUE(marking.Release(geometry, {390, 420}));
    // The press maps to page (-60, -40) and the release to (680, 740); the negatives are held at
    // 0.
    EXPECT_TRUE(marking.MarkedArea(geometry) == (RECT{0, 0, 680, 740}));
    marking.Press(geometry, {300, 350});
    ASSERT_TRUE(marking.Release(geometry, {700, 900}));
    // The release maps to (1300, 1700), cut to the 800 by 1100 page, while the canvas rectangle
    // still has width and height after clamping.
    EXPECT_TRUE(marking.MarkedArea(geometry) == (RECT{500, 600, 800, 1100}));
}

TEST(AreaMarking, ReleaseWithoutWidthOrHeightOrOffThePageFinishesNothing) {
    const CAreaGeometry geometry = Geometry(96, 50);
    // The last two clamp to all zeros and to a single x of 450, leaving no width.
    const Drag drags[] = {
        {{100, 150}, {100, 300}},  // no width
        {{100, 150}, {250, 150}},  // no height
        {{10, 10}, {40, 45}},      // wholly above and left of the page
        {{500, 100}, {520, 300}},  // right of the page: clamped to its edge
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(std::to_string(drag.to.x) + "," + std::to_string(drag.to.y));
        CAreaMarking marking;
        marking.Press(geometry, drag.from);
        EXPECT_FALSE(marking.Release(geometry, drag.to));
        EXPECT_FALSE(marking.IsFinished());
        // A failed release leaves the marking open for the next press.
        EXPECT_TRUE(marking.IsMarking());
        EXPECT_FALSE(marking.TakeFinished());
    }
    // Moves and releases without a press are not a drag.
    CAreaMarking idle;
    EXPECT_FALSE(idle.Drag(geometry, {100, 100}));
    EXPECT_FALSE(idle.Release(geometry, {100, 100}));
    EXPECT_FALSE(idle.IsDrawn());
}

TEST(AreaMarking, UsedRectangleFollowsTheZoomAndKeepsItsPageArea) {
    CAreaGeometry geometry = Geometry(96, 50);
    CAreaMarking marking;
    marking.Press(geometry, {100, 150});
    ASSERT_TRUE(marking.Release(geometry, {200, 300}));
    // Not yet read: the zoom leaves it.
    marking.Rezoom(50, 100);
    EXPECT_EQ(marking.Rect(), (MarkRect{100, 150, 200, 300}));
    ASSERT_TRUE(marking.TakeFinished());
    EXPECT_TRUE(marking.IsUsed());
    // The finished rectangle is handed out only once.
    EXPECT_FALSE(marking.TakeFinished());
    marking.Rezoom(50, 100);
    geometry.SetZoom(100);
    // Doubled by the ratio of 50 to 100.
    EXPECT_EQ(marking.Rect(), (MarkRect{200, 300, 400, 600}));
    // The page area stays at the points of the original drag.
    EXPECT_TRUE(marking.MarkedArea(geometry) == (RECT{100, 200, 300, 500}));
    // The next press starts again.
    marking.Press(geometry, {400, 400});
    EXPECT_FALSE(marking.IsUsed());
    EXPECT_TRUE(marking.IsDragging());
    // The new press has no second corner yet.
    EXPECT_FALSE(marking.IsDrawn());
}

}  // namespace
