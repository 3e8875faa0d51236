// The context category's values from selected marks and region frames, and
// which context category the ribbon shows for a selection.
#include "fennocshell/commands/ribbonrefresh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docfixture.h"
#include "document/marks.h"
#include "win32/text.h"

namespace commands_test {
namespace {

using commands::ContextValues;
using commands::kNoColour;
using commands::kNoItem;

// Records what the refresh logic asks of the ribbon. shows counts every show, activations counts
// only shows with activate set, and a hide clears both the shown and active flags.
class FakeRibbon final : public commands::IContextRibbon {
public:
    bool IsContextCategoryActive() const override { return active; }
    void ShowContextCategory(bool activate) override {
        ++shows;
        contextShown = true;
        // A show without activation leaves the active flag as it was.
        if (!activate) return;
        ++activations;
        active = true;
    }
    void HideContextCategories() override {
        ++hides;
        contextShown = false;
        active = false;
    }
    bool IsMinimized() const override { return minimized; }
    void ShowValues(const ContextValues& shown) override { values.push_back(shown); }

    bool active = false;
    bool minimized = false;
    bool contextShown = false;
    int shows = 0;
    int hides = 0;
    int activations = 0;
    std::vector<ContextValues> values;
};

class RibbonRefreshTest : public doc_test::DocumentTest {
protected:
    // An address block of 10.5 points, red text, a green fill, a blue outline
    // of 1 point,
    // centred at the bottom, unturned.
    std::unique_ptr<CDrawAddressMark> Block() {
        auto block = std::make_unique<CDrawAddressMark>();
        block->SetFaceName(u"Serif Face");
        // Sizes are held at 96 per inch and shown in points: 14 * 72 / 96 = 10.5, the "10.5" the
        // tests expect.
        block->SetFontSize(14.0);
        // Judging by the tests, the second, third and fourth fields pack low to high: 200 shows as
        // 200, a fourth field of 255 shows as 255 << 16, and a third field of 128 shows as 128 <<
        // 8.
        block->SetTextColor(DRAWCOLOR{255, 200, 0, 0, 0});
        block->SetPenColor(DRAWCOLOR{255, 0, 0, 255, 0});
        block->SetPenOn(TRUE);
        block->SetFillColor(DRAWCOLOR{255, 0, 128, 0, 0});
        block->SetFillOn(TRUE);
        // 96 / 72 pixels equals 1 point, which LineWidthIndex maps to entry 3.
        block->SetPenWidth(96.0 / 72.0);
        block->SetDashStyle(2);
        // The horizontal value 1 and the vertical value 2 combine as 1 + 3 * 2 = 7 in the shown
        // alignment.
        block->SetHorzAlign(1);
        block->SetVertAlign(2);
        block->SetBold(TRUE);
        block->SetPrefix(u"To ");
        block->SetSuffix(u" Esq.");
        // The shown width and height are 300 and 80, so the last two values act as the size. The
        // position comes from the point passed to ValuesOfMarks, not from 10 and 20.
        block->SetRectValues(DBLRECT{10, 20, 300, 80});
        const double unturned[6] = {1, 0, 0, 1, 0, 0};
        block->SetMatrix(unturned);
        return block;
    }

