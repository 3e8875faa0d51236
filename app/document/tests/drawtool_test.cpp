/*
 * Drives the select tool and the rectangle tool of CDrawTools through a fake document and a fake
 * view, then checks where marks and region frames end up and what the document was told. Each
 * gesture goes through the fixture's Drag. Drag turns page points into client points with the
 * view's Client and sends button down, moves and button up to whichever tool is current at that
 * moment. The fake document keeps marks and frames and finds panels on the whole sheet. It also
 * records MarkChanged calls, moved frames and update hints, so tests can count how often each was
 * pushed.
 */
#include "document/drawtool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "document/drawtext.h"
#include "document/marks.h"
#include "drawtest.h"
#include "toolviewfake.h"

namespace {

using drawtest::DisplayScale;
using drawtest::ExpectRect;
using drawtest::FakeToolView;
using drawtest::Mm;

// A document that keeps its lists and records what the tools asked of it.
// The whole sheet holds the back panel above the front panel.
class FakeToolDocument : public IToolDocument {
public:
    EDITMODE editMode = EDITMODE_FRONT;
    bool landscape = false;
    int column = 2;
    int row = 0;
    MarkList marks;
    MarkList frames;
    // The marks and frames the tools said they changed.
    std::vector<CDrawObj*> updates;
    std::vector<CDrawObj*> movedFrames;
    std::vector<std::pair<UPDATEHINT, CDrawObj*>> hints;
    // The panels are in sheet coordinates: the back spans 3 to 101 mm down and the front 101 to
    // 211 mm, both 212 mm wide from x = 10 mm. Their sizes match the view's back and front pages.
    DBLRECT backPanel{Mm(10), Mm(3), Mm(212), Mm(98)};
    DBLRECT frontPanel{Mm(10), Mm(101), Mm(212), Mm(110)};

    EDITMODE GetEditMode() const override { return editMode; }
    bool IsLandscape() const override { return landscape; }
    const MarkList& GetMarks() const override { return marks; }
    const MarkList& GetRegionObjects() const override { return frames; }
    // Adding records only an object-changed hint, not an update, so Updates counts MarkChanged
    // calls alone.
    CDrawObj* AddDrawObject(std::unique_ptr<CDrawObj> mark) override {
        hints.emplace_back(HINT_OBJECT_CHANGED, mark.get());
        marks.push_back(std::move(mark));
        return marks.back().get();
    }
    // A mark counts as already placed when any mark shares its region and aux value. This stops a
    // second block of the same column in one region.
    BOOL HasAddressMark(const CDrawObj* mark) const override {
        return std::any_of(marks.begin(), marks.end(), [mark](const auto& other) {
            return other->GetRegion() == mark->GetRegion() &&
                   other->GetAuxValue() == mark->GetAuxValue();
        });
    }
    void MarkChanged(CDrawObj* object) override {
        updates.push_back(object);
        hints.emplace_back(HINT_OBJECT_CHANGED, object);
    }
    void OnRegionObjectMoved(CDrawObj* frame) override { movedFrames.push_back(frame); }
    void SelectionEdited() override { hints.emplace_back(HINT_SELECTION_CHANGED, nullptr); }
    int GetAddressColumn() const override { return column; }
    int GetAddressRow() const override { return row; }
    // Checks the back panel before the front, with half-open bounds, so the shared 101 mm line
    // belongs to the front. Sheet point (20, 150) mm hits the front panel with panelPoint (10, 49)
    // mm, while (2, 50) mm lies left of both and returns false.
    bool FindPanelAt(POINT_2D sheetPoint, int& region, POINT_2D& panelPoint) const override {
        for (const auto& [panel, id] : {std::pair{backPanel, 3}, std::pair{frontPanel, 2}}) {
            if (sheetPoint.x >= panel.x && sheetPoint.x < panel.x + panel.width &&
                sheetPoint.y >= panel.y && sheetPoint.y < panel.y + panel.height) {
                region = id;
                panelPoint = {sheetPoint.x - panel.x, sheetPoint.y - panel.y};
                return true;
            }
        }
        return false;
    }

