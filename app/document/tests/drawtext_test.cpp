/*
 * Checks how a text block draws, fits its text, recolours, stores itself and starts editing, and
 * how a plain rectangle's outline scales with zoom. Each test builds a block and sets its
 * rectangle and colours. It then reads back the block's state, or draws it with DrawContent onto a
 * Page and counts or locates dark pixels. Dark and InkOf turn pixels into counts, centroids and
 * extents, so text ink can be told apart from the yellow fill. BeginEdit is checked against a
 * FakeView that records invalidations and select calls.
 */
#include "document/drawtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "drawtest.h"

namespace {

using drawtest::FakeView;
using drawtest::Mm;
using drawtest::Page;

// Later checks read the first field as alpha and the last as the none flag. kYellow is expected to
// draw as RGB(255, 255, 0) in the fill check below, so the three middle fields are red, green and
// blue.
constexpr DRAWCOLOR kYellow{255, 255, 255, 0, 0};
constexpr DRAWCOLOR kBlack{255, 0, 0, 0, 0};

// A pixel counts as ink when every channel is below 100, so the yellow fill (red and green 255)
// never counts.
bool Dark(COLORREF c) {
    return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
}

// A default text block on a yellow fill with a black outline.
std::unique_ptr<CDrawTextBlock> Block(double heightMm) {
    // The rectangle is zeroed before InitDefaults and given its final size only afterwards, so the
    // test's width and height replace whatever size the defaults apply.
    auto block = std::make_unique<CDrawTextBlock>();
    block->SetRectValues({20, 20, 0, 0});
    block->InitDefaults();
    block->SetFillColor(kYellow);
    block->SetPenColor(kBlack);
    block->SetText(u"Tolvane");
    block->SetRectValues({20, 20, Mm(30), Mm(heightMm)});
    return block;
}

// A 3 mm box is lower than the default font's cell, so its text colour gets alpha 0; at 10 mm the
// alpha is 255. The handle move below shows the fit is decided again when the box is resized.
TEST(TextBlock, TextHidesWhileTheBoxIsLowerThanTheFontsCell) {
    const auto low = Block(3);
    EXPECT_FALSE(low->TextFitsHeight());
    EXPECT_EQ(low->GetFontBlock().color.alpha, 0);
    const auto high = Block(10);
    EXPECT_TRUE(high->TextFitsHeight());
    EXPECT_EQ(high->GetFontBlock().color.alpha, 255);
    for (CDrawTextBlock* block : {low.get(), high.get()}) {
        // The page is the block's size plus 40 pixels, so a block at (20, 20) fits with 20 pixels
        // to spare on the far sides.
        Page page(static_cast<int>(Mm(30)) + 40, static_cast<int>(Mm(10)) + 40);
        block->DrawContent(page.dc(), 1.0, nullptr);
        const DBLRECT r = block->GetRect();
        // Sampling 3 pixels inside each edge keeps the black outline out of the count, so only
        // text can make dark pixels.
        const int left = static_cast<int>(r.x) + 3, right = static_cast<int>(r.x + r.width) - 3;
        const int top = static_cast<int>(r.y) + 3, bottom = static_cast<int>(r.y + r.height) - 3;
        // The fill is drawn either way, the text only in the high box.
        EXPECT_EQ(page.At(left, top), RGB(255, 255, 0));
        EXPECT_EQ(page.Count(left, top, right, bottom, Dark) > 20, block == high.get());
    }
    // A resize by a handle decides again.
    FakeView view;
    // In the tool tests' resize cases, handle 6 changes only the height and keeps the top.
    // Dropping it 3 mm below the top makes this box as low as the first one.
    high->MoveHandleToInView(6, {50, 20 + Mm(3)}, view);
    EXPECT_EQ(high->GetFontBlock().color.alpha, 0);
    // Vertical text always fits.
    low->SetVerticalText(1);
    EXPECT_TRUE(low->TextFitsHeight());
}

// With the pen off, SetTransparency(128) leaves the pen's alpha alone and gives the fill and the
// text alpha 128.
TEST(TextBlock, TransparencyRecoloursWhatIsShown) {
    const auto block = Block(10);
    block->SetPenOn(FALSE);
    const BYTE penAlpha = block->GetPenColor().alpha;
    block->SetTransparency(128);
    EXPECT_EQ(block->GetPenColor().alpha, penAlpha);
    EXPECT_EQ(block->GetFillColor().alpha, 128);
    EXPECT_EQ(block->GetFontBlock().color.alpha, 128);
    // New colours take the transparency as their alpha, or 0 when off.
    block->SetPenColor(kBlack);
    EXPECT_EQ(block->GetPenColor().alpha, 128);
    // A colour whose none flag is 1 gets alpha 0 whatever the transparency, and for the fill it
    // also turns the fill off.
    block->SetFillColor({255, 1, 2, 3, 1});
    EXPECT_EQ(block->GetFillColor().alpha, 0);
    EXPECT_FALSE(block->IsFillOn());
    block->SetTextColor({255, 9, 8, 7, 1});
    EXPECT_EQ(block->GetFontBlock().color.alpha, 0);
    EXPECT_EQ(block->GetFontBlock().color.none, 1);
}

// The ink across the left edge of an outline, in device pixels.
double OutlineWidth(double penWidth, double zoom) {
    CDrawRect rect;
    rect.SetRect({10, 10, 40, 40}, FALSE);
    rect.SetFillOn(FALSE);
    rect.SetPenColor(kBlack);
    rect.SetPenWidth(penWidth);
    Page page(200, 200);
    rect.DrawContent(page.dc(), zoom, nullptr);
    // The left edge spans 10 to 50 in page units, so row 30 is its middle. Both the row and the
    // edge column scale with zoom: zoom 2 gives row 60 and edge column 20.
    const int row = static_cast<int>(30 * zoom);
    const int edge = static_cast<int>(10 * zoom);
    double ink = 0;
    // Ink is summed as coverage, so an antialiased pixel with red 128 adds about 0.5. The 13
    // columns round the edge catch a pen several pixels wide.
    for (int x = edge - 6; x <= edge + 6; ++x) ink += (255 - GetRValue(page.At(x, row))) / 255.0;
    return ink;
}

// A 0.1-unit pen is far under a pixel, yet the outline must measure 1.5 device pixels at every
// zoom, within 0.2.
TEST(DrawRect, OutlinesAreNeverThinnerThanOneAndAHalfDevicePixels) {
    for (const double zoom : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(zoom);
        EXPECT_NEAR(OutlineWidth(0.1, zoom), 1.5, 0.2);
    }
    // Wider pens are as wide as their 96-DPI width on the display.
    EXPECT_NEAR(OutlineWidth(4, 1.0), 4 * drawtest::DisplayScale(), 0.2);
    EXPECT_NEAR(OutlineWidth(4, 2.0), 8 * drawtest::DisplayScale(), 0.2);
}

// Vertical text with horizontal alignment 0 must put ink only in the left third of a 30 mm square,
// and alignment 2 only in the right third. The fill's none flag leaves only the text to be dark.
TEST(TextBlock, VerticalTextStartsAtTheEdgeItsAlignmentNames) {
    for (const int align : {0, 2}) {
        SCOPED_TRACE(align);
        CDrawTextBlock block;
        block.SetVerticalText(1);
        block.SetRectValues({0, 0, 0, 0});
        block.InitDefaults();  // 10 x 30 mm for vertical text
        block.SetRectValues({10, 10, Mm(30), Mm(30)});
        block.SetFillColor({0, 0, 0, 0, 1});
        block.SetHorzAlign(align);
        block.SetVertAlign(0);
        block.SetText(u"縦書き");
        Page page(static_cast<int>(Mm(30)) + 20, static_cast<int>(Mm(30)) + 20);
        block.DrawContent(page.dc(), 1.0, nullptr);
        const int third = static_cast<int>(Mm(10));
        const int left = page.Count(10, 10, 10 + third, 10 + 3 * third, Dark);
        const int right = page.Count(10 + 2 * third, 10, 10 + 3 * third, 10 + 3 * third, Dark);
        EXPECT_GT(align == 2 ? right : left, 10);
        EXPECT_EQ(align == 2 ? left : right, 0);
    }
}

TEST(TextBlock, TheRecordCarriesTheTextPartAndCopiesOfTheStrings) {
    const auto block = Block(10);
    block->SetText(u"");
    block->SetPrefix(u"〒");
    block->SetSuffix(u" 様");
    block->SetHorzAlign(2);
    block->SetVertAlign(0);
    block->SetVerticalText(1);
    block->SetBold(TRUE);
    block->SetTransparency(200);
    const GraphicsRecordPtr record = block->WriteAttribute();
    ASSERT_NE(record, nullptr);
    // The deleter marks the record as a text record, and the text fields are read only once that
    // holds.
    ASSERT_TRUE(record.get_deleter().textRecord);
    ASSERT_NE(record->text, nullptr);
    EXPECT_EQ(record->text[0], 0);  // an empty text is one zero character
    EXPECT_EQ(std::u16string(record->prefix), u"〒");
    EXPECT_EQ(std::u16string(record->suffix), u" 様");
    EXPECT_EQ(record->horizontalAlignment, 2);
    EXPECT_EQ(record->vertical, 1);
    EXPECT_EQ(record->transparency, 200);
    EXPECT_TRUE(drawtest::SameFont(record->font, block->GetFontBlock()));

    // Loading copies what the record holds; null strings leave the object's.
    GRAPHICSOBJECTATTRIBUTE loaded = *record;
    loaded.text = nullptr;
    loaded.prefix = nullptr;
    loaded.suffix = nullptr;
    loaded.font.color.alpha = 77;  // taken as stored, even though the box is low
    // A height of 2 would make the text not fit, yet the loaded alpha of 77 is kept rather than
    // recomputed.
    loaded.height = 2;
    CDrawTextBlock other;
    other.SetText(u"kept");
    other.SetAttribute(&loaded);
    EXPECT_EQ(other.GetText(), u"kept");
    EXPECT_EQ(other.GetFontBlock().color.alpha, 77);
    EXPECT_EQ(other.GetTransparency(), 200);
    EXPECT_EQ(other.IsVerticalText(), 1);
}

TEST(TextBlock, TheFontRecordAtTheDisplayResolution) {
    CDrawTextBlock block;
    block.InitDefaults();
    LOGFONTW font = block.BuildLogFont();
    // The height is 11 points at the display DPI: at 96 DPI, 11 × 96 / 72 = 14.67, which rounds to
    // 15.
    EXPECT_EQ(font.lfHeight, std::lround(11 * GetDisplayDpi() / 72.0));
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Microsoft Sans Serif");
    block.SetBold(TRUE);
    block.SetItalic(TRUE);
    // lfFaceName holds 32 characters including its terminator, so this 44-character name keeps its
    // first 31.
    block.SetFaceName(u"An Exceedingly Long Face Name Of Forty Chars");
    font = block.BuildLogFont();
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"An Exceedingly Long Face Name O");
}

