// Where a panel's mark lies on a picture of the envelope sheet, and the
// height of a mark's font. The screen's pictures of envelope pages (turned
// by 0, 90, 180 or 270 degrees) and the printed envelope pages (unturned)
// place and size marks by these same rules. Lengths are pixels at a
// resolution (dpi): a millimetre is dpi / 25.4 of them, a PIXEL96 dpi / 96.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "piececore/envelopesheet.h"

namespace piececore {

// How the panels lie on the picture: on an upright (portrait) sheet, along
// a landscape sheet (perforation 2), or on a landscape sheet folded at
// perforation 1.
enum class PanelLayout { Upright, Beside, Folded };

// The layout of an orientation and perforation; none for a landscape sheet
// of a perforation other than 1 and 2.
constexpr std::optional<PanelLayout> PanelLayoutOf(ORIENTATION orientation,
                                                   PERFORATION perforation) {
    if (orientation == ORIENTATION_PORTRAIT) return PanelLayout::Upright;
    if (perforation == PERFORATION_2) return PanelLayout::Beside;
    if (perforation == PERFORATION_1) return PanelLayout::Folded;
    return std::nullopt;
}

// The quarter turn of a picture's rotation: 0 to 3 for 0, 90, 180 and 270
// degrees; -1 for any other.
constexpr int QuarterOf(int rotation) {
    return rotation >= 0 && rotation <= 270 && rotation % 90 == 0 ? rotation / 90 : -1;
}

// An angle turned further, 360 taken off a sum above 360.
constexpr int TurnedAngle(int angle, int turn) {
    const int sum = angle + turn;
    return sum > 360 ? sum - 360 : sum;
}

// A mark's new top-left corner and the turn added to its own angle.
struct MarkPlacement {
    double x;
    double y;
    int turn;
};

namespace placement {

// The lengths a placement is made of, in pixels at the resolution.
struct Terms {
    const EnvelopeSheet& sheet;
    double dpi;
    double x, y, w, h, d;
    double c1, c2, c3;  // pixel corrections, already at the resolution

    constexpr double P(double millimetres) const { return millimetres / 25.4 * dpi; }
    constexpr double t() const { return sheet.sideMargin; }
    constexpr double m() const { return sheet.topMargin; }
    constexpr double W() const { return sheet.panelWidth; }
    constexpr double F() const { return sheet.frontHeight; }
    constexpr double B() const { return sheet.backHeight; }
    constexpr double u() const { return FlapSideMm(sheet); }
    constexpr double q() const { return sheet.printableLength; }
};

struct Row {
    double (*x)(const Terms&);
    double (*y)(const Terms&);
    int turn;
};

// By quarter turn of the picture.
using Rows = std::array<Row, 4>;

inline constexpr Rows kUprightFront{{
    {[](const Terms& v) { return v.P(v.t()) + v.x; },
     [](const Terms& v) { return v.P(v.m() + v.B()) + v.y; }, 0},
    {[](const Terms& v) { return v.P(v.u() + v.F()) - v.h - v.d - v.y + v.c1; },
     [](const Terms& v) { return v.P(v.t()) + v.d + v.x; }, 90},
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.u() + v.F()) - v.h - v.y + v.c1; }, 180},
    {[](const Terms& v) { return v.P(v.m() + v.B()) - v.d + v.y; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.d - v.x; }, 270},
}};

inline constexpr Rows kUprightBack{{
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.m() + v.B()) - v.h - v.y; }, 180},
    {[](const Terms& v) { return v.P(v.u() + v.F()) - v.d + v.y + v.c2; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.d - v.x; }, 270},
    {[](const Terms& v) { return v.P(v.t()) + v.x; },
     [](const Terms& v) { return v.P(v.u() + v.F()) + v.y + v.c2; }, 0},
    {[](const Terms& v) { return v.P(v.m() + v.B()) - v.h - v.d - v.y; },
     [](const Terms& v) { return v.P(v.t()) + v.d + v.x; }, 90},
}};

inline constexpr Rows kBesideFront{{
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.y + v.d; },
     [](const Terms& v) { return v.P(v.m() + v.B()) + v.x + v.d; }, 90},
    {[](const Terms& v) { return v.P(v.u() + v.F()) - v.w - v.x + v.c3; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.y; }, 180},
    {[](const Terms& v) { return v.P(v.t()) + v.y - v.d; },
     [](const Terms& v) { return v.P(v.u() + v.F()) - v.h - v.x - v.d + v.c3; }, 270},
    {[](const Terms& v) { return v.P(v.m() + v.B()) + v.x; },
     [](const Terms& v) { return v.P(v.t()) + v.y; }, 0},
}};

