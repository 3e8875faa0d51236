/*
 * Tests of text output: font lookup through fontconfig, fonts built from GDI font records, and how
 * MeasureString and DrawString lay text out for alignment, wrapping, line limits and vertical
 * columns. Most tests draw on a Page, a white 200x120 pixel canvas with a 16-pixel DejaVu Sans
 * font and a black brush, then check the result by counting non-white pixels with Ink inside and
 * outside a measured box. The last test compares shapes instead: MaskOf crops the dark pixels,
 * TurnedClockwise rotates a mask, and Mismatch scores how far a glyph drawn in a column differs
 * from the same glyph drawn in a line, upright or turned.
 */
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gdiplus/font.h"
#include "gdiplus/graphics.h"
#include "gdiplus/stringformat.h"
#include "testsupport/dib.h"
#include "win32/text.h"

namespace {

using namespace Gdiplus;

// Whether the installed face named `face` has a glyph for `c`.
bool FaceCovers(const std::string& face, FcChar32 c) {
    // The pattern matches on the family name alone and the object set asks only for character
    // sets, so FcFontList yields every installed style of that family. The answer is true if any
    // one of them has the character.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool covers = false;
    // FcFontList may return null; the loop then does not run and the answer stays false.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcCharSet* set = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &set) == FcResultMatch) {
            covers = covers || FcCharSetHasChar(set, c);
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return covers;
}

// Ink pixels (not white) of the bitmap inside [x0, x1) x [y0, y1).
int Ink(const Bitmap& bitmap, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color c;
            bitmap.GetPixel(x, y, &c);
            // The whole ARGB value is compared with opaque white, so antialiased gray pixels count
            // as ink too. The ranges are half-open, so Ink(bitmap, 0, 0, 200, 120) covers a whole
            // Page.
            count += c.GetValue() != Color::White ? 1 : 0;
        }
    }
    return count;
}

// Members are built in declaration order, so the bitmap exists before g takes its address.
struct Page {
    Bitmap bitmap{200, 120};
    Graphics g{&bitmap};
    Font font{u"DejaVu Sans", 16, FontStyleRegular, UnitPixel};
    SolidBrush black{Color(0xFF000000)};
    Page() {
        // The clear is needed because Ink counts every pixel that is not white. The pixel page
        // unit maps layout rectangles one to one onto bitmap pixels.
        g.Clear(Color(Color::White));
        g.SetPageUnit(UnitPixel);
    }
    RectF Measure(const char16_t* text, const RectF& rect, const StringFormat& format) const {
        RectF box;
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only return from void
        // functions. A failure is recorded and an empty box is returned. The length -1 means the
        // text runs to its terminating null.
        EXPECT_EQ(g.MeasureString(text, -1, &font, rect, &format, &box), Ok);
        return box;
    }
};

// Family names match without regard to case: "dejavu sans" reports the face "DejaVu Sans". "MS
// PGothic" must resolve to an installed face that covers 0x3042, while GetFamilyName still returns
// the name that was asked for. A family that is not found passes its status on to a Font made from
// it, and drawing with that Font is rejected. UnitDisplay is refused as a font unit.
TEST(Font, FamiliesResolveThroughFontconfigAndAJapaneseFaceIsFound) {
    const FontFamily dejavu(u"dejavu sans");
    EXPECT_EQ(dejavu.GetLastStatus(), Ok);
    EXPECT_EQ(dejavu.FaceName(), "DejaVu Sans");

    const FontFamily japanese(u"MS PGothic");
    ASSERT_EQ(japanese.GetLastStatus(), Ok);
    EXPECT_TRUE(FaceCovers(japanese.FaceName(), 0x3042)) << japanese.FaceName();
    WCHAR name[LF_FACESIZE];
    ASSERT_EQ(japanese.GetFamilyName(name), Ok);
    EXPECT_EQ(std::u16string(name), u"MS PGothic");

    const FontFamily missing(u"No Such Face Anywhere");
    EXPECT_EQ(missing.GetLastStatus(), FontFamilyNotFound);
    const Font font(&missing, 12);
    EXPECT_EQ(font.GetLastStatus(), FontFamilyNotFound);
    Page page;
    const SolidBrush black{Color(0xFF000000)};
    EXPECT_EQ(page.g.DrawString(u"x", -1, &font, RectF(0, 0, 50, 50), nullptr, &black),
              InvalidParameter);
    EXPECT_EQ(Font(&dejavu, 12, FontStyleRegular, UnitDisplay).GetLastStatus(), InvalidParameter);
}