    CDrawObj* AddMark(const DBLRECT& rect, int region = REGIONTYPE_FRONT) {
        marks.push_back(Make(rect, region));
        return marks.back().get();
    }
    // Frames are kept apart from marks, and the frame tests expect moves to arrive through
    // OnRegionObjectMoved with no MarkChanged.
    CDrawObj* AddFrame(const DBLRECT& rect, int region = REGIONTYPE_FRONT) {
        frames.push_back(std::make_unique<CDrawRect>());
        frames.back()->SetRegion(region);
        frames.back()->SetRect(rect, FALSE);
        return frames.back().get();
    }
    int Updates(const CDrawObj* mark) const {
        return static_cast<int>(std::count(updates.begin(), updates.end(), mark));
    }
    // A null object counts the hint for every object.
    int Hints(UPDATEHINT hint, const CDrawObj* object = nullptr) const {
        return static_cast<int>(std::count_if(hints.begin(), hints.end(), [&](auto h) {
            return h.first == hint && (object == nullptr || h.second == object);
        }));
    }

private:
    // Test marks are text blocks placed directly in their region's coordinates.
    static std::unique_ptr<CDrawObj> Make(const DBLRECT& rect, int region) {
        auto mark = std::make_unique<CDrawTextBlock>();
        mark->SetRegion(region);
        mark->SetRect(rect, FALSE);
        return mark;
    }
};

class DrawTool : public testing::Test {
protected:
    // The front and back pages have the sizes of the document's panels, and the frame-clamping
    // tests use the front page as the edge.
    DrawTool() {
        view.frontPage = {Mm(212), Mm(110)};
        view.backPage = {Mm(212), Mm(98)};
        view.sheetPage = {Mm(233), Mm(296)};
    }

    FakeToolDocument document;
    // Declared after document, so the view is given an already constructed document.
    FakeToolView view{document};
    CDrawTools tools;

