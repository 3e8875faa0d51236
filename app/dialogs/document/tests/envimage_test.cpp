/*
 * Tests the envelope background image model: zoom snapping and the zoom slider, scroll ranges and
 * positions, and pixel snapping. They also cover dragging and resizing the selection in a preview,
 * the cursor, the area and pasting radios, and the guide bitmap and marker. Selection tests use a
 * fixture with a 500 x 400 page in a 300 x 300 preview. The model keeps the selection in page
 * pixels (m_selection) and in preview pixels (Selection()). Each mouse or zoom step is followed by
 * PrepareSelection with the current scroll, which moves the selection into the preview.
 */
#include "dialogs/envimage.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs;

// Compares the four page-pixel edges of m_selection exactly, as doubles.
void ExpectEdges(const SelectionRect& r, double left, double top, double right, double bottom) {
    EXPECT_DOUBLE_EQ(r.left, left);
    EXPECT_DOUBLE_EQ(r.top, top);
    EXPECT_DOUBLE_EQ(r.right, right);
    EXPECT_DOUBLE_EQ(r.bottom, bottom);
}

// Checks a preview rectangle given as origin and size, not as edges.
void ExpectRect(const DBLRECT& r, double x, double y, double width, double height) {
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, width);
    EXPECT_DOUBLE_EQ(r.height, height);
}

// Overload for whole-number RECTs given as four edges, as the guide marker is returned.
void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// Zoom moves in steps of 25 toward the proposed value, between 25 and 200. A value on a step is
// kept (50 to 75 gives 75). A value between steps goes to the next step in the direction of change
// (100 to 101 gives 125, 100 to 99 gives 75). Values past either end clamp (190 to 260 gives 200).
TEST(EnvelopeImageZoom, SnapsToStepsInTheDirectionOfTheChange) {
    const struct {
        int current;
        int proposed;
        int zoom;
    } cases[] = {
        {50, 60, 75},    {75, 60, 50},  {25, 25, 25},    {25, 10, 25}, {190, 260, 200},
        {100, 101, 125}, {100, 99, 75}, {100, 100, 100}, {50, 75, 75}, {200, 0, 25},
    };
    for (const auto& c : cases) {
        // The trace key packs both inputs into one number, for example 50 and 60 give 50060.
        SCOPED_TRACE(c.current * 1000 + c.proposed);
        EXPECT_EQ(SnapZoom(c.current, c.proposed), c.zoom);
    }
}

// A 500 x 400 page opens at 25%. The first PageUp stays at 25 and returns true. The following
// PageDown moves to 50 but returns false until OnZoomSettled is called. Once the zoom has settled,
// the thumb at 60 snaps upward from 50 to 75.
TEST(EnvelopeImageZoom, SliderStepsAndSettling) {
    CSelectEnvBackGroundImageModel model;
    model.m_pageSize = {500, 400};
    model.Initialise();
    EXPECT_EQ(model.ZoomText(), u"25%");
    EXPECT_TRUE(model.OnZoomSlider(SliderAction::PageUp, 0));
    EXPECT_EQ(model.Zoom(), 25);
    EXPECT_FALSE(model.OnZoomSlider(SliderAction::PageDown, 0));  // not settled yet
    EXPECT_EQ(model.Zoom(), 50);
    model.OnZoomSettled();
    EXPECT_TRUE(model.OnZoomSlider(SliderAction::Thumb, 60));
    EXPECT_EQ(model.Zoom(), 75);
    model.OnZoomSlider(SliderAction::Other, 0);
    EXPECT_EQ(model.Zoom(), 75);
    model.OnZoomSlider(SliderAction::Thumb, 200);
    // Right after the thumb sets 200, a PageDown leaves the zoom at 200.
    model.OnZoomSlider(SliderAction::PageDown, 0);
    EXPECT_EQ(model.Zoom(), 200);
    EXPECT_EQ(model.ZoomText(), u"200%");
}

