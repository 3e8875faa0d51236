// Marks over page pictures: where the panels' marks go on envelope
// pictures, what each drawing shows, and that a paint leaves every mark as
// it was.
#include "views/markpainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/geometry.h"
#include "document/marks.h"
#include "layouttest.h"
#include "piececore/units.h"
#include "views/envelopeguides.h"

namespace {

using drawtest::Mm;

// Display DPI over 96. Expected offsets in whole pixels are multiplied by it.
double K() {
    return GetDisplayDpi() / 96.0;
}

// What a mark looked like when it was drawn.
struct Drawn {
    std::u16string text;
    DBLRECT rect;
    // The six matrix elements; elements 0 and 1 are read back as the cosine and sine of the turn.
    double matrix[6];
    int alignment;
    double zoom;
};

// A mark of a kind that records each drawing of its content.
template <class Mark>
class Recording : public Mark {
public:
    // Records the text, rect, matrix and alignment as the painter set them for this drawing, then
    // calls the base class so the mark is still drawn.
    void DrawContent(HDC dc, double zoom, const Gdiplus::Matrix* extra) override {
        Drawn drawn{this->GetText(), this->GetRect(), {}, this->GetHorzAlign(), zoom};
        this->GetMatrix(drawn.matrix);
        drawings.push_back(drawn);
        Mark::DrawContent(dc, zoom, extra);
    }
    std::vector<Drawn> drawings;
};

template <class Mark>
Recording<Mark>* Add(MarkList& list, int region, DBLRECT rect, int column = 0) {
    // The list owns the mark. The returned pointer stays valid while the list holds it, and the
    // column is stored as the mark's aux value.
    auto mark = std::make_unique<Recording<Mark>>();
    mark->InitDefaults();
    mark->SetRegion(region);
    mark->SetRect(rect, FALSE);
    mark->SetAuxValue(column);
    Recording<Mark>* raw = mark.get();
    list.push_back(std::move(mark));
    return raw;
}

std::u16string Cell(int column, int row) {
    // Column 2 and row 2 give "cell 2,2".
    return u"cell " + std::u16string(1, static_cast<char16_t>(u'0' + column)) + u"," +
           std::u16string(1, static_cast<char16_t>(u'0' + row));
}

// The matrix of a turn by a fraction of a degree about the rectangle's centre.
void TurnBy(CDrawObj& mark, double degrees) {
    const DBLRECT r = mark.GetRect();
    const double a = degrees * M_PI / 180;
    const double cx = r.x + r.width / 2;
    const double cy = r.y + r.height / 2;
    // Rotation about the rectangle's centre, whose translation keeps the centre fixed. For 90
    // degrees the matrix is (0, 1, -1, 0, cx + cy, cy - cx).
    const double m[6] = {std::cos(a),
                         std::sin(a),
                         -std::sin(a),
                         std::cos(a),
                         cx - cx * std::cos(a) + cy * std::sin(a),
                         cy - cx * std::sin(a) - cy * std::cos(a)};
    mark.SetMatrix(m);
}

struct Snapshot {
    std::u16string text;
    DBLRECT rect;
    double matrix[6];
    int alignment;
};

Snapshot Take(const CDrawTextBlock& mark) {
    // Like Drawn without the zoom: what a mark holds between paints.
    Snapshot s{mark.GetText(), mark.GetRect(), {}, mark.GetHorzAlign()};
    mark.GetMatrix(s.matrix);
    return s;
}

// Equality is exact, because a paint must put every value back bit for bit.
void ExpectUnchanged(const CDrawTextBlock& mark, const Snapshot& before) {
    const Snapshot after = Take(mark);
    EXPECT_EQ(after.text, before.text);
    EXPECT_EQ(after.rect.x, before.rect.x);
    EXPECT_EQ(after.rect.y, before.rect.y);
    EXPECT_EQ(after.rect.width, before.rect.width);
    EXPECT_EQ(after.rect.height, before.rect.height);
    EXPECT_EQ(after.alignment, before.alignment);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after.matrix[i], before.matrix[i]) << "element " << i;
}

