// The marks printed over envelope pages: their place and turn on the sheet,
// what they draw, their failures, and the clip of the printable area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "platform_env.h"
#include "printing/overlay.h"
#include "printing/white_page.h"
#include "testsupport/dib.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::Page;
using piececore_test::TakeError;

using piececore_test::kRed;
using piececore_test::kWhite;

double Px(double mm) {
    return mm / 25.4 * 96.0;
}

PAPERSIZE Envelope(int code) {
    return PAPERSIZE{static_cast<PAPERSIZETYPE>(code), 0, 0};
}

// A red rectangle with no outline and no text, upright.
GRAPHICSOBJECTATTRIBUTE Mark(REGIONTYPE region, double x, double y, double w, double h) {
    GRAPHICSOBJECTATTRIBUTE mark{};
    mark.region = region;
    mark.x = x;
    mark.y = y;
    mark.width = w;
    mark.height = h;
    mark.fillColor = {255, 255, 0, 0, 0};
    mark.penColor = {255, 0, 0, 0, 1};
    mark.matrix[0] = 1;
    mark.matrix[3] = 1;
    mark.penWidth = 1;
    std::u16string face = u"DejaVu Sans";
    face.copy(mark.font.faceName, face.size());
    mark.font.size = 16;
    mark.font.color = {255, 0, 0, 0, 1};
    return mark;
}