// Objects selected before the edited one in the view's selection are deselected and each
// invalidated twice, in order. The one after stays selected, and the view gets a single select
// call for the block itself with FALSE.
TEST(TextBlock, BeginEditClearsTheSelectionUpToItself) {
    CDrawTextBlock first, second, self, after;
    first.SetObjectId(5);
    second.SetObjectId(6);
    self.SetObjectId(7);
    after.SetObjectId(8);
    for (CDrawTextBlock* mark : {&first, &second, &self, &after}) mark->SetSelected(TRUE);
    FakeView view;
    view.selection = {&first, &second, &self, &after};
    self.BeginEdit(view);
    EXPECT_TRUE(self.IsEditing());
    EXPECT_FALSE(first.IsSelected());
    EXPECT_FALSE(second.IsSelected());
    EXPECT_TRUE(after.IsSelected());
    EXPECT_EQ(view.invalidated, (std::vector<CDrawObj*>{&first, &first, &second, &second}));
    ASSERT_EQ(view.selectCalls.size(), 1U);
    EXPECT_EQ(view.selectCalls[0].first, &self);
    EXPECT_EQ(view.selectCalls[0].second, FALSE);
}

}  // namespace

namespace {

// Where the dark ink of a page lies: its centre and the extent of its box.
struct InkPlace {
    double x = 0;
    double y = 0;
    int width = 0;
    int height = 0;
};

// Sums the coordinates of every dark pixel for the centroid and tracks the extremes for the box. A
// page with no dark pixel returns all zeros, so a zero width means no ink.
InkPlace InkOf(const Page& page) {
    InkPlace place;
    int count = 0, left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!Dark(page.At(x, y))) continue;
            place.x += x;
            place.y += y;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (count == 0) return place;
    place.x /= count;
    place.y /= count;
    place.width = right - left + 1;
    place.height = bottom - top + 1;
    return place;
}

}  // namespace