TEST(EnvelopeImageScroll, RangesAndPositions) {
    const struct {
        double page;
        int client;
        double zoom;
        int max;
        int pageSize;
    } ranges[] = {
        {500, 300, 0.5, 0, 1},  // 250 fits
        {500, 300, 1.0, 500, 300},
        {600.9, 300, 0.5, 300, 300},  // 600 * 0.5 does not fit: the range takes the whole size
        {599.9, 300, 0.5, 0, 1},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.page);
        const ScrollRange range = PreviewScrollRange(c.page, c.client, c.zoom);
        EXPECT_EQ(range.max, c.max);
        EXPECT_EQ(range.page, c.pageSize);
    }
    // A line step moves by 10 and a page step by 50. Results clamp to 0 and to 500 - 300 + 1 =
    // 201. Thumb takes the given position, and any other action keeps the current one.
    const ScrollRange range{500, 300};  // positions 0 to 201
    EXPECT_EQ(ScrollPosition(100, ScrollAction::LineDown, 0, range), 110);
    EXPECT_EQ(ScrollPosition(100, ScrollAction::LineUp, 0, range), 90);
    EXPECT_EQ(ScrollPosition(100, ScrollAction::PageDown, 0, range), 150);
    EXPECT_EQ(ScrollPosition(30, ScrollAction::PageUp, 0, range), 0);
    EXPECT_EQ(ScrollPosition(180, ScrollAction::PageDown, 0, range), 201);
    EXPECT_EQ(ScrollPosition(100, ScrollAction::Thumb, 42, range), 42);
    EXPECT_EQ(ScrollPosition(100, ScrollAction::Other, 42, range), 100);
    // A range that does not scroll keeps the position at 0 even for a line step.
    EXPECT_EQ(ScrollPosition(0, ScrollAction::LineDown, 0, {0, 1}), 0);
}

// The expected values fit rounding the point to whole page pixels and back: 7 at 2.0 is 3.5 page
// pixels, rounded to 4, which gives 8. 4 at 1.5 is 2.67, rounded to 3, which gives 4.5 and then 5.
TEST(EnvelopeImageScroll, PointsSnapToWholePagePixels) {
    EXPECT_EQ(SnapToPagePixel(3, 0.25), 3);
    EXPECT_EQ(SnapToPagePixel(1, 1.5), 2);
    EXPECT_EQ(SnapToPagePixel(2, 1.5), 2);
    EXPECT_EQ(SnapToPagePixel(4, 1.5), 5);
    EXPECT_EQ(SnapToPagePixel(7, 2.0), 8);
}

// A page of 500 x 400 pixels in a 300 x 300 preview.
class EnvelopeImage : public ::testing::Test {
protected:
    // Initialise picks 25% for this page, and PrepareSelection(0, 0) places the selection in the
    // preview with no scroll.
    void SetUp() override {
        model.m_pageSize = {500, 400};
        model.Initialise();
        model.PrepareSelection(0, 0);
    }
    // Runs one whole press, move, prepare and release at scroll (h, v). The ASSERT stops only this
    // helper if the press is refused, and the failure is still recorded.
    void Drag(POINT from, POINT to, int h = 0, int v = 0) {
        ASSERT_TRUE(model.OnButtonDown(from, h, v, kPreview));
        model.OnMouseMove(to, h, v);
        model.PrepareSelection(h, v);
        model.OnButtonUp(h, v);
    }

    static constexpr SIZE kPreview{300, 300};
    CSelectEnvBackGroundImageModel model;
};

// The default selection is 300 x 80 page pixels, centred: (500 - 300) / 2 = 100 and (400 - 80) / 2
// = 160. At 25% that is 25, 40, 75, 20. OK at no scroll leaves the page edges as they were.
TEST_F(EnvelopeImage, OpensWithTheSelectionInTheMiddleAtAQuarter) {
    ExpectEdges(model.m_selection, 100, 160, 400, 240);
    ExpectRect(model.Selection().GetRect(), 25, 40, 75, 20);
    EXPECT_TRUE(model.Selection().IsSelected());
    model.OnOk(0, 0);
    ExpectEdges(model.m_selection, 100, 160, 400, 240);
}

// At 50% the preview rectangle doubles to 50, 80, 150, 40. Scrolling by (20, 10) only shifts it in
// the preview, not on the page.
TEST_F(EnvelopeImage, SelectionStaysOnThePageThroughZoomAndScroll) {
    model.OnZoomSlider(SliderAction::PageDown, 0);
    model.PrepareSelection(0, 0);
    ExpectRect(model.Selection().GetRect(), 50, 80, 150, 40);
    model.PrepareSelection(20, 10);
    ExpectRect(model.Selection().GetRect(), 30, 70, 150, 40);
    ExpectEdges(model.m_selection, 100, 160, 400, 240);

    // A drag at the scrolled position, then a zoom back: still the same place.
    Drag({100, 90}, {110, 90}, 20, 10);
    // A 10-pixel drag at 50% moves 20 page pixels: 100 becomes 120 and 400 becomes 420. At 25%
    // that is 120 x 0.25 = 30.
    ExpectEdges(model.m_selection, 120, 160, 420, 240);
    model.OnZoomSlider(SliderAction::PageUp, 0);
    model.PrepareSelection(0, 0);
    ExpectRect(model.Selection().GetRect(), 30, 40, 75, 20);
    model.OnOk(0, 0);
    ExpectEdges(model.m_selection, 120, 160, 420, 240);
}

