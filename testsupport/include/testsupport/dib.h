// A memory device context with a 32-bit DIB section selected, for tests.
#pragma once

#include <cstdint>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/objects.h"

namespace gditest {

// Colours the drawing tests paint and read back.
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);

class Dib {
public:
    Dib(int width, int height, bool bottomUp = false, HDC reference = nullptr)
        : m_width(width), m_height(height), m_bottomUp(bottomUp) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = bottomUp ? height : -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(reference);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~Dib() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    bool ok() const { return m_dc && m_bitmap && m_bits && m_previous; }

    // The 32-bit word of memory row `row` (rows as they lie in memory).
    std::uint32_t& Word(int row, int x) const {
        return static_cast<std::uint32_t*>(m_bits)[static_cast<std::size_t>(row) * m_width + x];
    }
    // The colour shown at (x, y), the fourth byte left out.
    COLORREF At(int x, int y) const {
        const std::uint32_t word = Word(m_bottomUp ? m_height - 1 - y : y, x);
        return RGB(static_cast<BYTE>(word >> 16), static_cast<BYTE>(word >> 8),
                   static_cast<BYTE>(word));
    }
    void Set(int x, int y, COLORREF color) const {
        Word(m_bottomUp ? m_height - 1 - y : y, x) =
            (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    }

private:
    int m_width;
    int m_height;
    bool m_bottomUp;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    void* m_bits = nullptr;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace gditest