inline constexpr Rows kBesideBack{{
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.y + v.d; },
     [](const Terms& v) { return v.P(v.m()) + v.x + v.d; }, 90},
    {[](const Terms& v) { return v.P(v.u() + v.q()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.y; }, 180},
    {[](const Terms& v) { return v.P(v.t()) + v.y - v.d; },
     [](const Terms& v) { return v.P(v.u() + v.q()) - v.h - v.x - v.d; }, 270},
    {[](const Terms& v) { return v.P(v.m()) + v.x + 2; },
     [](const Terms& v) { return v.P(v.t()) + v.y; }, 0},
}};

inline constexpr Rows kFoldedFront{{
    {[](const Terms& v) { return v.P(v.t()) + v.y - v.d; },
     [](const Terms& v) { return v.P(v.m() + v.F() + v.B()) - v.h - v.x - v.d; }, 270},
    {[](const Terms& v) { return v.P(v.u()) + v.x + v.c3; },
     [](const Terms& v) { return v.P(v.t()) + v.y; }, 0},
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.y + v.d; },
     [](const Terms& v) { return v.P(v.u()) + v.x + v.d + v.c3; }, 90},
    {[](const Terms& v) { return v.P(v.m() + v.F() + v.B()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.y; }, 180},
}};

inline constexpr Rows kFoldedBack{{
    {[](const Terms& v) { return v.P(v.t()) + v.y - v.d; },
     [](const Terms& v) { return v.P(v.m() + v.B()) - v.h - v.x - v.d; }, 270},
    {[](const Terms& v) { return v.P(v.u() + v.F()) + v.x + v.c3; },
     [](const Terms& v) { return v.P(v.t()) + v.y; }, 0},
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.y + v.d; },
     [](const Terms& v) { return v.P(v.u() + v.F()) + v.x + v.d + v.c3; }, 90},
    {[](const Terms& v) { return v.P(v.m() + v.B()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.y; }, 180},
}};

constexpr const Rows& RowsOf(PanelLayout layout, bool front) {
    switch (layout) {
        case PanelLayout::Beside:
            return front ? kBesideFront : kBesideBack;
        case PanelLayout::Folded:
            return front ? kFoldedFront : kFoldedBack;
        default:
            return front ? kUprightFront : kUprightBack;
    }
}

}  // namespace placement

// The place of a mark of the front panel (else the back panel) with the
// rectangle (x, y, w, h) on the sheet's picture turned by a quarter (0 to
// 3), at a resolution.
constexpr MarkPlacement PlaceMarkOnSheet(const EnvelopeSheet& sheet, PanelLayout layout, bool front,
                                         int quarter, const DBLRECT& rect, double dpi) {
    const double k = dpi / 96.0;
    const bool tall = sheet.code == PAPERSIZETYPE_ENVELOPE_233X391;
    const placement::Terms terms{sheet,
                                 dpi,
                                 rect.x,
                                 rect.y,
                                 rect.width,
                                 rect.height,
                                 (rect.width - rect.height) / 2,
                                 (tall ? 212 : 35) * k,
                                 (tall ? 210 : 33) * k,
                                 (tall ? 211 : 34) * k};
    const placement::Row& row = placement::RowsOf(layout, front)[static_cast<std::size_t>(quarter)];
    return {row.x(terms), row.y(terms), row.turn};
}

// Past this a font height is no font a page can show.
inline constexpr double kLargestMarkFontHeight = 1 << 24;

// A mark's font size (its cell height in PIXEL96) at a resolution, a half
// added for the system's rounding.
constexpr double MarkFontCell(double size, double dpi) {
    return size * dpi / 96.0 + 0.5;
}

// Whether a font size makes a font height a page can show.
constexpr bool MarkFontHeightFits(double size, double dpi) {
    const double cell = MarkFontCell(size, dpi);
    return cell < kLargestMarkFontHeight && cell > -kLargestMarkFontHeight;
}

// The font height of a font size at a resolution, truncated; held within
// the largest height, 0 for a size that is no finite number.
inline int MarkFontHeight(double size, double dpi) {
    const double cell = MarkFontCell(size, dpi);
    if (!std::isfinite(cell)) return 0;
    return static_cast<int>(std::clamp(cell, -kLargestMarkFontHeight, kLargestMarkFontHeight));
}

}  // namespace piececore