TEST(PlaceOverlayMark, FollowsThePanelsAndTheEnvelopesTurn) {
    struct Case {
        const char* what;
        bool turned;
        bool perforation;
        REGIONTYPE region;
        int paper;
        double left;
        double top;
        int turn;
    };
    // x 5, y 7, w 60, h 20: d = 20.
    const Case cases[] = {
        {"front", false, false, REGIONTYPE_FRONT, 261, Px(10.5) + 5, Px(101.25) + 7, 0},
        {"back", false, true, REGIONTYPE_BACK, 261, Px(222.5) - 65, Px(101.25) - 27, 180},
        {"turned front", true, false, REGIONTYPE_FRONT, 262, Px(222.5) - 67 + 20, Px(100) + 25, 90},
        {"turned back", true, false, REGIONTYPE_BACK, 263, Px(232.5) - 67 + 20, Px(3) + 25, 90},
        {"perforated front", true, true, REGIONTYPE_FRONT, 261, Px(10.5) + 7 - 20, Px(211.25) - 45,
         270},
        {"perforated back", true, true, REGIONTYPE_BACK, 262, Px(10.5) + 7 - 20, Px(100) - 45, 270},
        {"unknown paper", false, false, REGIONTYPE_FRONT, 9, 5, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GRAPHICSOBJECTATTRIBUTE mark = Mark(c.region, 5, 7, 60, 20);
        const MarkPlacement place = PlaceOverlayMark(mark, c.turned, c.perforation, c.paper);
        EXPECT_NEAR(place.x, c.left, 1e-9);
        EXPECT_NEAR(place.y, c.top, 1e-9);
        EXPECT_EQ(place.turn, c.turn);
    }
    // The corner of the front panel of a 261 envelope.
    const MarkPlacement corner =
        PlaceOverlayMark(Mark(REGIONTYPE_FRONT, 0, 0, 10, 10), false, false, 261);
    EXPECT_NEAR(corner.x, 39.69, 0.01);
    EXPECT_NEAR(corner.y, 382.68, 0.01);
}

TEST(OverlayTurn, AddsTheMarksOwnRotation) {
    struct Case {
        int base;
        double m11;
        double m12;
        int turn;
    };
    const double s = std::sqrt(0.5);
    for (const Case c :
         {Case{0, 1, 0, 0}, Case{90, 0, -1, 360}, Case{180, 0, -1, 90}, Case{270, -1, 0, 90},
          Case{0, s, s, 45}, Case{0, s, -s, 315}, Case{0, 1.5, 0, 0}}) {
        EXPECT_EQ(OverlayTurn(c.base, c.m11, c.m12), c.turn)
            << c.base << " " << c.m11 << " " << c.m12;
    }
}

TEST(OverlayText, JoinsPrefixTextAndSuffix) {
    GRAPHICSOBJECTATTRIBUTE mark{};
    EXPECT_EQ(OverlayText(mark), u"");
    WCHAR prefix[] = u"No. ", text[] = u"42", suffix[] = u" !";
    mark.text = text;
    EXPECT_EQ(OverlayText(mark), u"42");
    mark.prefix = prefix;
    mark.suffix = suffix;
    EXPECT_EQ(OverlayText(mark), u"No. 42 !");
}

class DrawOverlayMarkAtDpi : public testing::TestWithParam<int> {};

TEST_P(DrawOverlayMarkAtDpi, PlacesTheFrontAndBackMarksAtTheDeviceScale) {
    const int dpi = GetParam();
    const double k = dpi / 96.0;
    Page page(static_cast<int>(900 * k), static_cast<int>(500 * k), dpi);
    GRAPHICSOBJECTATTRIBUTE front = Mark(REGIONTYPE_FRONT, 0, 0, 40, 20);
    ASSERT_TRUE(DrawOverlayMark(page.dib.dc(), &front, false, false, Envelope(261)));
    // Filled from (39.69, 382.68) to (79.69, 402.68) in PIXEL96.
    EXPECT_EQ(page.dib.At(static_cast<int>(41 * k), static_cast<int>(384 * k)), kRed);
    EXPECT_EQ(page.dib.At(static_cast<int>(78 * k), static_cast<int>(401 * k)), kRed);
    EXPECT_EQ(page.dib.At(static_cast<int>(38 * k), static_cast<int>(390 * k)), kWhite);
    EXPECT_EQ(page.dib.At(static_cast<int>(60 * k), static_cast<int>(381 * k)), kWhite);
    EXPECT_EQ(page.dib.At(static_cast<int>(81 * k), static_cast<int>(390 * k)), kWhite);

    // The back mark ends at the back panel's bottom and the sheet's far side.
    GRAPHICSOBJECTATTRIBUTE back = Mark(REGIONTYPE_BACK, 0, 0, 40, 20);
    ASSERT_TRUE(DrawOverlayMark(page.dib.dc(), &back, false, false, Envelope(261)));
    EXPECT_EQ(page.dib.At(static_cast<int>(839 * k), static_cast<int>(381 * k)), kRed);
    EXPECT_EQ(page.dib.At(static_cast<int>(802 * k), static_cast<int>(364 * k)), kRed);
    EXPECT_EQ(page.dib.At(static_cast<int>(842 * k), static_cast<int>(370 * k)), kWhite);
    EXPECT_EQ(page.dib.At(static_cast<int>(820 * k), static_cast<int>(361 * k)), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, DrawOverlayMarkAtDpi, testing::Values(96, 192));

// DejaVu Sans: its cell (the clipping ascent and descent, 1901 + 483 units)
// is 2384/2048 of its em, and a capital H stands 1493/2048 of the em.
constexpr double kCapitalPerCell = 1493.0 / 2384;

// Text marks and the clip on pages at a screen's and a printer's resolution.
class OverlayOnPrinterPage : public testing::TestWithParam<int> {
protected:
    // Device pixels per PIXEL96.
    double Scale() const { return GetParam() / 96.0; }
    // The font's height in PIXEL96: the font size itself, whatever the
    // display's resolution.
    static double FontHeight(double size) { return std::trunc(size + 0.5); }

    // Draws black text of a font size, aligned to alignment, into a w x h
    // mark at the front panel's corner of a 261 envelope on a new page; the
    // mark's box in device pixels.
    RECT DrawText(const char16_t* text, double size, double w, double h, int alignment = 0) {
        const double k = Scale();
        m_page = std::make_unique<Page>(static_cast<int>((Px(10.5) + w + 20) * k),
                                        static_cast<int>((Px(101.25) + h + 20) * k), GetParam());
        m_text = text;
        GRAPHICSOBJECTATTRIBUTE mark = Mark(REGIONTYPE_FRONT, 0, 0, w, h);
        mark.fillColor.none = 1;
        mark.font.size = size;
        mark.font.color = {255, 0, 0, 0, 0};
        mark.horizontalAlignment = alignment;
        mark.text = m_text.data();
        EXPECT_TRUE(DrawOverlayMark(m_page->dib.dc(), &mark, false, false, Envelope(261)));
        const auto device = [k](double px) { return static_cast<int>(std::lround(px * k)); };
        return {device(Px(10.5)), device(Px(101.25)), device(Px(10.5) + w), device(Px(101.25) + h)};
    }
    const Page& page() const { return *m_page; }

private:
    std::unique_ptr<Page> m_page;
    std::u16string m_text;
};

INSTANTIATE_TEST_SUITE_P(Resolutions, OverlayOnPrinterPage, testing::Values(96, 300));

// The font height is the cell height: lines follow one another a cell apart
// and as many whole lines fit as cells.
TEST_P(OverlayOnPrinterPage, LinesAreACellHighAndOnlyWholeOnesShow) {
    const double cell = FontHeight(40), k = Scale();
    const RECT box = DrawText(u"H\nH\nH\nH", 40, 2 * cell, 3 * cell + 1);
    const std::vector<RECT> lines = page().DarkBands(box);
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i].bottom - lines[i].top, cell * kCapitalPerCell * k, 1.0);
        if (i > 0) {
            EXPECT_NEAR(lines[i].top - lines[i - 1].top, cell * k, 1.0);
        }
    }
    // The first line's capitals stand on its baseline, the cell's ascent
    // (1901 of 2384) below the top.
    EXPECT_NEAR(lines[0].bottom - box.top, cell * 1901.0 / 2384 * k, 1.0);
}