LOGFONTW FontRecord(const char16_t* face, LONG height) {
    LOGFONTW logfont{};
    logfont.lfHeight = height;
    logfont.lfWeight = FW_NORMAL;
    std::char_traits<char16_t>::copy(logfont.lfFaceName, face,
                                     std::char_traits<char16_t>::length(face));
    return logfont;
}

// A positive lfHeight is the cell height, that is ascent plus descent, so the resulting size is
// that height scaled by em / cell. For example, with an em of 2048 and a cell of 2560 units, a
// height of 40 gives 40 * 2048 / 2560 = 32 pixels. A negative height is taken as the em size
// itself.
TEST(Font, AGdiFontRecordOfPositiveHeightGetsThatCellHeight) {
    const FontFamily dejavu(u"DejaVu Sans");
    const UINT16 em = dejavu.GetEmHeight(FontStyleRegular);
    const int cell =
        dejavu.GetCellAscent(FontStyleRegular) + dejavu.GetCellDescent(FontStyleRegular);
    ASSERT_GT(em, 0);
    EXPECT_GT(cell, em);  // the cell holds accents and descenders beyond the em
    // An unknown family reports an em height of 0, not an error status.
    EXPECT_EQ(FontFamily(u"No Such Face Anywhere").GetEmHeight(FontStyleRegular), 0);

    gditest::Dib dib(10, 10);
    LOGFONTW record = FontRecord(u"DejaVu Sans", 40);
    const Font byCell(dib.dc(), &record);
    ASSERT_EQ(byCell.GetLastStatus(), Ok);
    EXPECT_EQ(byCell.GetUnit(), UnitPixel);
    EXPECT_NEAR(byCell.GetSize(), 40.0 * em / cell, 1e-3);
    // One line of it is the cell high.
    Page page;
    RectF box;
    const StringFormat format;
    ASSERT_EQ(page.g.MeasureString(u"Ag", -1, &byCell, RectF(0, 0, 200, 100), &format, &box), Ok);
    // One measured line is as high as the requested cell, within a pixel.
    EXPECT_NEAR(box.Height, 40, 1.0);

    // A negative height gives that size directly. Bold weight, italic and underline each map to
    // their own style bit.
    record.lfHeight = -30;
    record.lfWeight = FW_BOLD;
    record.lfItalic = 1;
    record.lfUnderline = 1;
    const Font byEm(dib.dc(), &record);
    ASSERT_EQ(byEm.GetLastStatus(), Ok);
    EXPECT_EQ(byEm.GetSize(), 30);
    EXPECT_EQ(byEm.GetStyle(), FontStyleBold | FontStyleItalic | FontStyleUnderline);

    // A zero height, an unknown face and a null device context are each rejected with their own
    // status.
    record.lfHeight = 0;
    EXPECT_EQ(Font(dib.dc(), &record).GetLastStatus(), InvalidParameter);
    record = FontRecord(u"No Such Face Anywhere", 20);
    EXPECT_EQ(Font(dib.dc(), &record).GetLastStatus(), FontFamilyNotFound);
    EXPECT_EQ(Font(nullptr, &record).GetLastStatus(), InvalidParameter);
}