    // Button down at one page point, moves through the others, button up at
    // the last, all with the current tool of each moment.
    void Drag(const std::vector<POINT_2D>& path, UINT flags = 0) {
        // Each event asks tools.Current() afresh. When the rectangle tool hands over to the select
        // tool mid-gesture, the later events go to the new tool.
        tools.Current()->OnLButtonDown(view, flags, view.Client(path.front().x, path.front().y));
        for (std::size_t i = 1; i < path.size(); ++i) {
            tools.Current()->OnMouseMove(view, flags, view.Client(path[i].x, path[i].y));
        }
        tools.Current()->OnLButtonUp(view, flags, view.Client(path.back().x, path.back().y));
    }
    // Selecting with TRUE keeps marks already selected, so two calls leave both in the selection.
    CDrawObj* Selected(const DBLRECT& rect) {
        CDrawObj* mark = document.AddMark(rect);
        view.SelectMark(mark, TRUE);
        return mark;
    }
};

// Even with zoom 2 and origin (40, 30) the path is in page points, so going from (120, 110) to
// (170, 160) moves every selected mark by (50, 50). Three moves still yield one MarkChanged per
// mark and one selection-changed hint.
TEST_F(DrawTool, DraggingOneOfSeveralSelectedMarksMovesAllAndPushesEachOnce) {
    view.zoom = 2;
    view.origin = {40, 30};
    CDrawObj* first = Selected({100, 100, 80, 40});
    CDrawObj* second = Selected({300, 200, 60, 30});
    Drag({{120, 110}, {125, 112}, {150, 140}, {170, 160}});

    ExpectRect(first->GetRect(), {150, 150, 80, 40}, 1e-3);
    ExpectRect(second->GetRect(), {350, 250, 60, 30}, 1e-3);
    for (const CDrawObj* mark : {first, second}) {
        EXPECT_EQ(document.Updates(mark), 1);
        EXPECT_EQ(document.Hints(HINT_OBJECT_CHANGED, mark), 1);
    }
    EXPECT_EQ(document.Hints(HINT_SELECTION_CHANGED), 1);
    EXPECT_EQ(view.marks.size(), 2U);
    EXPECT_FALSE(view.capture);
    EXPECT_EQ(tools.SelectTool().GetSelectMode(), kSelectNone);
}

// A move of (40, −10) shifts the rotated corner by the same amount and leaves the angle at 45.
TEST_F(DrawTool, ARotatedMarkMovesWithItsTurnKept) {
    CDrawObj* mark = Selected({200, 150, 120, 60});
    mark->SetRotation(45);
    const POINT_2D corner = mark->GetHandlePos(1, TRUE);
    Drag({{260, 180}, {300, 170}});
    EXPECT_EQ(mark->GetAngle(), 45);
    const POINT_2D moved = mark->GetHandlePos(1, TRUE);
    EXPECT_NEAR(moved.x, corner.x + 40, 1e-3);
    EXPECT_NEAR(moved.y, corner.y - 10, 1e-3);
}

// Down and up at the same point move nothing, so no mark is reported changed.
TEST_F(DrawTool, AClickThatMovesNothingPushesNothing) {
    CDrawObj* mark = Selected({100, 100, 80, 40});
    Drag({{120, 110}, {120, 110}});
    ExpectRect(mark->GetRect(), {100, 100, 80, 40}, 1e-3);
    EXPECT_TRUE(document.updates.empty());
}

// Client point (500, 350) hits no mark. Without a modifier the selection is gone after the first
// move or the up; with shift or control it stays, and the mark never moves.
TEST_F(DrawTool, ClickingEmptySpaceClearsTheSelectionUnlessShiftOrControlIsHeld) {
    struct Case {
        UINT flags;
        bool move;
        bool kept;
    };
    const Case cases[] = {
        {0, true, false},           {0, false, false},
        {kMouseShift, true, true},  {kMouseControl, true, true},
        {kMouseShift, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << (c.move ? " moved" : " clicked"));
        FakeToolView fresh(document);
        CDrawObj* mark = document.AddMark({100, 100, 80, 40});
        fresh.SelectMark(mark, FALSE);
        CSelectTool& tool = tools.SelectTool();
        tool.OnLButtonDown(fresh, c.flags, {500, 350});
        if (c.move) {
            tool.OnMouseMove(fresh, c.flags, {505, 352});
            EXPECT_EQ(fresh.marks.size(), c.kept ? 1U : 0U) << "at the first move";
        }
        tool.OnLButtonUp(fresh, c.flags, {505, 352});
        EXPECT_EQ(fresh.marks.size(), c.kept ? 1U : 0U);
        ExpectRect(mark->GetRect(), {100, 100, 80, 40}, 1e-3);
    }
}

// A plain click selects only the mark hit, and control adds the other. A plain click on an already
// selected mark keeps both, and a shift click on it leaves nothing selected.
TEST_F(DrawTool, ClicksOnMarksSelectByTheirKeys) {
    CDrawObj* a = document.AddMark({100, 100, 80, 40});
    CDrawObj* b = document.AddMark({300, 100, 80, 40});
    CSelectTool& tool = tools.SelectTool();

    tool.OnLButtonDown(view, 0, view.Client(120, 120));
    tool.OnLButtonUp(view, 0, view.Client(120, 120));
    EXPECT_EQ(view.marks, std::vector<CDrawObj*>{a});

    tool.OnLButtonDown(view, kMouseControl, view.Client(320, 120));
    tool.OnLButtonUp(view, kMouseControl, view.Client(320, 120));
    EXPECT_EQ(view.marks, (std::vector<CDrawObj*>{a, b}));

    // A plain click on a selected mark keeps the whole selection for a move.
    tool.OnLButtonDown(view, 0, view.Client(320, 120));
    tool.OnLButtonUp(view, 0, view.Client(320, 120));
    EXPECT_EQ(view.marks.size(), 2U);

    tool.OnLButtonDown(view, kMouseShift, view.Client(320, 120));
    tool.OnLButtonUp(view, kMouseShift, view.Client(320, 120));
    EXPECT_TRUE(view.marks.empty());
}

// Dragging the mark by (10, 5) leaves the frame under it unmoved. A press at (300, 300), inside
// the frame but beside the mark, clears the mark selection and selects the frame. The frame then
// moves by (20, −10) and is reported once as moved.
TEST_F(DrawTool, MarksAreHitBeforeRegionFramesAndAFrameClickedIsDragged) {
    CDrawObj* frame = document.AddFrame({50, 50, 400, 300});
    CDrawObj* mark = Selected({100, 100, 80, 40});
    Drag({{120, 120}, {130, 125}});
    ExpectRect(mark->GetRect(), {110, 105, 80, 40}, 1e-3);
    ExpectRect(frame->GetRect(), {50, 50, 400, 300}, 1e-3);

    // Beside the mark the frame is hit: it takes the selection and moves.
    Drag({{300, 300}, {320, 290}});
    EXPECT_TRUE(view.marks.empty());
    EXPECT_EQ(view.frames, std::vector<CDrawObj*>{frame});
    ExpectRect(frame->GetRect(), {70, 40, 400, 300}, 1e-3);
    ExpectRect(mark->GetRect(), {110, 105, 80, 40}, 1e-3);
    EXPECT_EQ(document.movedFrames, std::vector<CDrawObj*>{frame});
}

// In front editing, a back-region mark under the pointer is ignored and no select mode starts.
TEST_F(DrawTool, MarksOfAnotherRegionAreNotHit) {
    document.AddMark({100, 100, 80, 40}, REGIONTYPE_BACK);
    tools.SelectTool().OnLButtonDown(view, 0, view.Client(120, 120));
    EXPECT_TRUE(view.marks.empty());
    EXPECT_EQ(tools.SelectTool().GetSelectMode(), kSelectNone);
}

// Each envelope mode edits its own region and back; the page run and the
// mail navigation edit none, and the other region has no mode.
TEST(EditMode, EachEnvelopeModeEditsItsOwnRegion) {
    const struct {
        EDITMODE mode;
        std::optional<REGIONTYPE> region;
    } rows[] = {{EDITMODE_PAGE, std::nullopt},
                {EDITMODE_MAIL_NAVIGATION, std::nullopt},
                {EDITMODE_FRONT, REGIONTYPE_FRONT},
                {EDITMODE_BACK, REGIONTYPE_BACK},
                {EDITMODE_WHOLE_SHEET, REGIONTYPE_WHOLE_SHEET}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        EXPECT_EQ(EditedRegion(row.mode), row.region);
        if (row.region) {
            EXPECT_EQ(EditModeOfRegion(*row.region), row.mode);
        }
    }
    EXPECT_EQ(EditModeOfRegion(REGIONTYPE_OTHER), std::nullopt);
}

TEST_F(DrawTool, OutsideTheEnvelopeAreasTheSelectToolTakesNoClick) {
    for (const EDITMODE mode : {EDITMODE_PAGE, EDITMODE_MAIL_NAVIGATION}) {
        SCOPED_TRACE(static_cast<int>(mode));
        document.editMode = mode;
        // A raw client point is enough here because no region is edited, and the tool must not
        // capture the mouse.
        tools.SelectTool().OnLButtonDown(view, 0, {10, 10});
        EXPECT_FALSE(view.capture);
    }
}

// The page is the front page, 212 by 110 mm, swapped in landscape. A drag 2000 units right and
// down stops with the frame's far corner on the page corner, within 1 unit. A drag back toward
// −3000 stops it at (0, 0).
TEST_F(DrawTool, ARegionFrameStopsAtThePageEdgeAndIsStoredAsItMoves) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        document.landscape = landscape;
        view.zoom = 1.5;
        DBLRECT page{0, 0, Mm(212), Mm(110)};
        if (landscape) std::swap(page.width, page.height);
        CDrawObj* frame = document.AddFrame({100, 100, 200, 100});
        view.SelectObject(frame);
        document.movedFrames.clear();
        Drag({{150, 150}, {150 + 2000, 150 + 2000}});
        ExpectRect(frame->GetRect(), {page.width - 200, page.height - 100, 200, 100}, 1.0);
        EXPECT_EQ(document.movedFrames, std::vector<CDrawObj*>{frame});
        Drag({{page.width - 100, page.height - 50}, {-3000, -3000}});
        ExpectRect(frame->GetRect(), {0, 0, 200, 100}, 1e-3);
        EXPECT_TRUE(document.updates.empty()) << "frames are not marks";
        view.ClearSelection();
    }
}