// The text of a square block lies toward the side each alignment names,
// horizontal or vertical (columns from the right), and the block's turn
// (clockwise on the page) carries that place and the text's direction round
// with it: vertical Latin text turned by 270 degrees reads across, upright.
TEST(TextBlock, TurnedTextLiesWhereItsAlignmentsAndTurnPutIt) {
    constexpr double kSide = 200, kCorner = 20;
    constexpr double kCentre = kCorner + kSide / 2;
    for (const int vertical : {0, 1}) {
        for (const int angle : {0, 90, 180, 270}) {
            for (int alignment = 0; alignment < 9; ++alignment) {
                // Running alignment from 0 to 8 covers every pair of horizontal and vertical
                // alignment, each 0 to 2.
                const int horizontal = alignment % 3, verticalAlign = alignment / 3;
                SCOPED_TRACE(testing::Message()
                             << "vertical " << vertical << ", turn " << angle << ", alignment "
                             << horizontal << "/" << verticalAlign);
                CDrawTextBlock block;
                block.InitDefaults();
                block.SetVerticalText(vertical);
                block.SetFaceName(u"DejaVu Sans");
                block.SetFillColor({0, 0, 0, 0, 1});
                block.SetRectValues({kCorner, kCorner, kSide, kSide});
                block.SetHorzAlign(horizontal);
                block.SetVertAlign(verticalAlign);
                block.SetPrefix(u"");
                block.SetSuffix(u"");
                block.SetText(u"Abcd");
                block.SetRotation(angle);
                Page page(static_cast<int>(2 * kCorner + kSide),
                          static_cast<int>(2 * kCorner + kSide));
                block.DrawContent(page.dc(), 1.0, nullptr);
                const InkPlace ink = InkOf(page);
                ASSERT_GT(ink.width, 0);
                // Unturned, both kinds of text lean toward (h - 1, v - 1).
                const double lean[2] = {horizontal - 1.0, verticalAlign - 1.0};
                const double turn = angle * std::numbers::pi / 180;
                // The lean is rotated by the turn. For horizontal 2, vertical 1 and a turn of 90,
                // the lean (1, 0) becomes (0, 1), so the ink must lie below the centre; with y
                // pointing down this turns clockwise on the page.
                const double expected[2] = {lean[0] * std::cos(turn) - lean[1] * std::sin(turn),
                                            lean[0] * std::sin(turn) + lean[1] * std::cos(turn)};
                const double found[2] = {ink.x - kCentre, ink.y - kCentre};
                for (int axis = 0; axis < 2; ++axis) {
                    SCOPED_TRACE(axis == 0 ? "across" : "down");
                    // A near-zero component means centred, within 20 pixels of the centre.
                    // Otherwise the ink must lie at least 60 pixels toward the expected side,
                    // which the product checks in sign and size at once.
                    if (std::abs(expected[axis]) < 0.5) {
                        EXPECT_LT(std::abs(found[axis]), 0.1 * kSide);
                    } else {
                        EXPECT_GT(found[axis] * expected[axis], 0.3 * kSide);
                    }
                }
                // Horizontal text reads across when unturned or turned 180, and vertical text when
                // turned 90 or 270; the ink's box is then wider than tall.
                const bool across = (vertical == 0) == (angle % 180 == 0);
                EXPECT_EQ(ink.width > ink.height, across) << ink.width << " x " << ink.height;
            }
        }
    }
}
