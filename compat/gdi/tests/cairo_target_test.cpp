/*
 * Tests CreateCairoTargetDc, which wraps an outside cairo context as a device context of a given
 * size. Drawing into that context stays hidden until DeleteDC, which then paints it through the
 * outside context's own transform and clip. OutsideContext supplies a 20 x 20 RGB24 surface
 * painted grey, and At reads single pixels back from its memory. The second test checks that the
 * resolution is read from the display setting when the target is created, and that bad sizes and a
 * null context are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/desktop.h"
#include "gdi/objects.h"
#include "testsupport/dib.h"

namespace {

using gditest::kBlue;
using gditest::kRed;

// An outside context, as a window's paint gives one: its own surface,
// already painted grey, with a transform and a clip of its own.
class OutsideContext {
public:
    // m_surface is declared before m_cr, so the surface exists when cairo_create runs in the
    // initialiser list.
    OutsideContext()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 20)),
          m_cr(cairo_create(m_surface.get())) {
        cairo_set_source_rgb(m_cr.get(), 0.5, 0.5, 0.5);
        cairo_paint(m_cr.get());
    }
    cairo_t* cr() const { return m_cr.get(); }
    COLORREF At(int x, int y) const {
        // Flushing moves pending cairo drawing into memory before the raw read. An RGB24 pixel is
        // a 32-bit word with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        cairo_surface_flush(m_surface.get());
        const auto* row =
            cairo_image_surface_get_data(m_surface.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface.get());
        const std::uint32_t word = reinterpret_cast<const std::uint32_t*>(row)[x];
        return RGB(BYTE(word >> 16), BYTE(word >> 8), BYTE(word));
    }

private:
    gdi::SurfacePtr m_surface;
    gdi::CairoPtr m_cr;
};

constexpr COLORREF kGrey = RGB(128, 128, 128);

TEST(CairoTargetDc, ShowsItsDrawingOnTheOutsideContextWhenDeleted) {
    OutsideContext outside;
    cairo_translate(outside.cr(), 5, 4);  // the window's place on the surface
    cairo_rectangle(outside.cr(), 0, 0, 6, 20);
    cairo_clip(outside.cr());

    HDC target = gdi::CreateCairoTargetDc(outside.cr(), 10, 8);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(GetDeviceCaps(target, HORZRES), 10);
    EXPECT_EQ(GetDeviceCaps(target, VERTRES), 8);
    EXPECT_EQ(GetDeviceCaps(target, LOGPIXELSX), gdi::DisplayResolution());

    // Through a memory DC made with the target as reference, as double
    // buffers copy themselves into a window.
    gditest::Dib buffer(8, 8, true, target);
    ASSERT_TRUE(buffer.ok());
    const RECT all{0, 0, 8, 8};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(buffer.dc(), &all, red);
    DeleteObject(red);
    buffer.Set(0, 0, kBlue);
    // Target (1, 1) to (8, 2) lies at surface (6, 5) to (13, 6) under the outside translation, and
    // the outside clip keeps only surface x 5 to 10.
    ASSERT_TRUE(BitBlt(target, 1, 1, 8, 2, buffer.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(outside.At(6, 5), kGrey) << "nothing shows before the deletion";

    ASSERT_TRUE(DeleteDC(target));
    EXPECT_EQ(outside.At(6, 5), kBlue);
    EXPECT_EQ(outside.At(7, 5), kRed);
    EXPECT_EQ(outside.At(6, 6), kRed);
    EXPECT_EQ(outside.At(5, 5), kGrey) << "left of the block";
    EXPECT_EQ(outside.At(6, 7), kGrey) << "below the block";
    EXPECT_EQ(outside.At(11, 5), kGrey) << "outside the outside clip";
    EXPECT_EQ(outside.At(10, 5), kRed);
}

TEST(CairoTargetDc, FollowsTheDisplayResolutionAndRefusesBadArguments) {
    OutsideContext outside;
    gdi::SetDisplayResolution(144);
    HDC target = gdi::CreateCairoTargetDc(outside.cr(), 4, 4);
    // Setting 0 brings back the default, yet the target keeps the 144 it read at creation and
    // passes it on to a compatible DC.
    gdi::SetDisplayResolution(0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(GetDeviceCaps(target, LOGPIXELSY), 144);
    HDC compatible = CreateCompatibleDC(target);
    EXPECT_EQ(GetDeviceCaps(compatible, LOGPIXELSX), 144);
    EXPECT_TRUE(DeleteDC(compatible));
    EXPECT_TRUE(DeleteDC(target));
    EXPECT_FALSE(DeleteDC(target));

    // A zero, negative or too large side is refused with ERROR_INVALID_PARAMETER.
    for (const SIZE size : {SIZE{0, 4}, SIZE{4, -1}, SIZE{40000, 4}}) {
        SetLastError(0);
        EXPECT_EQ(gdi::CreateCairoTargetDc(outside.cr(), size.cx, size.cy), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(gdi::CreateCairoTargetDc(nullptr, 4, 4), nullptr);
    EXPECT_EQ(outside.At(1, 1), kGrey);
}

}  // namespace