// A 150-pixel drag at 25% would put the left edge at 175. It stops at 50 because 500 x 0.25 = 125
// is where the page ends.
TEST_F(EnvelopeImage, MovingStopsAtThePagesRightEdge) {
    Drag({50, 50}, {200, 50});
    ExpectRect(model.Selection().GetRect(), 50, 40, 75, 20);  // 50 + 75 = 125, the page's width
    model.OnOk(0, 0);
    ExpectEdges(model.m_selection, 200, 160, 500, 240);

    // At 100 % scrolled by 50: the edge is where the page ends in the preview.
    model.OnZoomSlider(SliderAction::Thumb, 100);
    model.PrepareSelection(50, 0);
    // At 100% scrolled by 50, the left edge 200 shows at 150 and the right edge reaches 450 = 500
    // - 50, the page's end, so the next drag cannot move it.
    ExpectRect(model.Selection().GetRect(), 150, 160, 300, 80);
    Drag({200, 200}, {290, 200}, 50, 0);
    ExpectRect(model.Selection().GetRect(), 150, 160, 300, 80);
    model.OnOk(50, 0);
    ExpectEdges(model.m_selection, 200, 160, 500, 240);
}

// The bottom-right handle is at 25 + 75 = 100 and 40 + 20 = 60. Dragging it to (290, 290) clamps
// to the page end (125, 100), which gives a size of 100 x 60. The top-left handle then clamps to
// the preview origin, so the selection covers the whole page.
TEST_F(EnvelopeImage, ResizingKeepsTheHandleBetweenThePreviewOriginAndThePageEnd) {
    Drag({100, 60}, {290, 290});  // the bottom-right handle
    ExpectRect(model.Selection().GetRect(), 25, 40, 100, 60);
    Drag({25, 40}, {-50, -50});  // the top-left handle
    ExpectRect(model.Selection().GetRect(), 0, 0, 125, 100);
    model.OnOk(0, 0);
    ExpectEdges(model.m_selection, 0, 0, 500, 400);
}

// At 25% the page covers only 125 x 100 of the preview. (200, 50) is right of that and (50, 150)
// is below it. With a preview only 40 wide, x = 50 is outside it. A move with no drag under way
// leaves the selection where it was.
TEST_F(EnvelopeImage, ButtonDownOutsideTheVisiblePageStartsNoDrag) {
    EXPECT_FALSE(model.OnButtonDown({200, 50}, 0, 0, kPreview));  // right of the page
    EXPECT_FALSE(model.OnButtonDown({50, 150}, 0, 0, kPreview));  // below it
    EXPECT_FALSE(model.IsDragging());
    EXPECT_FALSE(model.OnButtonDown({50, 50}, 0, 0, {40, 300}));  // beyond the preview
    model.OnMouseMove({200, 50}, 0, 0);
    ExpectRect(model.Selection().GetRect(), 25, 40, 75, 20);

    // Pressed on the page outside the selection: a drag that changes nothing.
    ASSERT_TRUE(model.OnButtonDown({5, 5}, 0, 0, kPreview));
    model.OnMouseMove({60, 60}, 0, 0);
    EXPECT_EQ(model.Cursor(), StandardCursor::Arrow);
    model.OnButtonUp(0, 0);
    ExpectRect(model.Selection().GetRect(), 25, 40, 75, 20);
}

// (50, 50) lies inside the selection, which spans 25 to 100 across and 40 to 60 down. (100, 60) is
// its bottom-right corner, and (10, 90) is on the page but outside it.
TEST_F(EnvelopeImage, CursorFollowsWhatLiesUnderTheMouse) {
    model.OnMouseMove({50, 50}, 0, 0);
    EXPECT_EQ(model.Cursor(), StandardCursor::SizeAll);
    model.OnMouseMove({100, 60}, 0, 0);
    EXPECT_EQ(model.Cursor(), StandardCursor::SizeNWSE);
    model.OnMouseMove({10, 90}, 0, 0);
    EXPECT_EQ(model.Cursor(), StandardCursor::Arrow);
}

