/*
 * Holds and checks a pen's colour, width, dash and cap settings. Each setter with a check returns
 * InvalidParameter on a bad value and leaves the pen unchanged. Dash style and custom pattern are
 * tied: setting a pattern switches to custom, and choosing any other style drops the pattern.
 * DashLengths gives the on and off lengths for the current style in pen widths; at width 2, Dash
 * gives 6 px on and 2 px off.
 */
#include "gdiplus/pen.h"

#include <cmath>

namespace Gdiplus {

namespace {

// The accepted dash caps are an explicit list rather than a range.
bool KnownDashCap(DashCap cap) {
    return cap == DashCapFlat || cap == DashCapRound || cap == DashCapTriangle;
}
bool KnownLineCap(LineCap cap) {
    // This relies on the line caps from flat to triangle being contiguous in the enum.
    return cap >= LineCapFlat && cap <= LineCapTriangle;
}

}  // namespace

Pen* Pen::Clone() const {
    return new Pen(*this);
}

Status Pen::GetColor(Color* color) const noexcept {
    if (!color) return InvalidParameter;
    *color = m_color;
    return Ok;
}

Status Pen::SetColor(const Color& color) noexcept {
    m_color = color;
    return Ok;
}

Status Pen::SetWidth(REAL width) noexcept {
    // The negated test also rejects NaN; zero is allowed.
    if (!(width >= 0) || !std::isfinite(width)) return InvalidParameter;
    m_width = width;
    return Ok;
}

Status Pen::SetDashStyle(DashStyle style) noexcept {
    if (style < DashStyleSolid || style > DashStyleCustom) return InvalidParameter;
    // Choosing custom again keeps whatever pattern is stored, which may be empty.
    if (style != DashStyleCustom) m_pattern.clear();
    m_dashStyle = style;
    return Ok;
}

Status Pen::SetDashPattern(const REAL* dashArray, INT count) {
    if (!dashArray || count <= 0) return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        // A single bad entry rejects the whole array, and the old pattern stays.
        if (!(dashArray[i] > 0) || !std::isfinite(dashArray[i])) return InvalidParameter;
    }
    m_pattern.assign(dashArray, dashArray + count);
    m_dashStyle = DashStyleCustom;
    return Ok;
}

std::vector<REAL> Pen::DashLengths() const {
    switch (m_dashStyle) {
        case DashStyleDash:
            return {3, 1};
        case DashStyleDot:
            return {1, 1};
        case DashStyleDashDot:
            return {3, 1, 1, 1};
        case DashStyleDashDotDot:
            return {3, 1, 1, 1, 1, 1};
        case DashStyleCustom:
            return m_pattern;
        case DashStyleSolid:
            break;
    }
    // Solid gives no lengths.
    return {};
}

Status Pen::SetDashCap(DashCap cap) noexcept {
    if (!KnownDashCap(cap)) return InvalidParameter;
    m_dashCap = cap;
    return Ok;
}

Status Pen::SetStartCap(LineCap cap) noexcept {
    if (!KnownLineCap(cap)) return InvalidParameter;
    m_startCap = cap;
    return Ok;
}

Status Pen::SetEndCap(LineCap cap) noexcept {
    if (!KnownLineCap(cap)) return InvalidParameter;
    m_endCap = cap;
    return Ok;
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap) noexcept {
    // All three are checked before any is stored, so one bad cap changes nothing.
    if (!KnownLineCap(startCap) || !KnownLineCap(endCap) || !KnownDashCap(dashCap)) {
        return InvalidParameter;
    }
    m_startCap = startCap;
    m_endCap = endCap;
    m_dashCap = dashCap;
    return Ok;
}

}  // namespace Gdiplus
