// What the drawing-object tests share: a view that records what objects ask
// of it, and a white page to draw on.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "document/drawobj.h"
#include "gdi/cairo.h"
#include "piececore/units.h"
#include "testsupport/dib.h"

namespace drawtest {

inline double Mm(double millimetres) {
    return MMTOPIXEL96(millimetres, true);
}

// Two rectangles equal field by field within tolerance.
inline void ExpectRect(const DBLRECT& actual, const DBLRECT& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Display pixels per 96-DPI pixel.
inline double DisplayScale() {
    return GetDisplayDpi() / 96.0;
}

// Two font blocks field by field.
inline bool SameFont(const DRAWFONTBLOCK& a, const DRAWFONTBLOCK& b) {
    return std::u16string_view(a.faceName) == std::u16string_view(b.faceName) && a.size == b.size &&
           a.color.alpha == b.color.alpha && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue &&
           a.color.none == b.color.none && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

// A view showing the page at a zoom, its origin at a client point.
class FakeView : public IDrawObjView {
public:
    double zoom = 1;
    POINT_2D origin{0, 0};
    std::vector<CDrawObj*> selection;
    std::vector<CDrawObj*> invalidated;
    std::vector<std::pair<CDrawObj*, BOOL>> selectCalls;

    void InvalidateObject(CDrawObj* object) override { invalidated.push_back(object); }
    POINT_2D PageToClientPoint(POINT_2D page) const override {
        return {page.x * zoom + origin.x, page.y * zoom + origin.y};
    }
    void ClientToPageRectF(DBLRECT& rect) const override {
        rect = {(rect.x - origin.x) / zoom, (rect.y - origin.y) / zoom, rect.width / zoom,
                rect.height / zoom};
    }
    std::vector<CDrawObj*> GetMarkSelection() const override { return selection; }
    void SelectMark(CDrawObj* mark, BOOL keep) override { selectCalls.emplace_back(mark, keep); }
};

// A white page of a device context at a resolution.
class Page {
public:
    Page(int width, int height, int dpi = 96)
        : m_dib(width, height), m_width(width), m_height(height) {
        gdi::SetDcResolution(m_dib.dc(), dpi, dpi);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) m_dib.Set(x, y, RGB(255, 255, 255));
        }
    }
    HDC dc() const { return m_dib.dc(); }
    COLORREF At(int x, int y) const { return m_dib.At(x, y); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const gditest::Dib& dib() const { return m_dib; }

    // Pixels in [x0, x1) x [y0, y1) for which the test holds.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, m_width); ++x)
                count += test(At(x, y)) ? 1 : 0;
        }
        return count;
    }
    int Ink(int x0, int y0, int x1, int y1) const {
        return Count(x0, y0, x1, y1, [](COLORREF c) { return c != RGB(255, 255, 255); });
    }

private:
    gditest::Dib m_dib;
    int m_width;
    int m_height;
};

}  // namespace drawtest
