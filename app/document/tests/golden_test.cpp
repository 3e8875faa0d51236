// Each mark kind at its default style, drawn as it stands and turned by 30
// degrees with its selection frame, on a display of the run's resolution (96
// or 144 dpi), compared with the golden image of that resolution
// (TOLVANE_GOLDEN_DIR). A differing picture and a diff image are kept in the
// test's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "document/marks.h"
#include "drawtest.h"
#include "goldenmarks.h"
#include "testsupport/golden.h"

namespace {

constexpr int kMargin = 12;
constexpr int kGap = 24;

struct MarkKind {
    const char* name;
    std::function<std::unique_ptr<CDrawTextBlock>()> make;
};

template <class Mark>
std::unique_ptr<CDrawTextBlock> Defaults(const char16_t* text = nullptr) {
    auto mark = std::make_unique<Mark>();
    mark->InitDefaults();
    if (text != nullptr) mark->SetText(text);
    return mark;
}

const MarkKind kKinds[] = {
    {"textblock",
     [] {
         auto block = Defaults<CDrawTextBlock>(u"Text block テキスト");
         block->SetFillColor({255, 220, 235, 255, 0});
         block->SetPenColor({255, 0, 0, 160, 0});
         block->SetPenWidth(2);
         block->SetDashStyle(LINEDASHTYPE_LONG_DASH);
         return block;
     }},
    {"address",
     [] { return Defaults<CDrawAddressMark>(u"〒100-0001 東京都千代田区 山田 太郎 様"); }},
    {"date", [] { return Defaults<CDrawDateMark>(u"2026/01/31"); }},
    {"watermark", [] { return Defaults<CDrawWaterMark>(); }},
    {"pagenumber", [] { return Defaults<CDrawPageNumber>(); }},
    {"serialnumber", [] { return Defaults<CDrawSerialNumber>(); }},
};

// The kind drawn twice: at the left as it stands, at the right turned.
std::string DrawAndCompare(const MarkKind& kind, int dpi) {
    const std::unique_ptr<CDrawTextBlock> plain = kind.make();
    const std::unique_ptr<CDrawTextBlock> turned = kind.make();
    const DBLRECT box = plain->GetRect();
    plain->SetRectValues({kMargin, kMargin, box.width, box.height});
    turned->SetRotation(30);
    const DBLRECT bound = turned->GetTransformedBoundRect();
    turned->Offset(kMargin + box.width + kGap - bound.x, kMargin - bound.y);
    const int width = static_cast<int>(kMargin + box.width + kGap + bound.width + kMargin);
    const int height = static_cast<int>(kMargin + std::max(box.height, bound.height) + kMargin);

    drawtest::Page page(width, height, dpi);
    plain->DrawContent(page.dc(), 1.0, nullptr);
    turned->DrawContent(page.dc(), 1.0, nullptr);
    turned->Draw(page.dc(), 1, 1.0);
    const char* folder = std::getenv("TOLVANE_GOLDEN_DIR");
    if (folder == nullptr) return "TOLVANE_GOLDEN_DIR is not set";
    const testsupport::Picture picture{&page.dib().Word(0, 0), width, height, width};
    return testsupport::CompareWithGolden(
        picture, std::string(folder) + "/" + kind.name + "-" + std::to_string(dpi) + ".png");
}

TEST(MarkImages, EachKindAtTheDisplayResolution) {
    const auto dpi = static_cast<int>(GetDisplayDpi());
    for (const MarkKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string difference = DrawAndCompare(kind, dpi);
        EXPECT_TRUE(difference.empty()) << difference;
    }
}

}  // namespace

namespace {

// A vertical address block of Japanese with Latin runs, drawn by the screen
// at 96 dpi with a margin of 12 pixels: the golden image with which the
// platform's print tests compare the printed block of the same record.
TEST(VerticalAddressImage, TheScreensDrawingIsTheGoldenImage) {
    if (GetDisplayDpi() != 96) GTEST_SKIP() << "the golden image is at 96 dpi";
    std::u16string text = u"東京都千代田区1-2 ABC様";
    GRAPHICSOBJECTATTRIBUTE record =
        goldenmarks::RedAddressBlock(kMargin, kMargin, 90, 320, 24, true, text);
    CDrawAddressMark mark(record);
    mark.SetAttribute(&record);
    const int width = static_cast<int>(record.width) + 2 * kMargin;
    const int height = static_cast<int>(record.height) + 2 * kMargin;
    drawtest::Page page(width, height);
    mark.DrawContent(page.dc(), 1.0, nullptr);
    const char* folder = std::getenv("TOLVANE_GOLDEN_DIR");
    ASSERT_NE(folder, nullptr);
    const testsupport::Picture picture{&page.dib().Word(0, 0), width, height, width};
    EXPECT_EQ(
        testsupport::CompareWithGolden(picture, std::string(folder) + "/vertical-address-96.png"),
        "");
}

}  // namespace

namespace {

// A grid of small address blocks, drawn by the screen at 96 dpi: a row for
// each writing direction (horizontal, vertical) and turn (0, 90, 180, 270),
// a column for each alignment (horizontal + 3 x vertical). The platform's
// print tests draw the same records and compare them with this image.
constexpr int kGridBox = 64;
constexpr int kGridPitch = 80;
constexpr int kGridColumns = 9;
constexpr int kGridRows = 8;

TEST(TurnedTextImage, TheScreensDrawingIsTheGoldenImage) {
    if (GetDisplayDpi() != 96) GTEST_SKIP() << "the golden image is at 96 dpi";
    const int width = 2 * kMargin + kGridColumns * kGridPitch;
    const int height = 2 * kMargin + kGridRows * kGridPitch;
    drawtest::Page page(width, height);
    std::u16string text = u"Ab東";
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            GRAPHICSOBJECTATTRIBUTE record = goldenmarks::RedAddressBlock(
                kMargin + column * kGridPitch, kMargin + row * kGridPitch, kGridBox, kGridBox, 16,
                row / 4 != 0, text);
            record.horizontalAlignment = column % 3;
            record.verticalAlignment = column / 3;
            CDrawAddressMark mark(record);
            mark.SetAttribute(&record);
            mark.SetRotation(90 * (row % 4));
            mark.DrawContent(page.dc(), 1.0, nullptr);
        }
    }
    const char* folder = std::getenv("TOLVANE_GOLDEN_DIR");
    ASSERT_NE(folder, nullptr);
    const testsupport::Picture picture{&page.dib().Word(0, 0), width, height, width};
    EXPECT_EQ(testsupport::CompareWithGolden(picture, std::string(folder) + "/turned-text-96.png"),
              "");
}

}  // namespace