TEST(MarkPlacement, PanelMarksOnEnvelopePictures) {
    const DBLRECT mark{Mm(5), Mm(5), 300, 100};
    const double x = mark.x;
    const double y = mark.y;
    const double w = mark.width;
    const double h = mark.height;
    // Turning a w-by-h rectangle a quarter about its centre moves its box's corner by (w - h) / 2,
    // which is 100 here.
    const double d = (w - h) / 2;
    struct Case {
        PAPERSIZETYPE code;
        ORIENTATION orientation;
        PERFORATION perforation;
        int rotation;
        int region;
        double x;
        double y;
        int turn;
    };
    const Case cases[] = {
        // The front panel lies below the back panel on the portrait sheet.
        {PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT, PERFORATION_1, 0, REGIONTYPE_FRONT,
         Mm(15.5), Mm(106.25), 0},
        {PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT, PERFORATION_2, 180, REGIONTYPE_FRONT,
         Mm(222.5) - w - x, Mm(186) - h - y + 35 * K(), 180},
        {PAPERSIZETYPE_ENVELOPE_233X391, ORIENTATION_PORTRAIT, PERFORATION_1, 180, REGIONTYPE_FRONT,
         Mm(222.5) - w - x, Mm(235) - h - y + 212 * K(), 180},
        {PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT, PERFORATION_1, 90, REGIONTYPE_FRONT,
         Mm(186) - h - d - y + 35 * K(), Mm(10.5) + d + x, 90},
        // The back panel upside down from the top margin.
        {PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT, PERFORATION_1, 0, REGIONTYPE_BACK,
         Mm(222.5) - w - x, Mm(101.25) - h - y, 180},
        {PAPERSIZETYPE_ENVELOPE_243X296, ORIENTATION_PORTRAIT, PERFORATION_1, 90, REGIONTYPE_BACK,
         Mm(186) - d + y + 33 * K(), Mm(232.5) - h - d - x, 270},
        {PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_LANDSCAPE, PERFORATION_2, 270, REGIONTYPE_BACK,
         Mm(3) + x + 2, Mm(10.5) + y, 0},
        {PAPERSIZETYPE_ENVELOPE_233X391, ORIENTATION_LANDSCAPE, PERFORATION_2, 90, REGIONTYPE_BACK,
         Mm(77 + 311) - w - x, Mm(222.5) - h - y, 180},
        {PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_LANDSCAPE, PERFORATION_1, 90, REGIONTYPE_FRONT,
         Mm(76) + x + 34 * K(), Mm(10.5) + y, 0},
        {PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_LANDSCAPE, PERFORATION_1, 0, REGIONTYPE_FRONT,
         Mm(10.5) + y - d, Mm(211.25) - h - x - d, 270},
        {PAPERSIZETYPE_ENVELOPE_233X391, ORIENTATION_LANDSCAPE, PERFORATION_1, 180, REGIONTYPE_BACK,
         Mm(222.5) - w - y + d, Mm(235) + x + d + 211 * K(), 90},
        // Without a sheet code every length is 0.
        {static_cast<PAPERSIZETYPE>(0), ORIENTATION_PORTRAIT, PERFORATION_1, 0, REGIONTYPE_FRONT, x,
         y, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << " orientation " << c.orientation << " perforation "
                     << c.perforation << " rotation " << c.rotation << " region " << c.region);
        piececore::MarkPlacement place{};
        ASSERT_TRUE(PlaceOnEnvelope(c.code, c.orientation, c.perforation, c.rotation, c.region,
                                    mark, place));
        // Positions are compared to 1e-9, since they come from Mm lengths and K factors.
        EXPECT_NEAR(place.x, c.x, 1e-9);
        EXPECT_NEAR(place.y, c.y, 1e-9);
        EXPECT_EQ(place.turn, c.turn);
    }
    piececore::MarkPlacement place{};
    // No placement with PERFORATION_0 in landscape, for the whole-sheet region, or at a rotation
    // that is not a quarter turn.
    EXPECT_FALSE(PlaceOnEnvelope(PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_LANDSCAPE,
                                 PERFORATION_0, 0, REGIONTYPE_FRONT, mark, place));
    EXPECT_FALSE(PlaceOnEnvelope(PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT,
                                 PERFORATION_1, 0, REGIONTYPE_WHOLE_SHEET, mark, place));
    EXPECT_FALSE(PlaceOnEnvelope(PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT,
                                 PERFORATION_1, 45, REGIONTYPE_FRONT, mark, place));
}

// A portrait sheet of the first envelope with marks in both panels.
struct EnvelopeScene {
    MarkList marks;
    MarkList regionObjects;
    MarkScene scene;