// A negative height is the em size, as in a font record.
TEST_P(OverlayOnPrinterPage, ANegativeFontHeightIsTheEmSize) {
    const double em = -FontHeight(-40), k = Scale();
    const RECT box = DrawText(u"H", -40, 2 * em, 2 * em);
    const std::vector<RECT> lines = page().DarkBands(box);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].bottom - lines[0].top, em * 1493 / 2048 * k, 1.0);
}

// "HH HH" is wider than the box, "HH" is not: one word a line, placed by
// the alignment.
TEST_P(OverlayOnPrinterPage, TextWrapsAtWordsWithinTheBoxWidth) {
    const double cell = FontHeight(16), k = Scale();
    for (const int alignment : {0, 1}) {
        SCOPED_TRACE(alignment);
        const RECT box = DrawText(u"HH HH HH HH", 16, 2.5 * cell, 4 * cell + 1, alignment);
        const std::vector<RECT> lines = page().DarkBands(box);
        ASSERT_EQ(lines.size(), 4u);
        for (const RECT& line : lines) {
            EXPECT_LT(line.right - line.left, 1.5 * cell * k);
            if (alignment == 0) {
                EXPECT_LT(line.left - box.left, 0.2 * cell * k);
            } else {
                EXPECT_NEAR(line.left + line.right, box.left + box.right, 2.0);
            }
        }
    }
}

// The pen's width is PIXEL96 at the printer's resolution, whatever the
// display's: a column across the top edge meets as much ink.
TEST_P(OverlayOnPrinterPage, TheOutlineIsThePensWidthAtThePrintersResolution) {
    const double k = Scale();
    Page page(static_cast<int>((Px(10.5) + 220) * k), static_cast<int>((Px(101.25) + 60) * k),
              GetParam());
    GRAPHICSOBJECTATTRIBUTE mark = Mark(REGIONTYPE_FRONT, 0, 0, 200, 40);
    mark.fillColor.none = 1;
    mark.penColor = {255, 0, 0, 0, 0};
    mark.penWidth = 6;
    ASSERT_TRUE(DrawOverlayMark(page.dib.dc(), &mark, false, false, Envelope(261)));
    const int x = static_cast<int>((Px(10.5) + 100) * k);
    const int edge = static_cast<int>(Px(101.25) * k);
    const int reach = static_cast<int>(15 * k);
    EXPECT_NEAR(page.Ink(x, edge - reach, x + 1, edge + reach), 6 * k, 2.0);
}

TEST_P(OverlayOnPrinterPage, ClipEnvelopePageReplacesTheClipThePageHad) {
    const int dpi = GetParam();
    const auto device = [dpi](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); };
    const RECT area{device(10.5), device(3), device(222.5), device(220)};
    const int width = area.right + 10, height = area.bottom + 10;
    Page page(width, height, dpi);
    // An earlier clip over the area's top-left quarter and the margins.
    EXPECT_EQ(IntersectClipRect(page.dib.dc(), 0, 0, area.right / 2, area.bottom / 2),
              SIMPLEREGION);
    ASSERT_TRUE(ClipEnvelopePage(page.dib.dc(), TRUE, 0, Envelope(261)));
    ASSERT_TRUE(PatBlt(page.dib.dc(), 0, 0, width, height, BLACKNESS));
    // Exactly the printable area is drawn.
    const int areaPixels = (area.right - area.left) * (area.bottom - area.top);
    EXPECT_EQ(page.Ink(area.left, area.top, area.right, area.bottom), areaPixels);
    EXPECT_EQ(page.Ink(0, 0, width, height), areaPixels);
}

