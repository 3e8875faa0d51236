// The envelope sheet of each envelope paper (codes 261 to 263) and where its
// regions lie, in millimetres: the back panel (region 3) and the front panel
// (region 2) one after the other along the sheet's length, and the whole
// sheet (region 4). Coordinates run from the sheet's top-left corner;
// portrait stands the sheet upright, landscape lays its length along x.
// Every value of an unknown paper code is 0. The platform's drawing and
// printing and the application's views all measure the sheet from here.
#pragma once

#include <optional>

#include "vqdlib/types.h"

namespace piececore {

// Panel heights run along the sheet's length, panelWidth across it;
// printableLength is the length of the panel area, which the overlay marks
// of printed pages use too.
struct EnvelopeSheet {
    PAPERSIZETYPE code;
    double width;
    double length;
    double panelWidth;
    double frontHeight;
    double backHeight;
    double sideMargin;
    double topMargin;
    double printableLength;
};

inline constexpr EnvelopeSheet kEnvelopeSheets[] = {
    {PAPERSIZETYPE_ENVELOPE_233X296, 233, 296, 212, 110, 98.25, 10.5, 3, 217},
    {PAPERSIZETYPE_ENVELOPE_233X391, 233, 391, 212, 158, 97, 10.5, 3, 311},
    {PAPERSIZETYPE_ENVELOPE_243X296, 243, 296, 222, 110, 98.25, 10.5, 3, 217},
};
inline constexpr EnvelopeSheet kNoEnvelopeSheet{};

constexpr const EnvelopeSheet& EnvelopeSheetOf(PAPERSIZETYPE paper) {
    for (const EnvelopeSheet& sheet : kEnvelopeSheets) {
        if (sheet.code == paper) return sheet;
    }
    return kNoEnvelopeSheet;
}

// The sheet's length beside the flap: what lies past the panel area and its
// top margin.
constexpr double FlapSideMm(const EnvelopeSheet& s) {
    return s.length - s.printableLength - s.topMargin;
}

// A region's rectangle measured from the panel area's corner (the back
// panel's outer corner; the whole sheet from the sheet's corner); none for
// a region other than 2, 3 and 4.
constexpr std::optional<DBLRECT> RegionAreaMm(const EnvelopeSheet& s, REGIONTYPE region,
                                              bool landscape) {
    const double p = s.panelWidth;
    const double b = s.backHeight;
    const double f = s.frontHeight;
    switch (region) {
        case REGIONTYPE_BACK:
            return landscape ? DBLRECT{0, 0, b, p} : DBLRECT{0, 0, p, b};
        case REGIONTYPE_FRONT:
            return landscape ? DBLRECT{b, 0, f, p} : DBLRECT{0, b, p, f};
        case REGIONTYPE_WHOLE_SHEET:
            return landscape ? DBLRECT{0, 0, s.length, s.width} : DBLRECT{0, 0, s.width, s.length};
        default:
            return std::nullopt;
    }
}

// The panel area's corner inside the sheet's margins.
constexpr POINT_2D MarginOriginMm(const EnvelopeSheet& s, bool landscape) {
    return landscape ? POINT_2D{s.topMargin, s.sideMargin} : POINT_2D{s.sideMargin, s.topMargin};
}

// A landscape sheet with perforation 1 shows the front panel first along
// its length and the back panel after it wherever the whole sheet shows.
constexpr bool PanelsSwapOnSheet(ORIENTATION orientation, PERFORATION perforation) {
    return orientation == ORIENTATION_LANDSCAPE && perforation == PERFORATION_1;
}

// A panel's panel-area rectangle with the panels swapped: front (0, 0, F,
// P), back (F, 0, B, P); none for a region other than 2 and 3.
constexpr std::optional<DBLRECT> SwappedPanelAreaMm(const EnvelopeSheet& s, REGIONTYPE region) {
    switch (region) {
        case REGIONTYPE_FRONT:
            return DBLRECT{0, 0, s.frontHeight, s.panelWidth};
        case REGIONTYPE_BACK:
            return DBLRECT{s.frontHeight, 0, s.backHeight, s.panelWidth};
        default:
            return std::nullopt;
    }
}

// Where the panel area's corner lies in the whole-sheet view of the form
// layout.
constexpr POINT_2D PanelOriginMm(const EnvelopeSheet& s, ORIENTATION orientation,
                                 PERFORATION perforation) {
    const bool landscape = orientation == ORIENTATION_LANDSCAPE;
    if (!landscape || perforation == PERFORATION_2) return MarginOriginMm(s, landscape);
    return {s.length - s.printableLength + 2 * s.topMargin, s.sideMargin};
}

// Where a panel (region 2 or 3) lies in the whole-sheet view of the form
// layout: its panel-area rectangle, swapped where the sheet swaps the
// panels, moved by the panel origin; none for another region.
constexpr std::optional<DBLRECT> PanelOnSheetMm(const EnvelopeSheet& s, REGIONTYPE panel,
                                                ORIENTATION orientation, PERFORATION perforation) {
    if (panel != REGIONTYPE_FRONT && panel != REGIONTYPE_BACK) return std::nullopt;
    std::optional<DBLRECT> rect =
        PanelsSwapOnSheet(orientation, perforation)
            ? SwappedPanelAreaMm(s, panel)
            : RegionAreaMm(s, panel, orientation == ORIENTATION_LANDSCAPE);
    const POINT_2D origin = PanelOriginMm(s, orientation, perforation);
    rect->x += origin.x;
    rect->y += origin.y;
    return rect;
}

}  // namespace piececore
