/*
 * Checks drawing pixel by pixel on 40 × 40 white bitmaps and on a device context. The tests cover
 * bitmap pixel storage, rectangle fills under transforms, page units and clips, pen outlines,
 * dashes and hairlines, stretching an image at 192 dpi, and playing back a recorded metafile. Each
 * case mostly checks one pixel that must be painted and one that must stay untouched.
 */
#include <gtest/gtest.h>

#include "gdi/cairo.h"
#include "gdi/metafile.h"
#include "gdi/objects.h"
#include "gdiplus/graphics.h"
#include "testsupport/dib.h"

namespace {

using namespace Gdiplus;
using gditest::Dib;

constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kWhite = 0xFFFFFFFF;

// The pixel is read as straight-alpha ARGB, and a failing read is recorded as a test failure.
ARGB At(const Bitmap& bitmap, int x, int y) {
    Color c;
    EXPECT_EQ(bitmap.GetPixel(x, y, &c), Ok);
    return c.GetValue();
}

// A white 40 x 40 bitmap and a graphics on it.
struct Canvas {
    Bitmap bitmap{40, 40};
    Graphics g{&bitmap};
    // Each case builds a fresh canvas, so transforms and clips never carry over.
    Canvas() { g.Clear(Color(kWhite)); }
};

TEST(Bitmap, NewIsTransparentAndPixelsKeepTheirAlpha) {
    Bitmap bitmap(3, 2);
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    EXPECT_EQ(bitmap.GetWidth(), 3U);
    // A new bitmap reads as transparent black.
    EXPECT_EQ(At(bitmap, 2, 1), 0U);
    ASSERT_EQ(bitmap.SetPixel(1, 1, Color(0x80, 0xFF, 0x40, 0x00)), Ok);
    // This survives premultiplied storage: green 0x40 at alpha 0x80 is stored as 0x20 and reads
    // back as 0x40.
    EXPECT_EQ(At(bitmap, 1, 1), 0x80FF4000U);
    Color c;
    // x equal to the width is outside.
    EXPECT_EQ(bitmap.GetPixel(3, 0, &c), InvalidParameter);
    EXPECT_EQ(Bitmap(0, 5).GetLastStatus(), InvalidParameter);
}

TEST(Graphics, FillFollowsWorldTransformPageUnitAndClip) {
    struct Case {
        const char* name;
        void (*setup)(Graphics&);
        RectF fill;
        int inX, inY, outX, outY;  // a pixel painted and one left white
    };
    // The default page unit gives 1 px per unit on a bitmap, so the plain and translate fills land
    // at their own coordinates.
    const Case cases[] = {
        {"plain", [](Graphics&) {}, {2, 2, 5, 5}, 6, 6, 7, 7},
        {"translate",
         [](Graphics& g) { g.TranslateTransform(20, 10); },
         {0, 0, 5, 5},
         24,
         14,
         4,
         4},
        // A quarter turn about the origin then a shift: (x, y) -> (30 - y, x).
        {"rotate",
         [](Graphics& g) {
             // The 10 × 4 fill maps to device x 26–30 and y 0–10, so (28, 8) is inside and (20, 2)
             // is outside.
             g.RotateTransform(90);
             g.TranslateTransform(30, 0, MatrixOrderAppend);
         },
         {0, 0, 10, 4},
         28,
         8,
         20,
         2},
        // 96 dpi: 1 inch = 96 px, so 0.25 in = 24 px.
        {"inch",
         [](Graphics& g) { g.SetPageUnit(UnitInch); },
         {0, 0, 0.25F, 0.25F},
         23,
         23,
         25,
         25},
        // 72 points = 96 px.
        {"point", [](Graphics& g) { g.SetPageUnit(UnitPoint); }, {0, 0, 18, 18}, 23, 23, 25, 25},
        {"clip",
         [](Graphics& g) { g.SetClip(RectF(0, 0, 10, 40)); },
         {0, 0, 40, 40},
         9,
         20,
         10,
         20},
        {"clip then transform",
         [](Graphics& g) {
             // The clip is stored in device pixels when it is set, so resetting the transform
             // afterwards leaves it at x 10–20.
             g.TranslateTransform(10, 0);
             g.SetClip(RectF(0, 0, 10, 40));  // device x 10 to 20
             g.ResetTransform();
         },
         {0, 0, 40, 40},
         15,
         5,
         25,
         5},
        {"reset clip",
         [](Graphics& g) {
             // ResetClip empties the clip list, so the whole bitmap is filled.
             g.SetClip(RectF(0, 0, 1, 1));
             g.ResetClip();
         },
         {0, 0, 40, 40},
         30,
         30,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        c.setup(canvas.g);
        const SolidBrush red{Color(kRed)};
        ASSERT_EQ(canvas.g.FillRectangle(&red, c.fill), Ok);
        EXPECT_EQ(At(canvas.bitmap, c.inX, c.inY), kRed);
        // Where the fill covers the whole bitmap, the untouched pixel is given as (0, 0) and the
        // white check is skipped.
        if (c.outX || c.outY) {
            EXPECT_EQ(At(canvas.bitmap, c.outX, c.outY), kWhite);
        }
    }
}

TEST(Graphics, RectangleOutlineAndDashedLine) {
    Canvas canvas;
    Pen pen(Color(kBlue), 2);
    // The 2 px stroke is centred on each edge, covering x 9–11 on the left and 29–31 on the right.
    ASSERT_EQ(canvas.g.DrawRectangle(&pen, 10, 10, 20, 20), Ok);
    EXPECT_EQ(At(canvas.bitmap, 10, 20), kBlue);  // left edge
    EXPECT_EQ(At(canvas.bitmap, 29, 20), kBlue);  // right edge, inner half
    EXPECT_EQ(At(canvas.bitmap, 20, 20), kWhite);

    // A dash of 3 widths then a gap of 1 width: 6 px on, 2 px off.
    pen.SetDashStyle(DashStyleDash);
    // The line covers rows 2–4. Dashes run on for x 0–6, off for 6–8 and on again from 8, so pixel
    // 7 stays white.
    ASSERT_EQ(canvas.g.DrawLine(&pen, 0, 3, 40, 3), Ok);
    EXPECT_EQ(At(canvas.bitmap, 2, 3), kBlue);
    EXPECT_EQ(At(canvas.bitmap, 7, 3), kWhite);
    EXPECT_EQ(At(canvas.bitmap, 9, 3), kBlue);

    // Custom pattern replaces the style; a solid style drops it again.
    const REAL longDash[] = {8, 3, 8, 3};
    ASSERT_EQ(pen.SetDashPattern(longDash, 4), Ok);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleCustom);
    EXPECT_EQ(pen.DashLengths().size(), 4U);
    pen.SetDashStyle(DashStyleSolid);
    EXPECT_TRUE(pen.DashLengths().empty());
    // The solid style also empties the stored pattern.
    EXPECT_EQ(pen.GetDashPatternCount(), 0);
}

TEST(Graphics, HairlinePenStillMarksOnePixel) {
    Canvas canvas;
    const Pen hair(Color(kBlue), 0);
    canvas.g.SetPageUnit(UnitPixel);
    // y 5.5 is the middle of row 5, so a zero-width pen marks that row alone.
    ASSERT_EQ(canvas.g.DrawLine(&hair, 0, 5.5F, 40, 5.5F), Ok);
    EXPECT_EQ(At(canvas.bitmap, 20, 5), kBlue);
    EXPECT_EQ(At(canvas.bitmap, 20, 4), kWhite);
}

TEST(Graphics, DrawImageStretchesABitmapOntoADeviceContext) {
    Bitmap source(2, 1);
    source.SetPixel(0, 0, Color(kRed));
    source.SetPixel(1, 0, Color(kBlue));
    Dib dib(20, 10);
    ASSERT_TRUE(dib.ok());
    // The graphics takes its dpi from the device context, as GetDpiX shows.
    ASSERT_TRUE(gdi::SetDcResolution(dib.dc(), 192, 192));
    Graphics g(dib.dc());
    ASSERT_EQ(g.GetLastStatus(), Ok);
    EXPECT_FLOAT_EQ(g.GetDpiX(), 192);
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    g.Clear(Color(kWhite));
    // With UnitPixel, coordinates are device pixels even at 192 dpi.
    ASSERT_EQ(g.SetPageUnit(UnitPixel), Ok);
    g.SetClip(RectF(0, 0, 16, 8));
    // The 2 × 1 image stretches to 20 × 8, so each source pixel covers 10 px with a hard edge
    // under nearest-neighbour. The clip at x 16 whitens x 17, and row 9 lies below the 8 px
    // height.
    ASSERT_EQ(g.DrawImage(&source, RectF(0, 0, 20, 8)), Ok);
    EXPECT_EQ(dib.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(dib.At(12, 2), RGB(0, 0, 255));
    EXPECT_EQ(dib.At(17, 2), RGB(255, 255, 255));  // clipped
    EXPECT_EQ(dib.At(5, 9), RGB(255, 255, 255));   // below the rectangle
    // An empty rectangle draws nothing and leaves the device context usable.
    EXPECT_EQ(g.DrawImage(&source, RectF(0, 0, 0, 8)), Ok);

    // Millimetres at 192 dpi: 2.54 mm = 0.1 in = 19.2 px.
    ASSERT_EQ(g.SetPageUnit(UnitMillimeter), Ok);
    // Without this, the earlier 16 × 8 clip would cut the fill.
    g.ResetClip();
    const SolidBrush red{Color(kRed)};
    // At 192 dpi, 1 mm ≈ 7.56 px, so row 6 is inside and row 8 outside; the width of 19.2 px
    // covers x 18.
    g.FillRectangle(&red, 0, 0, 2.54F, 1);  // 19.2 x 7.6 px
    EXPECT_EQ(dib.At(18, 6), RGB(255, 0, 0));
    EXPECT_EQ(dib.At(18, 8), RGB(255, 255, 255));
    // UnitWorld is refused as a page unit.
    EXPECT_EQ(g.SetPageUnit(UnitWorld), InvalidParameter);
}

TEST(Metafile, DrawsThePictureScaledIntoABitmapAndOutlivesItsHandle) {
    // A 10 x 10 picture at 96 dpi: its left half red.
    const RECT frame{0, 0, 265, 265};  // 0.01 mm
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    ASSERT_NE(recorder, nullptr);
    {
        Graphics g(recorder);
        const SolidBrush red{Color(kRed)};
        g.SetPageUnit(UnitPixel);
        g.FillRectangle(&red, 0, 0, 5, 10);
    }
    HENHMETAFILE handle = CloseEnhMetaFile(recorder);
    ASSERT_NE(handle, nullptr);

    // With TRUE, the constructor deletes the handle, so the later delete fails.
    Metafile picture(handle, TRUE);
    ASSERT_EQ(picture.GetLastStatus(), Ok);
    EXPECT_EQ(picture.GetWidth(), 10U);
    EXPECT_EQ(picture.GetHeight(), 10U);
    EXPECT_EQ(DeleteEnhMetaFile(handle), FALSE);  // deleted with the image made

    Canvas canvas;
    // The 10 × 10 picture stretches 4× across and 2× down, so the red half covers x 0–20 and y
    // 0–20.
    ASSERT_EQ(canvas.g.DrawImage(&picture, RectF(0, 0, 40, 20)), Ok);
    EXPECT_EQ(At(canvas.bitmap, 2, 2), kRed);
    EXPECT_EQ(At(canvas.bitmap, 18, 18), kRed);
    EXPECT_EQ(At(canvas.bitmap, 22, 2), kWhite);
    EXPECT_EQ(At(canvas.bitmap, 2, 30), kWhite);  // below the picture

    // A null handle gives a zero-size picture, so both the status and the draw report
    // InvalidParameter.
    Metafile none(nullptr);
    EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(canvas.g.DrawImage(&none, RectF(0, 0, 4, 4)), InvalidParameter);
}

}  // namespace