    EnvelopeScene() {
        scene.marks = &marks;
        scene.regionObjects = &regionObjects;
        scene.envelopeCode = PAPERSIZETYPE_ENVELOPE_233X296;
        // The current mail is 3 but the current address row is 5, so the tests can tell which of
        // the two the address text follows.
        scene.currentMail = 3;
        scene.currentAddressRow = 5;
        scene.addressText = &Cell;
    }
};

TEST(MarkPlacement, EnvelopePictureShowsTheMailsAddressAndLeavesTheMarks) {
    EnvelopeScene s;
    auto* front = Add<CDrawAddressMark>(s.marks, REGIONTYPE_FRONT, {Mm(5), Mm(5), 300, 100}, 2);
    auto* back = Add<CDrawWaterMark>(s.marks, REGIONTYPE_BACK, {Mm(20), Mm(10), 200, 60}, 4);
    auto* date = Add<CDrawDateMark>(s.marks, REGIONTYPE_FRONT, {0, 0, 100, 30});
    auto* sheet = Add<CDrawAddressMark>(s.marks, REGIONTYPE_WHOLE_SHEET, {0, 0, 100, 30});
    // A fractional angle fails the restore check if the painter rebuilds the matrix from whole
    // degrees.
    TurnBy(*front, 12.5);  // an angle of no whole degrees
    back->SetRotation(30);
    front->SetHorzAlign(2);
    const Snapshot frontBefore = Take(*front);
    const Snapshot backBefore = Take(*back);
    const CMarkPainter painter(s.scene, 0.5);

    drawtest::Page page(500, 600);
    // Two paints: if the first left any value changed, the second would start from it and the
    // snapshot checks would fail.
    for (int paint = 0; paint < 2; ++paint) {
        SCOPED_TRACE(paint);
        painter.DrawEnvelopeMarks(page.dc(), 0, PERFORATION_1);
        ExpectUnchanged(*front, frontBefore);
        ExpectUnchanged(*back, backBefore);
    }
    ASSERT_EQ(front->drawings.size(), 2U);
    const Drawn& drawn = front->drawings[0];
    EXPECT_EQ(drawn.text, Cell(2, 2));  // the row of mail 3
    // The same front-panel place that the placement table gives for a portrait sheet at rotation 0
    // with PERFORATION_1.
    EXPECT_NEAR(drawn.rect.x, Mm(15.5), 1e-9);
    EXPECT_NEAR(drawn.rect.y, Mm(106.25), 1e-9);
    EXPECT_EQ(drawn.zoom, 0.5);
    EXPECT_EQ(drawn.alignment, 2);
    // The back panel's mark comes turned by 180 degrees more than its own.
    ASSERT_EQ(back->drawings.size(), 2U);
    // The mark's own 30 degrees plus 180 gives 210.
    EXPECT_EQ(GetAngleFromCosSin(back->drawings[0].matrix[0], back->drawings[0].matrix[1]), 210);
    EXPECT_EQ(back->drawings[0].text, Cell(4, 2));
    // The date mark and the whole-sheet address mark are not drawn on the envelope picture.
    EXPECT_TRUE(date->drawings.empty());
    EXPECT_TRUE(sheet->drawings.empty());
}