// Each case sets the same alignment along the line and across lines, so one share describes both
// axes.
TEST(DrawString, AlignmentsPlaceTheTextInTheLayoutBox) {
    const RectF rect(20, 10, 160, 100);
    struct Case {
        StringAlignment align;
        StringAlignment line;
    };
    const Case cases[] = {{StringAlignmentNear, StringAlignmentNear},
                          {StringAlignmentCenter, StringAlignmentCenter},
                          {StringAlignmentFar, StringAlignmentFar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Page page;
        StringFormat format;
        format.SetAlignment(c.align);
        format.SetLineAlignment(c.line);
        const RectF box = page.Measure(u"Tolvane", rect, format);
        ASSERT_GT(box.Width, 20);
        ASSERT_LT(box.Width, rect.Width);
        // The GDI+ values Near = 0, Center = 1 and Far = 2 give shares of 0, 0.5 and 1. For
        // example, a centered box 80 wide in the 160-wide rect at X 20 must start at 20 + (160 -
        // 80) * 0.5 = 60.
        const double share = static_cast<int>(c.align) / 2.0;
        EXPECT_NEAR(box.X - rect.X, (rect.Width - box.Width) * share, 0.5);
        EXPECT_NEAR(box.Y - rect.Y, (rect.Height - box.Height) * share, 0.5);
        ASSERT_EQ(page.g.DrawString(u"Tolvane", -1, &page.font, rect, &format, &page.black), Ok);
        // The box and the one pixel that smoothing may touch around it.
        const int inside =
            Ink(page.bitmap, static_cast<int>(box.X) - 1, static_cast<int>(box.Y) - 1,
                static_cast<int>(box.GetRight()) + 2, static_cast<int>(box.GetBottom()) + 2);
        EXPECT_GT(inside, 20);
        // The whole-page count equals the count near the box only if no ink fell outside the
        // padded box.
        EXPECT_EQ(Ink(page.bitmap, 0, 0, 200, 120), inside);
    }
}

TEST(DrawString, WrapsInTheBoxAndDrawsOnlyWholeLinesUnderLineLimit) {
    Page page;
    const char16_t* text = u"one two three four five six";
    StringFormat wrap;
    const RectF narrow(0, 0, 60, 200);
    // The default format wraps at the 60-pixel width. The no-wrap format keeps one line wider than
    // the box, and that line's height is the unit used for the wrapped text's height.
    const RectF wrapped = page.Measure(text, narrow, wrap);
    EXPECT_LE(wrapped.Width, narrow.Width);
    StringFormat noWrap(StringFormatFlagsNoWrap);
    const RectF single = page.Measure(text, narrow, noWrap);
    EXPECT_GT(single.Width, narrow.Width);
    EXPECT_GT(wrapped.Height, 3 * single.Height);

    // A box lower than one line: with the line limit nothing is drawn.
    const RectF low(10, 10, 180, single.Height / 2);
    StringFormat limit(StringFormatFlagsLineLimit);
    // A box half a line high holds no whole line, so with the line limit the measured height is 0
    // and nothing is drawn.
    EXPECT_EQ(page.Measure(u"Tolvane", low, limit).Height, 0);
    ASSERT_EQ(page.g.DrawString(u"Tolvane", -1, &page.font, low, &limit, &page.black), Ok);
    EXPECT_EQ(Ink(page.bitmap, 0, 0, 200, 120), 0);
    // Without it the line is drawn, clipped to the box.
    ASSERT_EQ(page.g.DrawString(u"Tolvane", -1, &page.font, low, &wrap, &page.black), Ok);
    const int ink = Ink(page.bitmap, 0, 0, 200, 120);
    EXPECT_GT(ink, 0);
    // The ink is counted again in the box's rows only, plus one row for rounding. Equality shows
    // the partly fitting line was clipped at the box bottom.
    EXPECT_EQ(Ink(page.bitmap, 0, 10, 200, 10 + static_cast<int>(low.Height) + 1), ink);
}

TEST(DrawString, VerticalTextRunsDownColumnsFromTheRightEdge) {
    Page page;
    const Font font(u"MS PGothic", 16, FontStyleRegular, UnitPixel);
    // Vertical plus right-to-left makes the text run down columns that fill from the rect's right
    // edge leftward.
    StringFormat vertical(StringFormatFlagsDirectionVertical |
                          StringFormatFlagsDirectionRightToLeft);
    const RectF rect(40, 10, 120, 100);
    RectF box;
    ASSERT_EQ(page.g.MeasureString(u"縦書き", -1, &font, rect, &vertical, &box), Ok);
    EXPECT_NEAR(box.GetRight(), rect.GetRight(), 0.5);
    EXPECT_NEAR(box.Y, rect.Y, 0.5);
    EXPECT_GT(box.Height, 2.5 * box.Width);  // three glyphs in one column

    ASSERT_EQ(page.g.DrawString(u"縦書き", -1, &font, rect, &vertical, &page.black), Ok);
    // The rect spans x 40 to 160, so the single column lies at its right end. Nothing is drawn
    // left of x 135.
    EXPECT_GT(Ink(page.bitmap, 140, 10, 160, 60), 30);
    EXPECT_EQ(Ink(page.bitmap, 0, 0, 135, 120), 0);

    // Far along the lines puts the column at the bottom of the box.
    vertical.SetAlignment(StringAlignmentFar);
    ASSERT_EQ(page.g.MeasureString(u"縦書き", -1, &font, rect, &vertical, &box), Ok);
    EXPECT_NEAR(box.GetBottom(), rect.GetBottom(), 0.5);
}

// The dark ink of a bitmap, cut to its box.
struct InkMask {
    // The width and height of the cropped box. Both are 0 when the bitmap had no dark pixel.
    int width = 0;
    int height = 0;
    std::vector<bool> dark;  // row by row
    // Coordinates past the mask read as light, so Mismatch can lay masks of different sizes on one
    // another. Callers only pass non-negative coordinates.
    bool At(int x, int y) const {
        return x < width && y < height &&
               dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

// Makes two passes. The first finds the bounding box of the dark pixels, where dark means a red
// channel below 128. The second copies that box row by row, so the position of the glyph on the
// bitmap drops out and only its shape is compared.
InkMask MaskOf(const Bitmap& bitmap) {
    const int w = static_cast<int>(bitmap.GetWidth()), h = static_cast<int>(bitmap.GetHeight());
    int left = w, top = h, right = -1, bottom = -1;
    const auto dark = [&bitmap](int x, int y) {
        Color c;
        bitmap.GetPixel(x, y, &c);
        return c.GetR() < 128;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!dark(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    InkMask mask;
    // No dark pixel leaves right at -1. The mask is then returned 0 x 0 and empty.
    if (right < 0) return mask;
    mask.width = right - left + 1;
    mask.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) mask.dark.push_back(dark(x, y));
    }
    return mask;
}

// The mask turned a quarter clockwise.
InkMask TurnedClockwise(const InkMask& mask) {
    InkMask turned;
    turned.width = mask.height;
    turned.height = mask.width;
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            // Turned pixel (x, y) comes from original (y, height - 1 - x). For example, in a mask
            // 3 wide and 2 high, turned (0, 0) takes original (0, 1), the bottom-left pixel, which
            // a clockwise quarter turn carries to the top-left.
            turned.dark.push_back(mask.At(y, mask.height - 1 - x));
        }
    }
    return turned;
}

// The share of the two masks' ink (laid on one another at their corners)
// that only one of them has; 1 when their boxes differ by more than a pixel.
double Mismatch(const InkMask& a, const InkMask& b) {
    // Union-normalised difference. For example, two masks of 100 dark pixels each that share 90
    // give either = 110 and one = 20, a mismatch of about 0.18.
    if (std::abs(a.width - b.width) > 1 || std::abs(a.height - b.height) > 1) return 1;
    int either = 0, one = 0;
    for (int y = 0; y < std::max(a.height, b.height); ++y) {
        for (int x = 0; x < std::max(a.width, b.width); ++x) {
            either += a.At(x, y) || b.At(x, y) ? 1 : 0;
            one += a.At(x, y) != b.At(x, y) ? 1 : 0;
        }
    }
    return either > 0 ? static_cast<double>(one) / either : 1;
}

// The ink of `text` drawn alone in the Japanese face, vertical or not.
InkMask Drawn(const char16_t* text, bool vertical) {
    // A fresh bitmap for each drawing keeps each mask free of earlier ink. The 48-pixel font makes
    // glyphs large enough for the shares in Mismatch to be meaningful.
    Bitmap bitmap(120, 120);
    Graphics g(&bitmap);
    g.Clear(Color(Color::White));
    g.SetPageUnit(UnitPixel);
    const Font font(u"MS PGothic", 48, FontStyleRegular, UnitPixel);
    const SolidBrush black(Color(0xFF000000));
    StringFormat format(
        vertical ? StringFormatFlagsDirectionVertical | StringFormatFlagsDirectionRightToLeft : 0);
    EXPECT_EQ(g.DrawString(text, -1, &font, RectF(10, 10, 100, 100), &format, &black), Ok);
    return MaskOf(bitmap);
}

// In a vertical column wide (CJK) characters stand upright, the same picture
// as in a line, while narrow ones (Latin letters, digits) lie turned
// clockwise with the column.
TEST(DrawString, VerticalTextStandsWideCharactersUprightAndTurnsNarrowOnes) {
    const struct {
        const char16_t* text;
        bool upright;
    } cases[] = {{u"東", true}, {u"あ", true}, {u"\uFF21", true},  // fullwidth A
                 {u"A", false}, {u"7", false}, {u"g", false}};
    for (const auto& c : cases) {
        // gtest prints the trace as narrow text, so the UTF-16 case text is converted to UTF-8
        // first.
        SCOPED_TRACE(win32::Utf16ToUtf8(c.text));
        const InkMask line = Drawn(c.text, false);
        const InkMask column = Drawn(c.text, true);
        // Guards against a missing glyph, whose empty mask would make both mismatches 1.
        ASSERT_GT(line.width, 10);
        const InkMask turned = TurnedClockwise(line);
        const double asUpright = Mismatch(column, line), asTurned = Mismatch(column, turned);
        // Each character must match its expected picture closely, under 0.2, and differ clearly,
        // over 0.4, from the other. So a glyph that is neither upright nor turned fails.
        EXPECT_LT(c.upright ? asUpright : asTurned, 0.2) << asUpright << " / " << asTurned;
        EXPECT_GT(c.upright ? asTurned : asUpright, 0.4) << asUpright << " / " << asTurned;
    }
}

}  // namespace