// The cases share one model and run in order. A region radio r sets m_nRegion to r + 2 and a
// pasting radio p sets m_nPastingType to p + 1. An index out of range (region 3, pasting 5 or -1)
// keeps the previous value, which here comes from the case before.
TEST_F(EnvelopeImage, RadiosChooseTheAreaAndThePasting) {
    const struct {
        int region;
        int pasting;
        int regionOut;
        int pastingOut;
    } cases[] = {{2, 1, 4, 2}, {0, 0, 2, 1}, {1, 5, 3, 1}, {3, -1, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        model.OnRegionRadio(c.region);
        model.OnPastingRadio(c.pasting);
        EXPECT_EQ(model.m_nRegion, c.regionOut);
        EXPECT_EQ(model.m_nPastingType, c.pastingOut);
        EXPECT_EQ(model.RegionRadio(), c.regionOut - 2);
    }
}

// Some inputs share a bitmap: region 2 with pasting 1 or 2 on paper 261 gives the same id. So does
// region 4 on paper 9, and region 5.
TEST(EnvelopeImageGuide, BitmapByAreaOrientationPastingAndPaper) {
    const struct {
        int region;
        int orientation;
        int pasting;
        int paper;
        UINT bitmap;
    } cases[] = {
        {2, 0, 1, 261, 32975}, {2, 0, 2, 261, 32975}, {2, 1, 1, 262, 40053}, {3, 0, 2, 263, 40057},
        {3, 1, 1, 261, 32977}, {4, 0, 2, 261, 33000}, {4, 0, 1, 261, 32973}, {4, 1, 2, 263, 40063},
        {4, 1, 1, 262, 40051}, {4, 0, 1, 9, 32975},   {5, 0, 1, 261, 32975},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitmap);
        EXPECT_EQ(GuideBitmapId(c.region, c.orientation, c.pasting, c.paper), c.bitmap);
    }
}

// Guide clients sized so that one sheet millimetre is one pixel each way.
TEST(EnvelopeImageGuide, MarkerInTheAreaBox) {
    // The marker keeps the selection's shape. Whole sheet by pasting 2: 219 x 160 and a 100 x 50
    // selection give 219 x 109. A tall 10 x 20 in the 219 x 82 front panel fills the height, which
    // gives 41 x 82. Pasting 1 uses the size in millimetres (20 x 100).
    const RECT upright261{0, 0, 363, 378};
    const RECT turned262{0, 0, 403, 363};
    // Whole sheet by pasting 2 (219 x 160): twice as wide as high fills the width.
    ExpectRect(GuideMarkerRect(upright261, 4, 0, 2, 261, 100, 50), 72, 36, 291, 145);
    // Front panel (219 x 82), pasting 1: the size in millimetres, centred.
    ExpectRect(GuideMarkerRect(upright261, 2, 0, 1, 261, 100, 50), 131, 96, 231, 146);
    // A tall selection by pasting 2 fills the height.
    ExpectRect(GuideMarkerRect(upright261, 2, 0, 2, 261, 10, 20), 161, 80, 202, 162);
    // Back panel of the long sheet turned (70 x 219).
    ExpectRect(GuideMarkerRect(turned262, 3, 1, 1, 262, 20, 100), 35, 131, 55, 231);
    // An empty selection is not scaled.
    ExpectRect(GuideMarkerRect(upright261, 4, 0, 2, 261, 0, 50), 181, 65, 181, 115);
}

// OnRegionRadio(1) selects region 3. The marker's size is the selection in millimetres, rounded:
// 76.2 gives 76 and 50.8 gives 51.
TEST(EnvelopeImageGuide, ModelMeasuresTheSelectionInMillimetres) {
    CSelectEnvBackGroundImageModel model;
    model.m_pageSize = {480, 960};  // a selection of 288 x 192 pixels: 76.2 x 50.8 mm at 96 dpi
    model.Initialise();
    model.OnRegionRadio(1);
    const RECT marker = model.GuideMarker({0, 0, 363, 378});
    EXPECT_EQ(marker.right - marker.left, 76);
    EXPECT_EQ(marker.bottom - marker.top, 51);
    EXPECT_EQ(model.GuideBitmap(), 32974U);
}

}  // namespace
