/*
 * Tests of CDrawObj, the base drawn object: size limits, dragging handles with and without
 * rotation, hit tests in page and view units, handle cursors, intersection with the turned shape,
 * invalidation in a view, the round trip through the attribute record, line styles on the pen,
 * selection drawing and the end of editing. Each test builds its own object, so no state passes
 * between tests. FakeView records the objects it was asked to invalidate. drawtest::Page supplies
 * a device context whose pixels and ink the tests read.
 */
#include "document/drawobj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "document/drawtext.h"
#include "drawtest.h"

namespace {

using drawtest::ExpectRect;
using drawtest::FakeView;
using drawtest::Mm;

// A rectangle whose pen the test reads.
class ProbeRect : public CDrawRect {
public:
    using CDrawObj::Pen;
};

// Rotation goes through floating trigonometry, so points are compared within a tolerance per
// coordinate rather than exactly.
void ExpectPoint(POINT_2D actual, POINT_2D expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The magnitude is kept between 1 mm and 500 mm while its sign stays: 0.5 mm becomes 1 mm, -600 mm
// becomes -500 mm, and zero becomes +1 mm.
TEST(DrawObj, WidthAndHeightAreClampedBySign) {
    struct Case {
        double requested;
        double kept;
    };
    const Case cases[] = {
        {Mm(0.5), Mm(1)},     {Mm(-0.5), Mm(-1)}, {Mm(600), Mm(500)},
        {Mm(-600), Mm(-500)}, {0, Mm(1)},         {Mm(20), Mm(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        CDrawObj object;
        object.SetRect({10, 10, 50, 50}, FALSE);
        object.SetWidth(c.requested);
        object.SetHeight(c.requested);
        EXPECT_DOUBLE_EQ(object.GetRect().width, c.kept);
        EXPECT_DOUBLE_EQ(object.GetRect().height, c.kept);
    }
}

// The object turns about its centre, so a bare width change would shift every corner; handle 1
// must come back to where it was within 1e-3.
TEST(DrawObj, SetWidthKeepsTheTopLeftCornerOfARotatedObjectInPlace) {
    CDrawObj object;
    object.SetRect({100, 100, 80, 40}, FALSE);
    object.SetRotation(30);
    const POINT_2D corner = object.GetHandlePos(1, TRUE);
    object.SetWidth(160);
    object.SetHeight(20);
    EXPECT_EQ(object.GetAngle(), 30);
    ExpectPoint(object.GetHandlePos(1, TRUE), corner, 1e-3);
}

TEST(DrawObj, DraggingAHandleKeepsTheOppositeOneInPlace) {
    CDrawObj object;
    object.SetRect({10, 10, 100, 50}, FALSE);
    // Handle 1 at (10, 10) stays put, so width is 200 - 10 = 190 and height is 100 - 10 = 90.
    object.MoveHandleTo(5, {200, 100});
    ExpectRect(object.GetRect(), {10, 10, 190, 90}, 1e-4);

    // Past the opposite corner: a negative size, written normalised.
    object.MoveHandleTo(1, {250, 150});
    // Handle 5 at (200, 100) is now the anchor, so width is 200 - 250 = -50; the rectangle keeps
    // the negative size while the bound rect and the record are normalised to x 200, width 50.
    ExpectRect(object.GetRect(), {250, 150, -50, -50}, 1e-4);
    ExpectRect(object.GetBoundRect(), {200, 100, 50, 50}, 1e-4);
    const GraphicsRecordPtr record = object.WriteAttribute();
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->x, 200, 1e-4);
    EXPECT_NEAR(record->width, 50, 1e-4);

    // Turned by 30 degrees, every handle's opposite stays on the page.
    for (int handle = 1; handle <= 8; ++handle) {
        SCOPED_TRACE(handle);
        CDrawObj turned;
        turned.SetRect({100, 100, 120, 60}, FALSE);
        turned.SetRotation(30);
        // Handles run 1 to 8 round the rectangle, so adding four wraps to the opposite one: 1
        // gives 5, 5 gives 1, 8 gives 4.
        const int opposite = (handle + 3) % 8 + 1;
        const POINT_2D anchor = turned.GetHandlePos(opposite, TRUE);
        const POINT_2D grabbed = turned.GetHandlePos(handle, TRUE);
        turned.MoveHandleTo(handle, {grabbed.x + 17, grabbed.y - 9});
        ExpectPoint(turned.GetHandlePos(opposite, TRUE), anchor, 2e-3);
        EXPECT_EQ(turned.GetAngle(), 30);
    }
}

TEST(DrawObj, ResizingStopsAtTheSizeLimitsWithTheDraggedEdgeBack) {
    CDrawObj object;
    const DBLRECT rect{100, 100, 50, 50};
    int anchor = 0;
    // Handle 1 dragged to within half a millimetre of the opposite corner.
    const DBLRECT small =
        object.ComputeResizeRect(rect, 1, {150 - Mm(0.5), 150 - Mm(0.5)}, &anchor);
    // The anchor reported is the handle held fixed; at 0.5 mm the size falls under the 1 mm limit
    // and the expected rect has its original corner with 1 mm sides.
    EXPECT_EQ(anchor, 5);
    ExpectRect(small, {100, 100, Mm(1), Mm(1)}, 1e-9);
    // Width would be 700 mm, so it stops at 500 mm; height is 120 - 100 = 20, and handle 1 is the
    // anchor.
    const DBLRECT large = object.ComputeResizeRect(rect, 5, {100 + Mm(700), 120}, &anchor);
    EXPECT_EQ(anchor, 1);
    ExpectRect(large, {100, 100, Mm(500), 20}, 1e-9);
    // Handle 9 is no handle: the rect comes back unchanged and the -7 shows the anchor is left
    // unwritten.
    anchor = -7;
    ExpectRect(object.ComputeResizeRect(rect, 9, {0, 0}, &anchor), rect, 1e-9);
    EXPECT_EQ(anchor, -7);
}

TEST(DrawObj, HitTestsOfBodyAndHandles) {
    CDrawObj object;
    object.SetRect({100, 100, 100, 40}, FALSE);
    struct Case {
        POINT_2D point;
        int hit;
    };
    // A result of 0 is the body, 1 to 8 a handle and -1 a miss; (99, 99) and (203, 96) hit by the
    // tolerance around corners 1 and 3.
    const Case plain[] = {
        {{150, 120}, 0}, {{99, 99}, 1},   {{150, 100}, 2}, {{203, 96}, 3},  {{200, 120}, 4},
        {{200, 140}, 5}, {{150, 140}, 6}, {{100, 140}, 7}, {{100, 120}, 8}, {{150, 160}, -1},
    };
    for (const Case& c : plain) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(object.HitTest(c.point, TRUE), c.hit);
    }
    // With FALSE, handles are not tested, so only points inside the body hit.
    EXPECT_EQ(object.HitTest({99, 99}, FALSE), -1);
    EXPECT_EQ(object.HitTest({101, 101}, FALSE), 0);

    // Turned a quarter about its centre (150, 120) it stands upright.
    object.SetRotation(90);
    EXPECT_EQ(object.HitTest({190, 120}, TRUE), -1);
    EXPECT_EQ(object.HitTest({150, 165}, TRUE), 0);
    const POINT_2D handle3 = object.GetHandlePos(3, TRUE);
    ExpectPoint(handle3, {170, 170}, 1e-3);
    EXPECT_EQ(object.HitTest(handle3, TRUE), 3);

    // In a view at zoom 2 a handle is 9 client pixels, 4.5 page units.
    object.SetRotation(0);
    FakeView view;
    view.zoom = 2;
    view.origin = {30, 40};
    // At zoom 2 half a handle is 2.25 page units: (203, 97) lies 3 units from corner (200, 100)
    // and misses, while (201.5, 98.5) lies 1.5 away and hits; the page-only test at (203, 97) uses
    // a wider tolerance and hits.
    EXPECT_EQ(object.HitTestInView({203, 97}, view, TRUE), -1);
    EXPECT_EQ(object.HitTestInView({201.5, 98.5}, view, TRUE), 3);
    EXPECT_EQ(object.HitTest({203, 97}, TRUE), 3);
}

TEST(DrawObj, HandleCursorsTurnWithTheObject) {
    CDrawObj object;
    object.SetRect({0, 0, 100, 50}, FALSE);
    struct Case {
        int angle;
        int handle;
        StandardCursor cursor;
    };
    // The cursor follows the handle's direction plus the angle: the right handle gives SizeWE at 0
    // and 180, SizeNWSE at 45 and SizeNS at 90; the body gives SizeAll and handle 9 gives Arrow.
    const Case cases[] = {
        {0, 4, StandardCursor::SizeWE},     {0, 8, StandardCursor::SizeWE},
        {0, 2, StandardCursor::SizeNS},     {0, 1, StandardCursor::SizeNWSE},
        {0, 3, StandardCursor::SizeNESW},   {45, 4, StandardCursor::SizeNWSE},
        {45, 8, StandardCursor::SizeNWSE},  {90, 4, StandardCursor::SizeNS},
        {135, 4, StandardCursor::SizeNESW}, {180, 4, StandardCursor::SizeWE},
        {200, 1, StandardCursor::SizeNWSE}, {225, 5, StandardCursor::SizeNS},
        {300, 7, StandardCursor::SizeNS},   {340, 6, StandardCursor::SizeNS},
        {45, 0, StandardCursor::SizeAll},   {45, 9, StandardCursor::Arrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees, handle " << c.handle);
        object.SetRotation(c.angle);
        EXPECT_EQ(object.GetHandleCursor(c.handle), c.cursor);
    }
}

TEST(DrawObj, IntersectsRectFollowsTheTurnedShape) {
    CDrawObj object;
    object.SetRect({100, 100, 100, 100}, FALSE);
    object.SetRotation(45);  // a diamond about (150, 150)
    EXPECT_TRUE(object.IntersectsRect({140, 140, 160, 160}));
    // Inside the diamond's bounding box, outside the diamond.
    EXPECT_FALSE(object.IntersectsRect({80, 80, 100, 100}));
    EXPECT_TRUE(object.IntersectsRect({160, 160, 140, 140}));  // corners in either order
    const DBLRECT box = object.GetTransformedBoundRect();
    EXPECT_NEAR(box.width, 100 * std::sqrt(2.0), 1e-3);
    // A line of no width still meets what crosses it.
    CDrawObj line;
    line.SetRect({10, 10, 0, 50}, FALSE);
    // The line sits at x 10 from y 10 to 60; the rect from x 0 to 20 crosses it, the one from x 12
    // does not.
    EXPECT_TRUE(line.IntersectsRect({0, 20, 20, 30}));
    EXPECT_FALSE(line.IntersectsRect({12, 20, 20, 30}));
}

TEST(DrawObj, MovesInAViewInvalidateBeforeAndAfter) {
    CDrawObj object;
    FakeView view;
    object.MoveTo({5, 6, 7, 8}, view, FALSE);
    // MoveTo invalidates the object at its old place and at its new one.
    EXPECT_EQ(view.invalidated, (std::vector<CDrawObj*>{&object, &object}));
    object.Offset(10, -6);
    // Offset shifts the rect without a view: 5 + 10 = 15 and 6 - 6 = 0.
    ExpectRect(object.GetRect(), {15, 0, 7, 8}, 1e-9);
    view.invalidated.clear();
    object.MoveHandleToInView(5, {30, 30}, view);
    EXPECT_EQ(view.invalidated.size(), 4U);  // the resize and the shift back
}

TEST(DrawObj, TheRecordCarriesTheObjectByteForByte) {
    CDrawObj object;
    object.SetObjectId(41);
    object.SetAuxValue(3);
    object.SetRegion(REGIONTYPE_BACK);
    object.SetRect({100, 20, -30, 10}, FALSE);
    object.SetPenColor({0xFF, 0x00, 0x00, 0xFF, 0});   // opaque blue, shown
    object.SetFillColor({0x80, 0x10, 0x20, 0x30, 1});  // no fill
    object.SetPenWidth(2.5);
    object.SetDashStyle(LINEDASHTYPE_DASH_DOT);
    object.SetRotation(90);

    // Written into a buffer of exactly the class's size (128 bytes).
    auto* record = static_cast<GRAPHICSOBJECTATTRIBUTE*>(std::malloc(kShapeRecordSize));
    std::memset(record, 0xEE, kShapeRecordSize);
    GRAPHICSOBJECTATTRIBUTE* written = record;
    // GetAttribute is handed a pointer to the buffer; the pointer coming back unchanged shows it
    // wrote in place.
    object.GetAttribute(&written);
    ASSERT_EQ(written, record);
    const auto* bytes = reinterpret_cast<const BYTE*>(record);
    EXPECT_EQ(record->id, 41U);
    EXPECT_EQ(record->auxiliary, 3U);
    EXPECT_EQ(record->type, GRAPHICSOBJECTTYPE_TEXTBLOCK);
    EXPECT_EQ(record->region, REGIONTYPE_BACK);
    // The negative width is normalised: x 100 - 30 = 70, width 30.
    EXPECT_EQ(record->x, 70);
    EXPECT_EQ(record->width, 30);
    const BYTE fill[] = {0x80, 0x10, 0x20, 0x30, 1}, pen[] = {0xFF, 0x00, 0x00, 0xFF, 0};
    // The fill colour takes bytes 48 to 52 and the pen colour bytes 53 to 57, five bytes each.
    EXPECT_EQ(std::memcmp(bytes + 48, fill, 5), 0);
    EXPECT_EQ(std::memcmp(bytes + 53, pen, 5), 0);
    EXPECT_EQ(bytes[58], 0xEE);  // unused bytes are not written
    EXPECT_EQ(bytes[124], 0xEE);
    // At 90 degrees the second matrix entry is the sine, 1.
    EXPECT_NEAR(record->matrix[1], 1, 1e-6);
    EXPECT_EQ(record->penWidth, 2.5);
    EXPECT_EQ(record->lineStyle, LINEDASHTYPE_DASH_DOT);

    // Loaded into another object it is the same object again.
    ProbeRect copy;
    copy.SetAttribute(record);
    const GraphicsRecordPtr again = copy.WriteAttribute();
    // The first 58 bytes run through the two colours, and byte 58 was never written.
    EXPECT_EQ(std::memcmp(again.get(), record, 58), 0);  // the fields up to the colours
    for (int i = 0; i < 6; ++i) EXPECT_EQ(again->matrix[i], record->matrix[i]);
    EXPECT_EQ(again->penWidth, record->penWidth);
    EXPECT_EQ(again->lineStyle, record->lineStyle);
    EXPECT_FALSE(copy.IsFillOn());
    EXPECT_EQ(copy.Pen().GetDashStyle(), Gdiplus::DashStyleDashDot);
    std::free(record);
    // A null record changes nothing, so the id 41 loaded before stays.
    copy.SetAttribute(nullptr);  // nothing
    EXPECT_EQ(copy.GetObjectId(), 41U);
}

TEST(DrawObj, LineStylesSetThePensDashesAndCaps) {
    struct Case {
        int style;
        Gdiplus::DashStyle dash;
        Gdiplus::DashCap cap;
        std::vector<Gdiplus::REAL> pattern;
    };
    // Each dash pattern is in units of pen width; style 9 is unknown and falls back to a solid
    // pen.
    const Case cases[] = {
        {LINEDASHTYPE_SOLID, Gdiplus::DashStyleSolid, Gdiplus::DashCapFlat, {}},
        {LINEDASHTYPE_ROUND_DOT, Gdiplus::DashStyleDot, Gdiplus::DashCapRound, {1, 1}},
        {LINEDASHTYPE_SQUARE_DOT, Gdiplus::DashStyleDot, Gdiplus::DashCapFlat, {1, 1}},
        {LINEDASHTYPE_LONG_DASH, Gdiplus::DashStyleCustom, Gdiplus::DashCapFlat, {8, 3, 8, 3}},
        {LINEDASHTYPE_LONG_DASH_DOT_DOT,
         Gdiplus::DashStyleCustom,
         Gdiplus::DashCapFlat,
         {8, 3, 1, 3, 1, 3}},
        {LINEDASHTYPE_DASH, Gdiplus::DashStyleDash, Gdiplus::DashCapFlat, {3, 1}},
        {9, Gdiplus::DashStyleSolid, Gdiplus::DashCapFlat, {}},  // drawn as solid
    };
    ProbeRect object;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        object.SetDashStyle(c.style);  // each after the one before: nothing is left over
        EXPECT_EQ(object.GetDashStyle(), c.style);
        EXPECT_EQ(object.Pen().GetDashStyle(), c.dash);
        EXPECT_EQ(object.Pen().GetDashCap(), c.cap);
        EXPECT_EQ(object.Pen().GetStartCap(), Gdiplus::LineCapFlat);
        EXPECT_EQ(object.Pen().DashLengths(), c.pattern);
    }
    // Widths of zero or below are ignored, so the last valid width, 3, stays.
    object.SetPenWidth(3);
    object.SetPenWidth(0);
    object.SetPenWidth(-1);
    EXPECT_EQ(object.GetPenWidth(), 3);
}

TEST(DrawObj, SelectionFrameOnlyForStatesOneAndTwo) {
    CDrawObj object;
    object.SetRect({20, 20, 60, 30}, FALSE);
    for (const int state : {0, 3, -1}) {
        drawtest::Page page(100, 80);
        // Outside states 1 and 2 nothing is drawn, and the base object itself puts no ink on the
        // page.
        object.Draw(page.dc(), state, 1.0);
        EXPECT_EQ(page.Ink(0, 0, 100, 80), 0) << state;
    }
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        drawtest::Page page(200, 160);
        object.Draw(page.dc(), 1, zoom);
        // A handle stays 9 device pixels wide: blue at its centre, nothing 6 pixels out.
        const int cx = static_cast<int>(20 * zoom), cy = static_cast<int>(20 * zoom);
        EXPECT_GT(GetBValue(page.At(cx, cy)), 200);
        EXPECT_LT(GetRValue(page.At(cx, cy)), 160);
        EXPECT_EQ(page.At(cx - 6, cy - 6), RGB(255, 255, 255));
        EXPECT_GT(page.Ink(0, 0, 200, 160), 0);
    }
}

TEST(DrawObj, SelectionEndsEditing) {
    CDrawObj object;
    FakeView view;
    object.SetSelected(TRUE);
    object.BeginEdit(view);
    EXPECT_TRUE(object.IsEditing());
    // Deselecting ends editing begun on a selected object.
    object.SetSelected(FALSE);
    EXPECT_FALSE(object.IsEditing());
    // The base object has nothing to clone and returns null.
    EXPECT_EQ(object.Clone(), nullptr);
}

}  // namespace
