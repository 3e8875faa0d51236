/*
 * Tests BitBlt, StretchBlt, PlgBlt and PatBlt on small DIB-backed device contexts by reading back
 * exact pixel values through Dib::At. Each test builds its surfaces, often marks the source so
 * that every pixel differs, and sets a viewport origin, clip, brush or stretch mode. It then
 * checks every destination pixel against what that transform and clip predict. Later tests cover
 * SaveDC and RestoreDC levels, SelectClipRgn, drawing with cairo through the same device context
 * state, and several threads blitting into one shared context.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "testsupport/dib.h"

namespace {

using gditest::Dib;

using gditest::kBlack;
using gditest::kBlue;
using gditest::kGreen;
using gditest::kRed;
using gditest::kWhite;

// A source whose every pixel differs: (x, y) holds RGB(x * 40, y * 40, 7).
COLORREF Marked(int x, int y) {
    // The BYTE casts wrap, so colours stay distinct only while x and y are below 7, because 7 * 40
    // = 280 becomes 24. The fixed blue of 7 keeps even (0, 0) apart from an untouched pixel.
    return RGB(BYTE(x * 40), BYTE(y * 40), 7);
}
void Mark(const Dib& dib, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) dib.Set(x, y, Marked(x, y));
    }
}

TEST(Blit, CopiesExactlyThroughViewportOriginAndClip) {
    Dib src(4, 3, true);
    Dib dst(10, 8);
    ASSERT_TRUE(src.ok() && dst.ok());
    Mark(src, 4, 3);
    ASSERT_TRUE(SetViewportOrgEx(src.dc(), -1, 0, nullptr));  // logical (1, 0) is pixel (0, 0)
    ASSERT_TRUE(SetViewportOrgEx(dst.dc(), 5, 4, nullptr));
    // The rectangle's other edges fall at device 0 and 9, outside the 10 x 8 bitmap, so only the
    // right edge cuts the copy.
    EXPECT_EQ(IntersectClipRect(dst.dc(), -5, -4, 2, 5), SIMPLEREGION);  // device x < 7
    // Destination logical (0, 0) is device (5, 4), so the 4 x 3 block would cover device x 5 to 8
    // and y 4 to 6. The clip keeps x 5 and 6. Source logical (1, 0) is pixel (0, 0), so device (x,
    // y) receives Marked(x - 5, y - 4).
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 3, src.dc(), 1, 0, SRCCOPY));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 5 && x < 7 && y >= 4 && y < 7;
            EXPECT_EQ(dst.At(x, y), inside ? Marked(x - 5, y - 4) : kBlack) << x << "," << y;
        }
    }
}

TEST(Blit, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
    Dib dib(4, 1);
    ASSERT_TRUE(dib.ok());
    Mark(dib, 4, 1);
    // Source x 0 to 2 lands on x 1 to 3 of the same row. A left-to-right copy in place would
    // spread Marked(0, 0) everywhere; the want row shows that every pixel is read before any
    // write.
    ASSERT_TRUE(BitBlt(dib.dc(), 1, 0, 3, 1, dib.dc(), 0, 0, SRCCOPY));
    const COLORREF want[] = {Marked(0, 0), Marked(0, 0), Marked(1, 0), Marked(2, 0)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dib.At(x, 0), want[x]) << x;
}

TEST(Blit, ASourcePartlyOffTheBitmapCopiesOnlyWhatLiesOnIt) {
    Dib src(2, 2);
    Dib dst(4, 4);
    ASSERT_TRUE(src.ok() && dst.ok());
    Mark(src, 2, 2);
    const RECT all{0, 0, 4, 4};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(dst.dc(), &all, blue);
    DeleteObject(blue);
    // A 4 x 4 extent from source (-1, -1) spans source pixels -1 to 2 on each axis. Only 0 and 1
    // exist, so destination 1 and 2 get them, while 0 and 3 keep the blue fill.
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), -1, -1, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), kBlue);
    EXPECT_EQ(dst.At(1, 1), Marked(0, 0));
    EXPECT_EQ(dst.At(2, 2), Marked(1, 1));
    EXPECT_EQ(dst.At(3, 3), kBlue);
}

TEST(StretchBlt, NearestModesRepeatPixelsAndHalftoneBlends) {
    Dib src(2, 1);
    ASSERT_TRUE(src.ok());
    src.Set(0, 0, kBlack);
    src.Set(1, 0, kWhite);
    for (const int mode : {COLORONCOLOR, HALFTONE}) {
        SCOPED_TRACE(mode);
        Dib dst(8, 2);
        ASSERT_TRUE(dst.ok());
        EXPECT_EQ(SetStretchBltMode(dst.dc(), mode), BLACKONWHITE);
        EXPECT_EQ(GetStretchBltMode(dst.dc()), mode);
        // Each source pixel gets four columns and two rows. COLORONCOLOR makes columns 0 to 3
        // black and 4 to 7 white, while HALFTONE may put greys between them but must keep both
        // ends pure.
        ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 2, src.dc(), 0, 0, 2, 1, SRCCOPY));
        int blended = 0;
        for (int x = 0; x < 8; ++x) {
            const BYTE level = GetRValue(dst.At(x, 0));
            EXPECT_EQ(dst.At(x, 1), dst.At(x, 0));
            if (x > 0) {
                EXPECT_GE(level, GetRValue(dst.At(x - 1, 0)));  // never darker rightwards
            }
            if (level != 0 && level != 255) ++blended;
        }
        EXPECT_EQ(dst.At(0, 0), kBlack);
        EXPECT_EQ(dst.At(7, 0), kWhite);
        if (mode == HALFTONE) {
            EXPECT_GT(blended, 0);
        } else {
            EXPECT_EQ(blended, 0);
            EXPECT_EQ(dst.At(3, 0), kBlack);
            EXPECT_EQ(dst.At(4, 0), kWhite);
        }
    }
    EXPECT_EQ(SetStretchBltMode(src.dc(), 9), 0);
}

TEST(PlgBlt, TurnsThePictureHalfRound) {
    Dib src(3, 2);
    Dib dst(3, 2);
    ASSERT_TRUE(src.ok() && dst.ok());
    Mark(src, 3, 2);
    // The source's upper-left corner goes to the lower-right, and so on.
    const POINT corners[3] = {{3, 2}, {0, 2}, {3, 0}};
    // The three points place the source's upper-left, upper-right and lower-left corners, which
    // turns the 3 x 2 picture so that destination (x, y) holds source (2 - x, 1 - y).
    ASSERT_TRUE(PlgBlt(dst.dc(), corners, src.dc(), 0, 0, 3, 2, nullptr, 0, 0));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.At(x, y), Marked(2 - x, 1 - y)) << x << "," << y;
    }
    SetLastError(0);
    EXPECT_FALSE(PlgBlt(dst.dc(), corners, src.dc(), 0, 0, 3, 2, src.bitmap(), 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(Fill, PatternOperationsUseTheSelectedBrushOrFixedColours) {
    Dib dib(3, 1);
    ASSERT_TRUE(dib.ok());
    HBRUSH green = CreateSolidBrush(kGreen);
    HGDIOBJ white = SelectObject(dib.dc(), green);
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(PatBlt(dib.dc(), 0, 0, 1, 1, PATCOPY));
    EXPECT_TRUE(BitBlt(dib.dc(), 1, 0, 1, 1, nullptr, 0, 0, WHITENESS));
    EXPECT_TRUE(PatBlt(dib.dc(), 3, 0, -1, 1, BLACKNESS));  // extents may run backwards
    EXPECT_EQ(dib.At(0, 0), kGreen);
    EXPECT_EQ(dib.At(1, 0), kWhite);
    EXPECT_EQ(dib.At(2, 0), kBlack);
    SetLastError(0);
    EXPECT_FALSE(PatBlt(dib.dc(), 0, 0, 1, 1, 0x00550009));  // PATINVERT
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(SelectObject(dib.dc(), white), green);
    EXPECT_TRUE(PatBlt(dib.dc(), 0, 0, 1, 1, PATCOPY));
    EXPECT_EQ(dib.At(0, 0), kWhite);
    DeleteObject(green);
}

TEST(SavedState, RestoreBringsBackOriginClipModeAndBrush) {
    Dib dib(4, 1);
    ASSERT_TRUE(dib.ok());
    HBRUSH red = CreateSolidBrush(kRed);
    EXPECT_EQ(SaveDC(dib.dc()), 1);
    SetViewportOrgEx(dib.dc(), 2, 0, nullptr);
    IntersectClipRect(dib.dc(), 0, 0, 1, 1);  // device x 2 only
    SelectObject(dib.dc(), red);
    SetStretchBltMode(dib.dc(), HALFTONE);
    EXPECT_EQ(SaveDC(dib.dc()), 2);
    // Logical 5 to 6 is device 7 to 8, which does not meet device x 2, so the clip becomes empty.
    EXPECT_EQ(IntersectClipRect(dib.dc(), 5, 0, 6, 1), NULLREGION);
    EXPECT_TRUE(PatBlt(dib.dc(), -2, 0, 4, 1, PATCOPY));  // clipped away
    EXPECT_EQ(dib.At(2, 0), kBlack);
    EXPECT_TRUE(RestoreDC(dib.dc(), -1));
    // Restoring -1 brought back level 2: origin 2, the clip at device x 2 and the red brush.
    // Logical -2 to 1 is device 0 to 3, so only pixel 2 turns red.
    EXPECT_TRUE(PatBlt(dib.dc(), -2, 0, 4, 1, PATCOPY));
    EXPECT_EQ(dib.At(1, 0), kBlack);
    EXPECT_EQ(dib.At(2, 0), kRed);
    EXPECT_EQ(SaveDC(dib.dc()), 2);
    EXPECT_FALSE(RestoreDC(dib.dc(), 3));
    EXPECT_FALSE(RestoreDC(dib.dc(), 0));
    EXPECT_TRUE(RestoreDC(dib.dc(), 1));  // drops level 2 as well
    EXPECT_FALSE(RestoreDC(dib.dc(), -1));
    POINT origin{-1, -1};
    EXPECT_TRUE(GetViewportOrgEx(dib.dc(), &origin));
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(GetStretchBltMode(dib.dc()), BLACKONWHITE);
    // Origin, clip and brush are back to their starting values, so the default white brush reaches
    // all four pixels, including the red one.
    EXPECT_TRUE(PatBlt(dib.dc(), 0, 0, 4, 1, PATCOPY));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dib.At(x, 0), kWhite) << x;
    DeleteObject(red);
}

TEST(Clip, ASelectedRegionReplacesTheClipInDevicePixels) {
    Dib dib(8, 1);
    ASSERT_TRUE(dib.ok());
    const HDC dc = dib.dc();
    const auto row = [&] {
        std::string pixels;
        for (int x = 0; x < 8; ++x) pixels += dib.At(x, 0) == kWhite ? 'W' : '.';
        return pixels;
    };
    SetViewportOrgEx(dc, 1, 0, nullptr);  // moves logical coordinates, not regions
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 3, 1), SIMPLEREGION);  // device x 1 to 3
    // Corners given out of order still yield x 2 to 6 and y 0 to 1, and the region is in device
    // pixels, so the viewport origin does not shift it.
    HRGN region = CreateRectRgn(6, 1, 2, 0);                     // device x 2 to 5
    ASSERT_NE(region, nullptr);
    // Selecting replaces the clip instead of intersecting with it: device x 2 to 5 is wider than
    // the earlier 1 to 3.
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    EXPECT_TRUE(DeleteObject(region));  // the clip holds its own copy
    EXPECT_TRUE(PatBlt(dc, -1, 0, 8, 1, WHITENESS));
    EXPECT_EQ(row(), "..WWWW..");

    HRGN empty = CreateRectRgn(3, 0, 3, 1);
    // An empty region clips every pixel away, so the black fill leaves the row as it was.
    EXPECT_EQ(SelectClipRgn(dc, empty), NULLREGION);
    EXPECT_TRUE(PatBlt(dc, -1, 0, 8, 1, BLACKNESS));
    EXPECT_EQ(row(), "..WWWW..");
    // A region of another kind's handle fails and keeps the clip.
    HBRUSH brush = CreateSolidBrush(kRed);
    SetLastError(0);
    EXPECT_EQ(SelectClipRgn(dc, reinterpret_cast<HRGN>(brush)), RGN_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SelectObject(dc, empty), nullptr);
    EXPECT_TRUE(PatBlt(dc, -1, 0, 8, 1, BLACKNESS));
    EXPECT_EQ(row(), "..WWWW..");
    // No region: the whole surface.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    EXPECT_TRUE(PatBlt(dc, -1, 0, 8, 1, BLACKNESS));
    EXPECT_EQ(row(), "........");
    DeleteObject(empty);
    DeleteObject(brush);
}

TEST(CairoOf, DrawsInLogicalCoordinatesAndLeavesNoStateBehind) {
    Dib dib(6, 2);
    ASSERT_TRUE(dib.ok());
    SetViewportOrgEx(dib.dc(), 2, 0, nullptr);
    IntersectClipRect(dib.dc(), 0, 0, 3, 1);  // device x 2 to 4, row 0
    {
        // The access ends with the block. The paint fills the whole clip, device x 2 to 4 of row
        // 0, so the translation by 1 makes no difference to it.
        gdi::CairoAccess access = gdi::CairoOf(dib.dc());
        ASSERT_TRUE(access);
        cairo_t* cr = access.get();
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_translate(cr, 1, 0);
        cairo_paint(cr);
        // The device context stays usable from the same thread meanwhile,
        // but its bitmap cannot change under the access.
        EXPECT_EQ(GetDeviceCaps(dib.dc(), HORZRES), 6);
        EXPECT_EQ(SelectObject(dib.dc(), dib.bitmap()), dib.bitmap());
        HDC other = CreateCompatibleDC(nullptr);
        HBITMAP spare = CreateCompatibleBitmap(other, 1, 1);
        EXPECT_EQ(SelectObject(dib.dc(), spare), nullptr);
        EXPECT_FALSE(DeleteDC(dib.dc()));
        DeleteObject(spare);
        DeleteDC(other);
    }
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(dib.At(x, 0), (x >= 2 && x < 5) ? kBlue : kBlack) << x;
        EXPECT_EQ(dib.At(x, 1), kBlack) << x;
    }
    // The translation made inside the access is gone.
    gdi::CairoAccess again = gdi::CairoOf(dib.dc());
    double x = 0, y = 0;
    cairo_user_to_device(again.get(), &x, &y);
    // User (0, 0) maps to device 2, which is the viewport origin alone; keeping the dropped
    // translation would have given 3.
    EXPECT_EQ(x, 2.0);
}

TEST(Threads, DeviceContextsAreSharedSafely) {
    constexpr int kThreads = 4;
    constexpr int kRows = 64;
    Dib shared(16, kRows);
    ASSERT_TRUE(shared.ok());
    std::vector<HBRUSH> brushes;
    for (int t = 0; t < kThreads; ++t) brushes.push_back(CreateSolidBrush(RGB(BYTE(t + 1), 0, 0)));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Thread t owns rows t, t + 4, t + 8 and so on, so no two threads write the same row. Each
        // fills its own one-row Dib, bottom-up for even t, and copies it in.
        threads.emplace_back([&, t] {
            Dib own(16, 1, t % 2 == 0);
            for (int row = t; row < kRows; row += kThreads) {
                const RECT line{0, 0, 16, 1};
                FillRect(own.dc(), &line, brushes[t]);
                BitBlt(shared.dc(), 0, row, 16, 1, own.dc(), 0, 0, SRCCOPY);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int row = 0; row < kRows; ++row) {
        for (int x = 0; x < 16; x += 5) {
            // Columns 0, 5, 10 and 15 are sampled. Row 6, for example, belongs to thread 2 and
            // should hold RGB(3, 0, 0).
            ASSERT_EQ(shared.At(x, row), RGB(BYTE(row % kThreads + 1), 0, 0)) << x << "," << row;
        }
    }
    for (HBRUSH brush : brushes) DeleteObject(brush);
}

}  // namespace