TEST(DrawOverlayMark, TurnsAWideMarkAboutItsCentre) {
    Page page(900, 500);
    GRAPHICSOBJECTATTRIBUTE mark = Mark(REGIONTYPE_FRONT, 10, 30, 60, 20);
    ASSERT_TRUE(DrawOverlayMark(page.dib.dc(), &mark, true, false, Envelope(261)));
    const MarkPlacement place = PlaceOverlayMark(mark, true, false, 261);
    const int cx = static_cast<int>(place.x + 30), cy = static_cast<int>(place.y + 10);
    // Turned by 90 degrees: 20 wide and 60 high about the centre.
    EXPECT_EQ(page.dib.At(cx, cy - 25), kRed);
    EXPECT_EQ(page.dib.At(cx, cy + 25), kRed);
    EXPECT_EQ(page.dib.At(cx - 25, cy), kWhite);
    EXPECT_EQ(page.dib.At(cx + 25, cy), kWhite);
}

TEST(DrawOverlayMark, TurnsTextClockwiseWithTheMarksMatrix) {
    Page page(900, 700);
    WCHAR text[] = u"HH";
    GRAPHICSOBJECTATTRIBUTE mark = Mark(REGIONTYPE_FRONT, 0, 0, 120, 40);
    mark.fillColor.none = 1;
    mark.text = text;
    mark.font.color = {255, 0, 0, 0, 0};
    mark.matrix[0] = 0;  // 90 degrees
    mark.matrix[1] = 1;
    ASSERT_TRUE(DrawOverlayMark(page.dib.dc(), &mark, false, false, Envelope(261)));
    // Centre (99.69, 402.68): the left-aligned start of the line now lies above it.
    EXPECT_GT(page.Ink(79, 342, 120, 402), 20);
    EXPECT_EQ(page.Ink(79, 404, 120, 464), 0);
}

TEST(DrawOverlayMark, OutlineAndTextFollowTheirOffBytes) {
    Page page(900, 500);
    const int x0 = 40, y0 = 383;  // the front panel's corner on the page
    GRAPHICSOBJECTATTRIBUTE outlined = Mark(REGIONTYPE_FRONT, 0, 0, 200, 40);
    outlined.fillColor.none = 1;
    outlined.penColor = {255, 0, 0, 255, 0};
    outlined.penWidth = 3;
    ASSERT_TRUE(DrawOverlayMark(page.dib.dc(), &outlined, false, false, Envelope(261)));
    EXPECT_EQ(page.dib.At(x0 + 100, y0 - 1), RGB(0, 0, 255));
    EXPECT_EQ(page.Ink(x0 + 5, y0 + 5, x0 + 195, y0 + 35), 0);

    // Pen off, text on: only the text shows, inside the rectangle.
    Page textPage(900, 500);
    WCHAR text[] = u"HHHH";
    GRAPHICSOBJECTATTRIBUTE written = outlined;
    written.penColor.none = 1;
    written.text = text;
    written.font.color = {255, 0, 0, 0, 0};
    ASSERT_TRUE(DrawOverlayMark(textPage.dib.dc(), &written, false, false, Envelope(261)));
    EXPECT_GT(textPage.Ink(x0, y0, x0 + 200, y0 + 40), 50);
    EXPECT_EQ(textPage.Ink(x0 - 5, y0 - 5, x0 + 205, y0 - 2), 0);
    EXPECT_EQ(textPage.Ink(x0 + 100, y0, x0 + 200, y0 + 40), 0);  // left-aligned, short
}

TEST(DrawOverlayMark, VerticalWritingPlacesTheLineByTheHorizontalAlignment) {
    struct Case {
        int horizontal;
        bool inkLeft;
    };
    for (const Case c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.horizontal);
        Page page(900, 700);
        WCHAR text[] = u"HH";
        GRAPHICSOBJECTATTRIBUTE mark = Mark(REGIONTYPE_FRONT, 0, 0, 120, 120);
        mark.fillColor.none = 1;
        mark.text = text;
        mark.font.color = {255, 0, 0, 0, 0};
        mark.vertical = 1;
        mark.horizontalAlignment = c.horizontal;
        ASSERT_TRUE(DrawOverlayMark(page.dib.dc(), &mark, false, false, Envelope(261)));
        const int left = page.Ink(40, 383, 100, 503), right = page.Ink(100, 383, 160, 503);
        EXPECT_GT(c.inkLeft ? left : right, 20);
        EXPECT_EQ(c.inkLeft ? right : left, 0);
    }
}

