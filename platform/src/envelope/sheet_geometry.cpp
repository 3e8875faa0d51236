#include "envelope/sheet_geometry.h"

#include <optional>

#include "piececore/units.h"

namespace piececore {

namespace {

constexpr EnvelopeSheet kSheets[] = {
    {PAPERSIZETYPE_ENVELOPE_233X296, 233, 296, 212, 110, 98.25, 10.5, 3, 217},
    {PAPERSIZETYPE_ENVELOPE_233X391, 233, 391, 212, 158, 97, 10.5, 3, 311},
    {PAPERSIZETYPE_ENVELOPE_243X296, 243, 296, 222, 110, 98.25, 10.5, 3, 217},
};
constexpr EnvelopeSheet kNoSheet{};

bool IsLandscape(ORIENTATION orientation) {
    return orientation == ORIENTATION_LANDSCAPE;
}

// Millimetres from here on.
std::optional<DBLRECT> PanelAreaMm(const EnvelopeSheet& s, REGIONTYPE region, bool landscape) {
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

std::optional<DBLRECT> SwappedPanelAreaMm(const EnvelopeSheet& s, REGIONTYPE region) {
    const double p = s.panelWidth;
    switch (region) {
        case REGIONTYPE_FRONT:
            return DBLRECT{0, 0, s.frontHeight, p};
        case REGIONTYPE_BACK:
            return DBLRECT{s.frontHeight, 0, s.backHeight, p};
        default:
            return std::nullopt;
    }
}

// The panel area's corner inside the sheet's margins.
POINT_2D MarginOriginMm(const EnvelopeSheet& s, bool landscape) {
    return landscape ? POINT_2D{s.topMargin, s.sideMargin} : POINT_2D{s.sideMargin, s.topMargin};
}

POINT_2D PanelOriginMm(const EnvelopeSheet& s, ORIENTATION orientation, PERFORATION perforation) {
    if (!IsLandscape(orientation) || perforation == PERFORATION_2) {
        return MarginOriginMm(s, IsLandscape(orientation));
    }
    return {s.length - s.printableLength + 2 * s.topMargin, s.sideMargin};
}

std::optional<DBLRECT> SheetRegionMm(const EnvelopeSheet& s, REGIONTYPE region, bool landscape) {
    std::optional<DBLRECT> rect = PanelAreaMm(s, region, landscape);
    if (rect && region != REGIONTYPE_WHOLE_SHEET) {
        const POINT_2D origin = MarginOriginMm(s, landscape);
        rect->x += origin.x;
        rect->y += origin.y;
    }
    return rect;
}

double ToDisplay(double mm) {
    return MMTOPIXEL96(mm, true);
}
double To96(double mm) {
    return MMTOPIXEL96(mm, false);
}

// Writes rect converted when there is one.
bool Convert(const std::optional<DBLRECT>& mm, double (*convert)(double), DBLRECT& rect) {
    if (!mm) return false;
    rect = {convert(mm->x), convert(mm->y), convert(mm->width), convert(mm->height)};
    return true;
}

}  // namespace

const EnvelopeSheet& EnvelopeSheetOf(PAPERSIZETYPE paper) {
    for (const EnvelopeSheet& sheet : kSheets) {
        if (sheet.code == paper) return sheet;
    }
    return kNoSheet;
}

bool GetPanelAreaRect(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                      DBLRECT& rect) {
    return Convert(PanelAreaMm(EnvelopeSheetOf(paper), region, IsLandscape(orientation)), ToDisplay,
                   rect);
}

bool GetSheetRegionRect(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                        DBLRECT& rect) {
    return Convert(SheetRegionMm(EnvelopeSheetOf(paper), region, IsLandscape(orientation)),
                   ToDisplay, rect);
}

bool GetSheetRegionRect96(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                          DBLRECT& rect) {
    return Convert(SheetRegionMm(EnvelopeSheetOf(paper), region, IsLandscape(orientation)), To96,
                   rect);
}

POINT_2D GetPanelOrigin(PAPERSIZETYPE paper, ORIENTATION orientation, PERFORATION perforation) {
    const POINT_2D mm = PanelOriginMm(EnvelopeSheetOf(paper), orientation, perforation);
    return {ToDisplay(mm.x), ToDisplay(mm.y)};
}

bool PanelsSwapOnSheet(ORIENTATION orientation, PERFORATION perforation) {
    return IsLandscape(orientation) && perforation == PERFORATION_1;
}

bool PieceUpsideDownOnSheet(REGIONTYPE region, ORIENTATION orientation) {
    return region == REGIONTYPE_BACK && orientation == ORIENTATION_PORTRAIT;
}

REGIONTYPE RegionOnSheet(REGIONTYPE region, ORIENTATION orientation, PERFORATION perforation) {
    if (!PanelsSwapOnSheet(orientation, perforation)) return region;
    switch (region) {
        case REGIONTYPE_FRONT:
            return REGIONTYPE_BACK;
        case REGIONTYPE_BACK:
            return REGIONTYPE_FRONT;
        default:
            return region;
    }
}

bool GetSwappedPanelAreaRect(PAPERSIZETYPE paper, REGIONTYPE region, DBLRECT& rect) {
    return Convert(SwappedPanelAreaMm(EnvelopeSheetOf(paper), region), ToDisplay, rect);
}

bool GetEnvelopePieceRect96(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                            PERFORATION perforation, DBLRECT& rect) {
    if (region == REGIONTYPE_WHOLE_SHEET || !PanelsSwapOnSheet(orientation, perforation)) {
        return GetSheetRegionRect96(paper, region, orientation, rect);
    }
    const EnvelopeSheet& sheet = EnvelopeSheetOf(paper);
    std::optional<DBLRECT> mm = SwappedPanelAreaMm(sheet, region);
    if (mm) {
        const POINT_2D origin = PanelOriginMm(sheet, orientation, perforation);
        mm->x += origin.x;
        mm->y += origin.y;
    }
    return Convert(mm, To96, rect);
}

POINT_2D PlacePiece(const DBLRECT& region, DBLSIZE pasted, POINT_2D offset, bool upsideDown) {
    const double x = region.x + region.width / 2 - pasted.width / 2;
    const double y = region.y + region.height / 2 - pasted.height / 2;
    return upsideDown ? POINT_2D{x - offset.x, y - offset.y} : POINT_2D{x + offset.x, y + offset.y};
}

}  // namespace piececore
