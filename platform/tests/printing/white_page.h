// A white DIB page at a resolution, and where ink lies on it, for the
// tests of what the print paths draw.
#pragma once

#include <algorithm>
#include <vector>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "testsupport/dib.h"

namespace piececore_test {

// Colours the print path tests draw and look for.
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);

// A white page at a resolution.
struct Page {
    Page(int width, int height, int dpi = 96) : dib(width, height) {
        gdi::SetDcResolution(dib.dc(), dpi, dpi);
        PatBlt(dib.dc(), 0, 0, width, height, WHITENESS);
    }
    // Pixels in [x0, x1) x [y0, y1) that are not white.
    int Ink(int x0, int y0, int x1, int y1) const {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += dib.At(x, y) != kWhite;
        return ink;
    }
    // The runs of rows in box that hold dark ink (at least half covered),
    // each with the columns its ink spans.
    std::vector<RECT> DarkBands(const RECT& box) const {
        std::vector<RECT> bands;
        bool open = false;
        for (int y = box.top; y < box.bottom; ++y) {
            int left = box.right, right = box.left;
            for (int x = box.left; x < box.right; ++x) {
                const COLORREF c = dib.At(x, y);
                if (GetRValue(c) >= 128 || GetGValue(c) >= 128 || GetBValue(c) >= 128) continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
            if (left >= right) {
                open = false;
                continue;
            }
            if (!open) bands.push_back({left, y, right, y});
            RECT& band = bands.back();
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
            band.bottom = y + 1;
            open = true;
        }
        return bands;
    }
    gditest::Dib dib;
};

}  // namespace piececore_test
