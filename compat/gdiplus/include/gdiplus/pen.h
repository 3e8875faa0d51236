// Pens: colour, width (in world units) and dash pattern of an outline.
#pragma once

#include <vector>

#include "gdiplus/export.h"
#include "gdiplus/types.h"

namespace Gdiplus {

enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5,
};

enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
};

enum DashCap {
    DashCapFlat = 0,
    DashCapRound = 2,
    DashCapTriangle = 3,
};

class GDIPLUSCOMPAT_API Pen {
public:
    explicit Pen(const Color& color, REAL width = 1.0F) noexcept : m_color(color), m_width(width) {}

    Pen* Clone() const;
    Status GetLastStatus() const noexcept { return Ok; }

    Status GetColor(Color* color) const noexcept;
    Status SetColor(const Color& color) noexcept;
    REAL GetWidth() const noexcept { return m_width; }
    Status SetWidth(REAL width) noexcept;

    DashStyle GetDashStyle() const noexcept { return m_dashStyle; }
    // A style other than custom drops a custom pattern.
    Status SetDashStyle(DashStyle style) noexcept;
    // Lengths in multiples of the width, each above 0; makes the style custom.
    Status SetDashPattern(const REAL* dashArray, INT count);
    INT GetDashPatternCount() const noexcept { return static_cast<INT>(m_pattern.size()); }
    // The dashes in multiples of the width: the style's own or the custom one;
    // empty for a solid pen.
    std::vector<REAL> DashLengths() const;

    DashCap GetDashCap() const noexcept { return m_dashCap; }
    Status SetDashCap(DashCap cap) noexcept;
    LineCap GetStartCap() const noexcept { return m_startCap; }
    LineCap GetEndCap() const noexcept { return m_endCap; }
    Status SetStartCap(LineCap cap) noexcept;
    Status SetEndCap(LineCap cap) noexcept;
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap) noexcept;

private:
    Color m_color;
    REAL m_width;
    DashStyle m_dashStyle = DashStyleSolid;
    std::vector<REAL> m_pattern;
    DashCap m_dashCap = DashCapFlat;
    LineCap m_startCap = LineCapFlat;
    LineCap m_endCap = LineCapFlat;
};

}  // namespace Gdiplus