TEST(DrawOverlayMark, FailuresSetTheErrorPair) {
    Page page(100, 100);
    TakeError();
    GRAPHICSOBJECTATTRIBUTE mark = Mark(REGIONTYPE_FRONT, 0, 0, 10, 10);
    EXPECT_FALSE(DrawOverlayMark(nullptr, &mark, false, false, Envelope(261)));
    EXPECT_EQ(TakeError(), ErrorPair(1, 7));
    EXPECT_FALSE(DrawOverlayMark(page.dib.dc(), nullptr, false, false, Envelope(261)));
    EXPECT_EQ(TakeError(), ErrorPair(1, 7));

    struct Case {
        const char* what;
        void (*set)(GRAPHICSOBJECTATTRIBUTE&);
        ErrorPair error;
    };
    const Case cases[] = {
        {"horizontal 3", [](GRAPHICSOBJECTATTRIBUTE& m) { m.horizontalAlignment = 3; }, {1, 4}},
        {"vertical -1", [](GRAPHICSOBJECTATTRIBUTE& m) { m.verticalAlignment = -1; }, {1, 4}},
        {"face of 32",
         [](GRAPHICSOBJECTATTRIBUTE& m) {
             for (WCHAR& unit : m.font.faceName) unit = u'F';
         },
         {6, ERANGE}},
        {"font size NaN",
         [](GRAPHICSOBJECTATTRIBUTE& m) { m.font.size = std::numeric_limits<double>::quiet_NaN(); },
         {1, 4}},
        {"font size 1e300", [](GRAPHICSOBJECTATTRIBUTE& m) { m.font.size = 1e300; }, {1, 4}},
        {"font size -1e300", [](GRAPHICSOBJECTATTRIBUTE& m) { m.font.size = -1e300; }, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GRAPHICSOBJECTATTRIBUTE bad = Mark(REGIONTYPE_FRONT, 0, 0, 10, 10);
        c.set(bad);
        EXPECT_FALSE(DrawOverlayMark(page.dib.dc(), &bad, false, false, Envelope(261)));
        EXPECT_EQ(TakeError(), c.error);
    }
    // A face of 31 characters fits.
    GRAPHICSOBJECTATTRIBUTE fits = Mark(REGIONTYPE_FRONT, 0, 0, 10, 10);
    for (WCHAR& unit : fits.font.faceName) unit = u'F';
    fits.font.faceName[31] = 0;
    EXPECT_TRUE(DrawOverlayMark(page.dib.dc(), &fits, false, false, Envelope(261)));
    EXPECT_EQ(page.Ink(0, 0, 100, 100), 0);  // the mark lies off this small page
}

TEST(ClipEnvelopePage, LeavesOnlyThePrintableAreaDrawable) {
    struct Case {
        int paper;
        BOOL enable;
        POINT inside;
        POINT outside;
    };
    // 261 at 192 dpi: (79, 23) to (1682, 1663).
    const Case cases[] = {
        {261, TRUE, {79, 23}, {78, 500}},
        {261, TRUE, {1681, 1662}, {1682, 22}},
        {0, TRUE, {-1, -1}, {10, 10}},
        {0, FALSE, {10, 10}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paper << " " << c.enable);
        Page page(1800, 1700, 192);
        TakeError();
        ASSERT_TRUE(ClipEnvelopePage(page.dib.dc(), c.enable, 0, Envelope(c.paper)));
        PatBlt(page.dib.dc(), 0, 0, 1800, 1700, BLACKNESS);
        if (c.inside.x >= 0) {
            EXPECT_EQ(page.dib.At(c.inside.x, c.inside.y), RGB(0, 0, 0));
        }
        if (c.outside.x >= 0) {
            EXPECT_EQ(page.dib.At(c.outside.x, c.outside.y), kWhite);
        }
        if (c.paper == 0 && c.enable) {
            EXPECT_EQ(page.Ink(0, 0, 1800, 1700), 0);
        }
    }
    EXPECT_FALSE(ClipEnvelopePage(nullptr, TRUE, 0, Envelope(261)));
    EXPECT_EQ(TakeError(), ErrorPair(1, 7));
}

}  // namespace
