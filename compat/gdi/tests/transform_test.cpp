/*
 * Tests how a device context maps logical coordinates to pixels: map mode, world transform,
 * viewport origin, clip and SaveDC state. Each case draws on a 40x40 white DIB whose resolution is
 * set to 254 dpi, so one low-metric unit of 0.1 mm is one pixel. A case fills with black and reads
 * back the bounding box of the black pixels to see where the fill landed.
 */
#include <gtest/gtest.h>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/transform.h"
#include "testsupport/dib.h"

namespace {

using gditest::Dib;

using gditest::kBlack;
using gditest::kWhite;

// The device pixels a black fill reached, as the bounding box of black on white.
RECT Blackened(const Dib& dib, int width, int height) {
    // The box starts inverted, so the first black pixel sets all four edges; with no black pixel
    // it stays inverted.
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (dib.At(x, y) != kBlack) continue;
            // Right and bottom are exclusive, hence x + 1 and y + 1.
            box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                   std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

void ExpectBox(const RECT& box, const RECT& expected) {
    EXPECT_EQ(box.left, expected.left);
    EXPECT_EQ(box.top, expected.top);
    EXPECT_EQ(box.right, expected.right);
    EXPECT_EQ(box.bottom, expected.bottom);
}

class Transform : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dib.ok());
        ASSERT_TRUE(PatBlt(dib.dc(), 0, 0, 40, 40, WHITENESS));
        ASSERT_TRUE(gdi::SetDcResolution(dib.dc(), 254, 254));  // 0.1 mm = 1 pixel
    }
    RECT Fill(int x, int y, int width, int height) {
        EXPECT_TRUE(PatBlt(dib.dc(), x, y, width, height, BLACKNESS));
        // The box covers all black so far, so a case that fills twice must whiten the DIB in
        // between.
        return Blackened(dib, 40, 40);
    }
    Dib dib{40, 40};
};

TEST_F(Transform, LowMetricTurnsYUpAndScalesByResolution) {
    EXPECT_EQ(SetMapMode(dib.dc(), MM_LOWMETRIC), MM_TEXT);
    EXPECT_EQ(GetMapMode(dib.dc()), MM_LOWMETRIC);
    // Low-metric y grows upward: logical y -3 to -7 maps to device rows 3 to 7, and x 2 to 5 stays
    // as it is.
    ExpectBox(Fill(2, -3, 3, -4), {2, 3, 5, 7});
    // A refused map mode returns 0.
    EXPECT_EQ(SetMapMode(dib.dc(), 7), 0);
}

TEST_F(Transform, LowMetricScalesWithTheResolution) {
    // At 508 dpi one unit is 2 pixels, so Fill(1, -1, 2, -3) covers x 2 to 6 and y 2 to 8.
    ASSERT_TRUE(gdi::SetDcResolution(dib.dc(), 508, 508));
    ASSERT_EQ(SetMapMode(dib.dc(), MM_LOWMETRIC), MM_TEXT);
    ExpectBox(Fill(1, -1, 2, -3), {2, 2, 6, 8});
}

