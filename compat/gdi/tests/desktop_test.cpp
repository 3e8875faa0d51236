/*
 * Tests the desktop device context from GetDC(nullptr). Its LOGPIXELS values follow
 * SetDisplayResolution, where 0 brings back the default of 96, it can be released only once, and
 * an unknown window gets no context.
 */
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "gdi/desktop.h"

namespace {

int DesktopDpi(int index) {
    HDC desktop = GetDC(nullptr);
    EXPECT_NE(desktop, nullptr);
    const int dpi = GetDeviceCaps(desktop, index);
    EXPECT_EQ(ReleaseDC(nullptr, desktop), 1);
    return dpi;
}

TEST(DesktopDc, ReportsTheDisplayResolutionGiven) {
    EXPECT_EQ(DesktopDpi(LOGPIXELSX), 96);
    gdi::SetDisplayResolution(144);
    EXPECT_EQ(DesktopDpi(LOGPIXELSX), 144);
    EXPECT_EQ(DesktopDpi(LOGPIXELSY), 144);
    gdi::SetDisplayResolution(0);
    EXPECT_EQ(gdi::DisplayResolution(), 96);
    EXPECT_EQ(DesktopDpi(LOGPIXELSX), 96);
}

TEST(DesktopDc, IsReleasedOnceAndServesNoWindow) {
    HDC desktop = GetDC(nullptr);
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, desktop), 1);
    // A second release returns 0, and the released handle answers GetDeviceCaps with 0.
    EXPECT_EQ(ReleaseDC(nullptr, desktop), 0);
    EXPECT_EQ(GetDeviceCaps(desktop, LOGPIXELSX), 0);

    SetLastError(0);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