    // Borrows the raw pointers. The unique_ptrs must outlive the returned list.
    static std::vector<const CDrawObj*> Marks(
        std::initializer_list<const std::unique_ptr<CDrawAddressMark>*> marks) {
        std::vector<const CDrawObj*> list;
        for (const auto* mark : marks) list.push_back(mark->get());
        return list;
    }
};

TEST(RibbonRefreshRules, LineWidthsSelectTheirListEntry) {
    const std::pair<double, int> cases[] = {
        {0.25, 0},      {0.5, 1},       {1.0, 3},       {2.25, 5},  {6.0, 8},
        {0.6, kNoItem}, {7.0, kNoItem}, {0.0, kNoItem}, {0.749, 2},
    };
    for (const auto& [points, index] : cases) {
        SCOPED_TRACE(points);
        // LineWidthIndex takes pixels, so each point value is scaled by 96 / 72. 0.749 points
        // still picks entry 2, while 0.6, 7.0 and 0.0 match no entry.
        EXPECT_EQ(commands::LineWidthIndex(points * 96 / 72), index);
    }
}

TEST(RibbonRefreshRules, RotationIsShownCountedTheOtherWay) {
    // The translation of 5, 5 does not affect the angle, which still shows as "0".
    const double unturned[6] = {1, 0, 0, 1, 5, 5};
    const double quarter[6] = {0, 1, -1, 0, 0, 0};
    const double threeQuarters[6] = {0, -1, 1, 0, 0, 0};
    EXPECT_EQ(commands::RotationText(unturned), u"0");
    // The matrix {0, 1, -1, 0} is shown as 270 and {0, -1, 1, 0} as 90, the opposite way from the
    // matrix's own turn.
    EXPECT_EQ(commands::RotationText(quarter), u"270");
    EXPECT_EQ(commands::RotationText(threeQuarters), u"90");
}

TEST_F(RibbonRefreshTest, OneAddressBlockShowsAllItsAttributes) {
    const auto block = Block();
    const ContextValues v = commands::ValuesOfMarks(Marks({&block}), POINT_2D{7, 9});
    EXPECT_EQ(v.fontFace, u"Serif Face");
    EXPECT_EQ(v.fontSize, u"10.5");
    EXPECT_EQ(v.textColour, 200);
    EXPECT_EQ(v.lineColour, 255L << 16);
    EXPECT_EQ(v.fillColour, 128L << 8);
    EXPECT_TRUE(v.bold);
    EXPECT_FALSE(v.italic);
    EXPECT_FALSE(v.underline);
    EXPECT_EQ(v.alignment, 1 + 3 * 2);
    EXPECT_EQ(v.vertical, 0);
    EXPECT_EQ(v.lineStyle, 2);
    EXPECT_EQ(v.lineWidth, 3);
    EXPECT_EQ(v.width, 300.0);
    EXPECT_EQ(v.height, 80.0);
    // x and y come from the display point 7, 9 given to the call.
    EXPECT_EQ(v.x, 7.0);
    EXPECT_EQ(v.y, 9.0);
    EXPECT_EQ(v.rotation, u"0");
    EXPECT_EQ(v.prefix, u"To ");
    EXPECT_EQ(v.suffix, u" Esq.");
}

// Each case changes one attribute on a second block. Its predicate must hold for the pair and fail
// for the first block alone, so only the differing value is blanked.
TEST_F(RibbonRefreshTest, MarksThatDifferBlankOnlyWhatDiffers) {
    struct Case {
        const char* what;
        void (*change)(CDrawAddressMark&);
        bool (*blank)(const ContextValues&);
    };
    const Case cases[] = {
        {"face", [](CDrawAddressMark& m) { m.SetFaceName(u"Sans Face"); },
         [](const ContextValues& v) { return !v.fontFace; }},
        {"size", [](CDrawAddressMark& m) { m.SetFontSize(16.0); },
         [](const ContextValues& v) { return !v.fontSize; }},
        {"text colour",
         [](CDrawAddressMark& m) {
             // The text colour's second field goes from 200 to 0, which makes the two blocks' text
             // colours differ.
             m.SetTextColor(DRAWCOLOR{255, 0, 0, 0, 0});
         },
         [](const ContextValues& v) { return v.textColour == kNoColour; }},
        {"bold", [](CDrawAddressMark& m) { m.SetBold(FALSE); },
         [](const ContextValues& v) { return !v.bold; }},
        {"alignment", [](CDrawAddressMark& m) { m.SetVertAlign(0); },
         [](const ContextValues& v) { return v.alignment == kNoItem; }},
        {"line width", [](CDrawAddressMark& m) { m.SetPenWidth(2.0); },
         [](const ContextValues& v) { return v.lineWidth == kNoItem; }},
        {"rotation", [](CDrawAddressMark& m) { m.SetRotation(90); },
         [](const ContextValues& v) { return v.rotation.empty(); }},
        {"prefix", [](CDrawAddressMark& m) { m.SetPrefix(u"Dear "); },
         [](const ContextValues& v) { return !v.prefix; }},
    };
    const auto first = Block();
    const ContextValues alone = commands::ValuesOfMarks(Marks({&first}), POINT_2D{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto second = Block();
        c.change(*second);
        const ContextValues v = commands::ValuesOfMarks(Marks({&first, &second}), POINT_2D{});
        EXPECT_TRUE(c.blank(v));
        EXPECT_FALSE(c.blank(alone));
        // The other attributes agree and stay shown.
        if (std::string(c.what) != "face") {
            EXPECT_EQ(v.fontFace, u"Serif Face");
        }
        if (std::string(c.what) != "prefix") {
            EXPECT_EQ(v.prefix, u"To ");
        }
        EXPECT_EQ(v.suffix, u" Esq.");
        EXPECT_EQ(v.lineColour, 255L << 16);
    }
}

TEST_F(RibbonRefreshTest, TwoMarksAlwaysBlankSizeAndPosition) {
    const auto first = Block();
    const auto second = Block();
    // The blocks are identical, yet size and position are still blanked. Font size and rotation
    // stay shown.
    const ContextValues v = commands::ValuesOfMarks(Marks({&first, &second}), POINT_2D{1, 2});
    EXPECT_FALSE(v.width);
    EXPECT_FALSE(v.height);
    EXPECT_FALSE(v.x);
    EXPECT_FALSE(v.y);
    EXPECT_EQ(v.fontSize, u"10.5");
    EXPECT_EQ(v.rotation, u"0");
}

TEST_F(RibbonRefreshTest, WithoutALineColourNoLineStyleOrWidthIsChosen) {
    const auto block = Block();
    // A last field of 1 makes the line colour show as kNoColour. Line style and width are then not
    // chosen either.
    block->SetPenColor(DRAWCOLOR{255, 0, 0, 255, 1});
    const ContextValues v = commands::ValuesOfMarks(Marks({&block}), POINT_2D{});
    EXPECT_EQ(v.lineColour, kNoColour);
    EXPECT_EQ(v.lineStyle, kNoItem);
    EXPECT_EQ(v.lineWidth, kNoItem);
}

TEST_F(RibbonRefreshTest, OnlyAddressBlocksCarryAffixesAndNumbersTheirValues) {
    commands::RibbonObjectInfo info;
    // Only the address block returns true. The same info is reused below, so each call must reset
    // the fields that do not apply to its object.
    EXPECT_TRUE(commands::CaptureObjectAttributes(*Block(), info));
    EXPECT_EQ(info.prefix, u"To ");
    CDrawPageNumber number;
    number.SetFirstNumber(4);
    number.SetSecondNumber(9);
    // A page number clears the prefix left by the address block and fills numbers with its first
    // and second numbers, 4 and 9.
    EXPECT_FALSE(commands::CaptureObjectAttributes(number, info));
    EXPECT_TRUE(info.prefix.empty());
    EXPECT_EQ(info.numbers[0], 4);
    EXPECT_EQ(info.numbers[1], 9);
    CDrawRect frame;
    // A plain frame leaves numbers[0] at 1 and the font size at 0.
    EXPECT_FALSE(commands::CaptureObjectAttributes(frame, info));
    EXPECT_EQ(info.numbers[0], 1);
    EXPECT_EQ(info.font.size, 0.0);
}

TEST_F(RibbonRefreshTest, ARegionFrameShowsItsPlaceAndNothingElse) {
    CDrawRect frame;
    frame.SetRectValues(DBLRECT{5, 6, 70, 80});
    // Size comes from the frame's rect (70 by 80), position from the given point (3, 4). Every
    // text and line value stays blank.
    const ContextValues v = commands::ValuesOfRegion(frame, POINT_2D{3, 4});
    EXPECT_EQ(v.width, 70.0);
    EXPECT_EQ(v.height, 80.0);
    EXPECT_EQ(v.x, 3.0);
    EXPECT_EQ(v.y, 4.0);
    EXPECT_FALSE(v.fontFace);
    EXPECT_FALSE(v.fontSize);
    EXPECT_EQ(v.textColour, kNoColour);
    EXPECT_EQ(v.lineColour, kNoColour);
    EXPECT_EQ(v.alignment, kNoItem);
    EXPECT_EQ(v.lineWidth, kNoItem);
    EXPECT_TRUE(v.rotation.empty());
    EXPECT_FALSE(v.prefix);
}

TEST_F(RibbonRefreshTest, TheSelectionDecidesTheContextCategory) {
    const auto block = Block();
    CDrawRect frame;
    frame.SetRectValues(DBLRECT{5, 6, 70, 80});
    const std::vector<const CDrawObj*> marks = Marks({&block});
    const std::vector<const CDrawObj*> regions{&frame};
    const std::vector<const CDrawObj*> none;
    const std::vector<const CDrawObj*> nullFirst{nullptr};

    FakeRibbon ribbon;
    // With the document given, the shown x is the mark's display position in that document.
    commands::UpdateContextCategory(ribbon, marks, regions, m_doc.get());
    EXPECT_EQ(ribbon.shows, 1);
    EXPECT_EQ(ribbon.activations, 1);
    ASSERT_EQ(ribbon.values.size(), 1u);
    EXPECT_EQ(ribbon.values.back().fontSize, u"10.5");
    EXPECT_EQ(ribbon.values.back().x, m_doc->MarkSet().GetObjectDisplayPos(block.get()).x);

    // Already active: only the values change, the ribbon keeps its layout.
    commands::UpdateContextCategory(ribbon, none, regions, nullptr);
    EXPECT_EQ(ribbon.shows, 1);
    EXPECT_EQ(ribbon.activations, 1);
    ASSERT_EQ(ribbon.values.size(), 2u);
    EXPECT_EQ(ribbon.values.back().width, 70.0);
    // With no document, the region's position shows as 0.
    EXPECT_EQ(ribbon.values.back().x, 0.0);

    // A null first mark pushes no values, even though a region is selected.
    commands::UpdateContextCategory(ribbon, nullFirst, regions, nullptr);
    EXPECT_EQ(ribbon.values.size(), 2u);

    // With nothing selected, the category is hidden.
    commands::UpdateContextCategory(ribbon, none, none, nullptr);
    EXPECT_EQ(ribbon.hides, 1);
    EXPECT_FALSE(ribbon.contextShown);

    // A minimised ribbon shows the category without activating it.
    ribbon.minimized = true;
    commands::UpdateContextCategory(ribbon, marks, none, nullptr);
    EXPECT_EQ(ribbon.shows, 2);
    EXPECT_EQ(ribbon.activations, 1);
    // The values are still pushed while the ribbon is minimised.
    EXPECT_EQ(ribbon.values.size(), 3u);
}

}  // namespace
}  // namespace commands_test