TEST(MarkPlacement, PanelAndWholeSheetDrawings) {
    EnvelopeScene s;
    auto* front = Add<CDrawAddressMark>(s.marks, REGIONTYPE_FRONT, {40, 30, 300, 100}, 1);
    auto* back = Add<CDrawWaterMark>(s.marks, REGIONTYPE_BACK, {20, 10, 200, 60});
    auto* other = Add<CDrawAddressMark>(s.marks, REGIONTYPE_BACK, {0, 0, 100, 30});
    front->SetRotation(45);
    const Snapshot frontBefore = Take(*front);
    const Snapshot backBefore = Take(*back);
    const CMarkPainter painter(s.scene, 1.0);
    drawtest::Page page(900, 1200);

    // The count covers the drawn front mark; the back marks are skipped.
    EXPECT_EQ(painter.DrawPanelAddressMarks(page.dc(), REGIONTYPE_FRONT), 1);
    ASSERT_EQ(front->drawings.size(), 1U);
    EXPECT_EQ(front->drawings[0].text, Cell(1, 5));  // the current address row
    // While the panel is edited, the mark keeps its own rect and its 45-degree turn.
    EXPECT_EQ(front->drawings[0].rect.y, 30);
    EXPECT_EQ(GetAngleFromCosSin(front->drawings[0].matrix[0], front->drawings[0].matrix[1]), 45);
    EXPECT_TRUE(back->drawings.empty());

    // On the whole sheet the panels' marks are drawn in place, not counted;
    // the turned front mark without its turn, the back one upside down.
    EXPECT_EQ(painter.DrawPanelAddressMarks(page.dc(), REGIONTYPE_WHOLE_SHEET), 0);
    ASSERT_EQ(front->drawings.size(), 2U);
    const Drawn& onSheet = front->drawings[1];
    // On the whole sheet the front mark moves down by Mm(110) and comes with an identity matrix.
    EXPECT_DOUBLE_EQ(onSheet.rect.y, Mm(110) + 30);
    EXPECT_EQ(onSheet.matrix[0], 1);
    EXPECT_EQ(onSheet.matrix[1], 0);
    ASSERT_EQ(back->drawings.size(), 1U);
    // The back mark is mirrored inside the 212 by 98.25 mm panel: 212 mm - 200 - 20 across and
    // 98.25 mm - 60 - 10 down.
    EXPECT_DOUBLE_EQ(back->drawings[0].rect.x, Mm(212) - 200 - 20);
    EXPECT_DOUBLE_EQ(back->drawings[0].rect.y, Mm(98.25) - 60 - 10);
    EXPECT_EQ(GetAngleFromCosSin(back->drawings[0].matrix[0], back->drawings[0].matrix[1]), 180);
    // The second back mark is drawn once, by the whole-sheet call only.
    EXPECT_EQ(other->drawings.size(), 1U);
    ExpectUnchanged(*front, frontBefore);
    ExpectUnchanged(*back, backBefore);

    // Landscape: the front panel right of the back one, neither turned.
    s.scene.orientation = ORIENTATION_LANDSCAPE;
    const CMarkPainter landscape(s.scene, 1.0);
    landscape.DrawPanelAddressMarks(page.dc(), REGIONTYPE_WHOLE_SHEET);
    // In landscape the front moves right by Mm(110) and the back stays at its own x, unturned.
    EXPECT_DOUBLE_EQ(front->drawings.back().rect.x, Mm(110) + 40);
    EXPECT_DOUBLE_EQ(back->drawings.back().rect.x, 20);
    EXPECT_EQ(back->drawings.back().matrix[0], 1);
}

TEST(MarkPlacement, RegionObjectsCountWholeSheetOnes) {
    EnvelopeScene s;
    auto* first = Add<CDrawTextBlock>(s.regionObjects, REGIONTYPE_FRONT, {10, 10, 50, 50});
    Add<CDrawTextBlock>(s.regionObjects, REGIONTYPE_FRONT, {70, 10, 50, 50});
    auto* whole = Add<CDrawTextBlock>(s.regionObjects, REGIONTYPE_WHOLE_SHEET, {10, 80, 50, 50});
    auto* back = Add<CDrawTextBlock>(s.regionObjects, REGIONTYPE_BACK, {70, 80, 50, 50});
    const CMarkPainter painter(s.scene, 1.0);
    drawtest::Page page(200, 200);
    // The count is 3: the two front objects plus the whole-sheet one, although only the front
    // objects are drawn.
    EXPECT_EQ(painter.DrawRegionMarks(page.dc(), REGIONTYPE_FRONT), 3);
    EXPECT_EQ(first->drawings.size(), 1U);
    EXPECT_TRUE(whole->drawings.empty());
    EXPECT_TRUE(back->drawings.empty());
    EXPECT_EQ(painter.DrawRegionMarks(page.dc(), REGIONTYPE_WHOLE_SHEET), 1);
    EXPECT_EQ(whole->drawings.size(), 1U);
    // A scene with no lists draws nothing and counts 0 for both calls.
    const CMarkPainter empty(MarkScene{}, 1.0);
    EXPECT_EQ(empty.DrawRegionMarks(page.dc(), REGIONTYPE_FRONT), 0);
    EXPECT_EQ(empty.DrawPanelAddressMarks(page.dc(), REGIONTYPE_FRONT), 0);
}

// The left edge of the ink on a page; the width when there is none.
int LeftmostInk(const drawtest::Page& page) {
    for (int x = 0; x < page.width(); ++x) {
        if (page.Ink(x, 0, x + 1, page.height()) > 0) return x;
    }
    return page.width();
}

