// Pictures the cache tests paint with the drawing layer.
#pragma once

#include "gdi/blit.h"
#include "gdi/objects.h"

namespace cachetest {

inline constexpr COLORREF kRed = RGB(255, 0, 0);

// Fills a rectangle of logical pixels with a colour.
inline void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace cachetest