// While dragging, the mark follows the pointer to x = −520, wholly left of the page. At the up it
// is put back at x = 0 and reported once.
TEST_F(DrawTool, AMarkMayLeaveThePageWhileDraggedAndIsPutBackAtTheButtonUp) {
    CDrawObj* mark = Selected({100, 100, 80, 40});
    CSelectTool& tool = tools.SelectTool();
    tool.OnLButtonDown(view, 0, view.Client(120, 120));
    tool.OnMouseMove(view, 0, view.Client(-500, 120));
    ExpectRect(mark->GetRect(), {-520, 100, 80, 40}, 1e-3);
    tool.OnLButtonUp(view, 0, view.Client(-500, 120));
    ExpectRect(mark->GetRect(), {0, 100, 80, 40}, 1e-3);
    EXPECT_EQ(document.Updates(mark), 1);

    // One still touching the page stays where it was dropped.
    Drag({{20, 120}, {-40, 120}});
    ExpectRect(mark->GetRect(), {-60, 100, 80, 40}, 1e-3);
}

// Each handle dragged far past the opposite side: the box stops at 1 mm of
// the display, scaled by the display's resolution once more, with the
// opposite side in place.
TEST_F(DrawTool, ResizingAMarkPastItsOppositeSideStopsAtOneMillimetre) {
    // In the kept boxes, the sides that stay fixed show the handles running clockwise from the
    // top-left: 1 top-left, 2 top, 3 top-right, 4 right, 5 bottom-right, 6 bottom, 7 bottom-left,
    // 8 left.
    const DBLRECT start{200, 150, 120, 60};
    const double least = Mm(1) * DisplayScale();
    const double right = start.x + start.width, bottom = start.y + start.height;
    struct Case {
        int handle;
        DBLRECT kept;
    };
    const Case cases[] = {
        {1, {right - least, bottom - least, least, least}},
        {2, {start.x, bottom - least, start.width, least}},
        {3, {start.x, bottom - least, least, least}},
        {4, {start.x, start.y, least, start.height}},
        {5, {start.x, start.y, least, least}},
        {6, {start.x, start.y, start.width, least}},
        {7, {right - least, start.y, least, least}},
        {8, {right - least, start.y, least, start.height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        // Marks, updates and selection are cleared on each pass, so only this case's mark is hit
        // and counted.
        document.marks.clear();
        document.updates.clear();
        view.marks.clear();
        CDrawObj* mark = Selected(start);
        const POINT_2D handle = mark->GetHandlePos(c.handle, TRUE);
        // Through the centre and as far again beyond.
        const POINT_2D far{2 * (start.x + start.width / 2) - handle.x,
                           2 * (start.y + start.height / 2) - handle.y};
        // For handle 5 at (320, 210) the centre is (260, 180), so far is (200, 150) on the
        // opposite corner and past is (80, 90). The box is then held at least × least with its
        // top-left at (200, 150).
        const POINT_2D past{far.x + (far.x - handle.x), far.y + (far.y - handle.y)};
        Drag({handle, far, past});
        ExpectRect(mark->GetBoundRect(), c.kept, 0.01);
        EXPECT_EQ(document.Updates(mark), 1);
    }
}

// The press at (180, 140) is the first mark's bottom-right handle. The drag of (20, 25) grows both
// marks by the same amount, to 100 × 65 and 80 × 55.
TEST_F(DrawTool, AllSelectedMarksAreResizedByTheDraggedHandle) {
    CDrawObj* a = Selected({100, 100, 80, 40});
    CDrawObj* b = Selected({300, 200, 60, 30});
    EXPECT_EQ(view.marks.size(), 2U);
    Drag({{180, 140}, {190, 150}, {200, 165}});
    ExpectRect(a->GetRect(), {100, 100, 100, 65}, 1e-3);
    ExpectRect(b->GetRect(), {300, 200, 80, 55}, 1e-3);
}

// Handle 5 is pulled by (40, 20) along the rotated axes, so the 120 × 60 mark becomes 160 × 80.
// Handle 1, the opposite corner, stays put and the angle stays 30.
TEST_F(DrawTool, ARotatedMarkIsResizedInItsOwnFrameAroundTheOppositeCorner) {
    CDrawObj* mark = Selected({200, 150, 120, 60});
    mark->SetRotation(30);
    const POINT_2D anchor = mark->GetHandlePos(1, TRUE);
    const POINT_2D corner = mark->GetHandlePos(5, TRUE);
    // 40 along the rotated width and 20 along the rotated height.
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    const POINT_2D target{corner.x + 40 * c - 20 * s, corner.y + 40 * s + 20 * c};
    Drag({corner, target});
    EXPECT_EQ(mark->GetAngle(), 30);
    EXPECT_NEAR(mark->GetRect().width, 160, 1.5);
    EXPECT_NEAR(mark->GetRect().height, 80, 1.5);
    const POINT_2D kept = mark->GetHandlePos(1, TRUE);
    EXPECT_NEAR(kept.x, anchor.x, 1e-2);
    EXPECT_NEAR(kept.y, anchor.y, 1e-2);

    // Pushed far past the anchor it keeps the smallest size, not turned over.
    Drag({mark->GetHandlePos(5, TRUE), {anchor.x - 500, anchor.y - 500}});
    EXPECT_NEAR(mark->GetRect().width, Mm(1) * DisplayScale(), 0.01);
    EXPECT_NEAR(mark->GetRect().height, Mm(1) * DisplayScale(), 0.01);
    EXPECT_EQ(mark->GetAngle(), 30);
}

// The frame's bottom-right handle at (300, 200), dragged to (5000, 5000), stops at the front
// page's corner. Width and height become the page size less the frame's top-left of 100.
TEST_F(DrawTool, ADraggedRegionFrameHandleStaysOnThePage) {
    CDrawObj* frame = document.AddFrame({100, 100, 200, 100});
    view.SelectObject(frame);
    Drag({{300, 200}, {5000, 5000}});
    ExpectRect(frame->GetRect(), {100, 100, Mm(212) - 100, Mm(110) - 100}, 1.0);
    EXPECT_FALSE(document.movedFrames.empty());
}

// Hovering shows a diagonal cursor on the bottom-right corner, a vertical one at the top edge's
// middle, a move cursor inside and no standard cursor off every mark. While the right handle is
// dragged from 180 to 200, the cursor stays horizontal and the width grows from 80 to 100.
TEST_F(DrawTool, CursorsFollowTheHandleUnderThePointerAndTheDrag) {
    CDrawObj* mark = Selected({100, 100, 80, 40});
    CSelectTool& tool = tools.SelectTool();
    EXPECT_EQ(tool.OnMouseMove(view, 0, view.Client(180, 140)).standard, StandardCursor::SizeNWSE);
    EXPECT_EQ(tool.OnMouseMove(view, 0, view.Client(140, 100)).standard, StandardCursor::SizeNS);
    EXPECT_EQ(tool.OnMouseMove(view, 0, view.Client(130, 120)).standard, StandardCursor::SizeAll);
    EXPECT_FALSE(tool.OnMouseMove(view, 0, view.Client(500, 300)).standard.has_value());

    tool.OnLButtonDown(view, 0, view.Client(180, 120));
    EXPECT_EQ(tool.OnMouseMove(view, 0, view.Client(200, 120)).standard, StandardCursor::SizeWE);
    tool.OnLButtonUp(view, 0, view.Client(200, 120));
    EXPECT_NEAR(mark->GetRect().width, 100, 1e-3);
}

// A press and a move of (5, 2) count as a click. The new block is 140 × 30 mm at the press point,
// takes the document's column as aux value and the view's cell text, and becomes the only
// selection. The tool then returns to select with the mouse released. Front and back editing each
// place one block, so placed reaches 2.
TEST_F(DrawTool, AClickWithTheRectangleToolPlacesADefaultAddressBlock) {
    for (const auto& [mode, region] :
         {std::pair{EDITMODE_FRONT, REGIONTYPE_FRONT}, std::pair{EDITMODE_BACK, REGIONTYPE_BACK}}) {
        SCOPED_TRACE(region);
        document.editMode = mode;
        view.marks.clear();
        document.marks.clear();
        tools.State().currentTool = kRectToolId;
        Drag({{50, 60}, {55, 62}});

        ASSERT_EQ(document.marks.size(), 1U);
        const auto* mark = dynamic_cast<const CDrawAddressMark*>(document.marks[0].get());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetRegion(), region);
        EXPECT_EQ(mark->GetAuxValue(), document.column);
        EXPECT_EQ(mark->GetText(), view.cellText);
        ExpectRect(mark->GetRect(), {50, 60, Mm(140), Mm(30)}, 1e-3);
        // 16 points at 96 DPI, whatever the display's resolution.
        EXPECT_DOUBLE_EQ(mark->GetFontBlock().size, 16 * 96.0 / 72);
        EXPECT_EQ(view.marks, std::vector<CDrawObj*>{document.marks[0].get()});
        EXPECT_EQ(tools.State().currentTool, kSelectToolId);
        EXPECT_FALSE(view.capture);
        EXPECT_GE(document.Updates(mark), 1);
    }
    EXPECT_EQ(view.placed, 2);
}

// A drag from (50, 60) to (250, 120) gives the block exactly that span, 200 × 60, with one
// MarkChanged.
TEST_F(DrawTool, DraggingWithTheRectangleToolSizesTheNewBlock) {
    tools.State().currentTool = kRectToolId;
    Drag({{50, 60}, {100, 80}, {250, 120}});
    ASSERT_EQ(document.marks.size(), 1U);
    CDrawObj* mark = document.marks[0].get();
    ExpectRect(mark->GetRect(), {50, 60, 200, 60}, 1e-3);
    EXPECT_EQ(document.Updates(mark), 1);
    EXPECT_EQ(tools.State().currentTool, kSelectToolId);
}

// A second click with column 2 in the front region places nothing, since HasAddressMark finds the
// first block. Column 3, or the same column in the back region, places a new one.
TEST_F(DrawTool, AnAddressColumnIsPlacedOncePerRegion) {
    tools.State().currentTool = kRectToolId;
    Drag({{50, 60}, {50, 60}});
    tools.State().currentTool = kRectToolId;
    Drag({{300, 200}, {300, 200}});
    EXPECT_EQ(document.marks.size(), 1U);

    document.column = 3;
    tools.State().currentTool = kRectToolId;
    Drag({{300, 200}, {300, 200}});
    EXPECT_EQ(document.marks.size(), 2U);

    document.column = 2;
    document.editMode = EDITMODE_BACK;
    tools.State().currentTool = kRectToolId;
    Drag({{300, 200}, {300, 200}});
    EXPECT_EQ(document.marks.size(), 3U);
}

// On the whole sheet a block goes into the panel under the click, in that
// panel's coordinates; the package keeps no marks of the whole sheet.
TEST_F(DrawTool, ABlockPlacedOnTheWholeSheetIsStoredInItsPanel) {
    document.editMode = EDITMODE_WHOLE_SHEET;
    struct Case {
        POINT_2D sheet;
        int region;  // 0: nothing placed
        POINT_2D panel;
    };
    // Sheet (20, 150) mm falls in the front panel, which starts at (10, 101) mm, giving (10, 49)
    // mm. Sheet (20, 50) mm falls in the back panel at (10, 3) mm, giving (10, 47) mm. At x = 2 mm
    // the point is left of both panels.
    const Case cases[] = {
        {{Mm(20), Mm(150)}, REGIONTYPE_FRONT, {Mm(10), Mm(49)}},
        {{Mm(20), Mm(50)}, REGIONTYPE_BACK, {Mm(10), Mm(47)}},
        {{Mm(2), Mm(50)}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        document.marks.clear();
        tools.State().currentTool = kRectToolId;
        Drag({c.sheet, c.sheet});
        if (c.region == 0) {
            EXPECT_TRUE(document.marks.empty());
            continue;
        }
        ASSERT_EQ(document.marks.size(), 1U);
        const CDrawObj& mark = *document.marks[0];
        EXPECT_EQ(mark.GetRegion(), c.region);
        EXPECT_NEAR(mark.GetRect().x, c.panel.x, 1.0);
        EXPECT_NEAR(mark.GetRect().y, c.panel.y, 1.0);
        EXPECT_NEAR(mark.GetRect().width, Mm(140), 1e-9);
        EXPECT_FALSE(view.capture);
    }
}

// Page and mail navigation have no edited region, so a click with the rectangle tool adds no mark.
TEST_F(DrawTool, OutsideTheEnvelopeAreasTheRectangleToolPlacesNothing) {
    for (const EDITMODE mode : {EDITMODE_PAGE, EDITMODE_MAIL_NAVIGATION}) {
        SCOPED_TRACE(static_cast<int>(mode));
        document.editMode = mode;
        tools.State().currentTool = kRectToolId;
        Drag({{50, 60}, {50, 60}});
        EXPECT_TRUE(document.marks.empty());
    }
}

// A double click places and selects a block directly, without leaving the mouse captured.
TEST_F(DrawTool, ADoubleClickOfTheRectangleToolPlacesWithoutCapture) {
    tools.RectTool().OnLButtonDblClk(view, 0, view.Client(50, 60));
    ASSERT_EQ(document.marks.size(), 1U);
    EXPECT_FALSE(view.capture);
    EXPECT_EQ(view.marks, std::vector<CDrawObj*>{document.marks[0].get()});
}

}  // namespace