TEST(MarkPlacement, ThumbnailsOfADuplexDocumentShiftByTheMarginStrip) {
    const double zoom = 0.5;
    // The strip is Mm(5) at zoom 0.5, rounded to whole pixels.
    const int strip = static_cast<int>(std::lround(Mm(5) * zoom));
    struct Case {
        bool marginOn;
        bool duplex;
        int shift;
    };
    const Case cases[] = {
        {false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, strip}};
    // The first case, with no shift, sets the baseline left edge for the rest.
    int plain = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "margin " << c.marginOn << " duplex " << c.duplex);
        EnvelopeScene s;
        s.scene.marginOn = c.marginOn;
        s.scene.duplex = c.duplex;
        auto* number = Add<CDrawPageNumber>(s.marks, 0, {40, 40, 200, 40});
        number->SetHorzAlign(1);
        Add<CDrawDateMark>(s.marks, 0, {40, 100, 200, 40});
        auto* address = Add<CDrawAddressMark>(s.marks, REGIONTYPE_FRONT, {0, 0, 200, 40});
        drawtest::Page page(200, 120);
        POINT origin{3, 0};
        // The viewport origin is moved before painting so the check after it shows the painter
        // puts the origin back.
        SetViewportOrgEx(page.dc(), origin.x, origin.y, nullptr);
        CMarkPainter(s.scene, zoom).DrawThumbnailMarks(page.dc());
        POINT after{};
        GetViewportOrgEx(page.dc(), &after);
        EXPECT_EQ(after.x, origin.x);
        const int left = LeftmostInk(page);
        ASSERT_LT(left, page.width());
        if (plain < 0) plain = left;
        EXPECT_EQ(left, plain + c.shift);
        // A page number of first value 1 is drawn left-aligned, then has
        // its own alignment again; address marks are not on thumbnails.
        ASSERT_EQ(number->drawings.size(), 1U);
        EXPECT_EQ(number->drawings[0].alignment, 0);
        EXPECT_EQ(number->GetHorzAlign(), 1);
        EXPECT_TRUE(address->drawings.empty());
    }
}

// An envelope picture cut to the sheet with its guides and marks, compared
// with the golden image: the front address turned a little in the window,
// the back watermark upside down.
TEST(MarkImages, MarksOverAnEnvelopePicture) {
    const double zoom = 0.5;
    const PAPERSIZETYPE code = PAPERSIZETYPE_ENVELOPE_233X296;
    const DBLSIZE sheet{Mm(233), Mm(296)};
    const int width = static_cast<int>(sheet.width * zoom) + 1;
    const int height = static_cast<int>(sheet.height * zoom) + 1;
    layouttest::MemoryPicture picture(width, height);
    // A checkerboard of 20-pixel squares, so any shift of the picture shows in the golden image.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.page.dib().Set(
                x, y, (x / 20 + y / 20) % 2 == 0 ? RGB(250, 246, 232) : RGB(255, 255, 255));
        }
    }
    drawtest::Page page(width, height);
    // With an empty source rect the recording picture copies its whole page.
    picture.Draw(page.dc(), {0, 0, width, height}, false, false, {});
    const CEnvelopeGuides guides(code, zoom, sheet);
    // The mask and guides go down before the marks, so the marks are drawn over them.
    guides.MaskOutsideOutline(page.dc(), 0, RGB(141, 180, 227));
    guides.DrawEnvelopeBands(page.dc(), 0);
    guides.DrawEnvelopeOutline(page.dc(), 0);

    EnvelopeScene s;
    auto* front =
        Add<CDrawAddressMark>(s.marks, REGIONTYPE_FRONT, {Mm(5), Mm(5), Mm(120), Mm(25)}, 1);
    TurnBy(*front, 7.5);
    Add<CDrawWaterMark>(s.marks, REGIONTYPE_BACK, {Mm(30), Mm(20), Mm(140), Mm(30)});
    // The text ignores the column and puts a digit for the row, so the golden image shows which
    // row was used.
    s.scene.addressText = [](int, int row) {
        return u"Mail " + std::u16string(1, static_cast<char16_t>(u'1' + row)) + u" 〒100-0001";
    };
    CMarkPainter(s.scene, zoom).DrawEnvelopeMarks(page.dc(), 0, PERFORATION_1);
    const std::string difference = layouttest::CompareWithGolden(page, "envelope-marks-261");
    EXPECT_TRUE(difference.empty()) << difference;
}

}  // namespace