TEST_F(Transform, WorldTransformNeedsAdvancedMode) {
    const XFORM shift{1, 0, 0, 1, 5, 0};
    EXPECT_FALSE(SetWorldTransform(dib.dc(), &shift));
    EXPECT_EQ(SetGraphicsMode(dib.dc(), GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_TRUE(SetWorldTransform(dib.dc(), &shift));
    // Leaving advanced mode fails while the world transform is not the identity.
    EXPECT_EQ(SetGraphicsMode(dib.dc(), GM_COMPATIBLE), 0);  // not while transformed
    const XFORM flat{1, 0, 1, 0, 0, 0};
    // Equal rows make a singular matrix, which is refused.
    EXPECT_FALSE(SetWorldTransform(dib.dc(), &flat));
    EXPECT_TRUE(ModifyWorldTransform(dib.dc(), nullptr, MWT_IDENTITY));
    EXPECT_EQ(SetGraphicsMode(dib.dc(), GM_COMPATIBLE), GM_ADVANCED);
}

// World (scale 2), then a shift by 1 put before it (left) or after it (right).
TEST_F(Transform, ModifyMultipliesOnTheAskedSide) {
    struct Case {
        DWORD mode;
        RECT box;
    };
    for (const Case& c :
         {Case{MWT_LEFTMULTIPLY, {2, 0, 4, 2}}, Case{MWT_RIGHTMULTIPLY, {1, 0, 3, 2}}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(PatBlt(dib.dc(), 0, 0, 40, 40, WHITENESS));
        ASSERT_TRUE(SetGraphicsMode(dib.dc(), GM_ADVANCED));
        const XFORM twice{2, 0, 0, 2, 0, 0};
        const XFORM shift{1, 0, 0, 1, 1, 0};
        ASSERT_TRUE(SetWorldTransform(dib.dc(), &twice));
        ASSERT_TRUE(ModifyWorldTransform(dib.dc(), &shift, c.mode));
        ExpectBox(Fill(0, 0, 1, 1), c.box);
    }
}

TEST_F(Transform, WorldTransformComesBeforeMapModeAndViewport) {
    ASSERT_TRUE(SetViewportOrgEx(dib.dc(), 10, 20, nullptr));
    ASSERT_TRUE(SetMapMode(dib.dc(), MM_LOWMETRIC));
    ASSERT_TRUE(SetGraphicsMode(dib.dc(), GM_ADVANCED));
    const XFORM shift{1, 0, 0, 1, 3, 4};  // page space: 3 right, 4 up
    ASSERT_TRUE(SetWorldTransform(dib.dc(), &shift));
    // The world shift takes (0, 0) to (2, 2) to page x 3 to 5 and y 4 to 6. Low metric flips y,
    // and the viewport origin (10, 20) gives x 13 to 15 and rows 20 - 6 to 20 - 4, that is 14 to
    // 16.
    ExpectBox(Fill(0, 0, 2, 2), {13, 14, 15, 16});
    XFORM back{};
    ASSERT_TRUE(GetWorldTransform(dib.dc(), &back));
    EXPECT_EQ(back.eDx, 3);
    EXPECT_EQ(back.eDy, 4);
}

TEST_F(Transform, ClipRectangleFollowsTheMapping) {
    ASSERT_TRUE(SetMapMode(dib.dc(), MM_LOWMETRIC));
    // The clip is mapped when it is set: logical y -10 to -20 becomes device rows 10 to 20.
    EXPECT_EQ(IntersectClipRect(dib.dc(), 0, -10, 10, -20), SIMPLEREGION);
    ExpectBox(Fill(0, 0, 40, -40), {0, 10, 10, 20});
}

TEST_F(Transform, SaveDcKeepsTheCoordinates) {
    const int level = SaveDC(dib.dc());
    ASSERT_TRUE(SetMapMode(dib.dc(), MM_LOWMETRIC));
    ASSERT_TRUE(SetGraphicsMode(dib.dc(), GM_ADVANCED));
    const XFORM twice{2, 0, 0, 2, 0, 0};
    ASSERT_TRUE(SetWorldTransform(dib.dc(), &twice));
    ASSERT_TRUE(RestoreDC(dib.dc(), level));
    EXPECT_EQ(GetMapMode(dib.dc()), MM_TEXT);
    EXPECT_EQ(GetGraphicsMode(dib.dc()), GM_COMPATIBLE);
    // After the restore the fill lands unscaled, one logical unit per pixel.
    ExpectBox(Fill(1, 1, 2, 2), {1, 1, 3, 3});
}

TEST_F(Transform, CairoAccessDrawsInLogicalCoordinates) {
    ASSERT_TRUE(SetMapMode(dib.dc(), MM_LOWMETRIC));
    {
        gdi::CairoAccess cr = gdi::CairoOf(dib.dc());
        ASSERT_TRUE(cr);
        // The cairo context draws through the same mapping: x 4 to 6 and logical y -5 to -7 become
        // device rows 5 to 7.
        cairo_rectangle(cr.get(), 4, -5, 2, -2);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_fill(cr.get());
    }
    ExpectBox(Blackened(dib, 40, 40), {4, 5, 6, 7});
    // An untouched corner shows that nothing else was painted.
    EXPECT_EQ(dib.At(0, 0), kWhite);
}

}  // namespace
