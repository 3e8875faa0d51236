/*
 * Converts the envelope sheet's region geometry from millimetres into display pixels or PIXEL96.
 * Each export looks up the sheet for the paper, takes an optional millimetre rectangle or point,
 * and passes it through Convert with ToDisplay or To96. An absent rectangle becomes a false return
 * with rect left untouched. Rectangles measured on the sheet add the margin origin or panel origin
 * before conversion. The remaining functions apply the whole-sheet rules: which panel a piece
 * takes when the panels swap, when it is upside down, and where it is centred.
 */
#include "envelope/sheet_geometry.h"

#include <optional>

#include "piececore/units.h"

namespace piececore {

namespace {

bool IsLandscape(ORIENTATION orientation) {
    return orientation == ORIENTATION_LANDSCAPE;
}

std::optional<DBLRECT> SheetRegionMm(const EnvelopeSheet& s, REGIONTYPE region, bool landscape) {
    std::optional<DBLRECT> rect = RegionAreaMm(s, region, landscape);
    // The whole sheet is already measured from the sheet's corner, so only the other regions are
    // shifted by the margin origin.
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
    // On false, rect keeps whatever it held before, so callers must not read it.
    if (!mm) return false;
    rect = {convert(mm->x), convert(mm->y), convert(mm->width), convert(mm->height)};
    return true;
}

}  // namespace

bool GetPanelAreaRect(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                      DBLRECT& rect) {
    return Convert(RegionAreaMm(EnvelopeSheetOf(paper), region, IsLandscape(orientation)),
                   ToDisplay, rect);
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

bool PieceUpsideDownOnSheet(REGIONTYPE region, ORIENTATION orientation) {
    // Only the back panel in portrait is turned; the front and the whole sheet never are.
    return region == REGIONTYPE_BACK && orientation == ORIENTATION_PORTRAIT;
}

REGIONTYPE RegionOnSheet(REGIONTYPE region, ORIENTATION orientation, PERFORATION perforation) {
    if (!PanelsSwapOnSheet(orientation, perforation)) return region;
    // Only front and back trade places; the whole sheet and other regions keep their own place
    // even when the panels swap.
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
    // The whole sheet and layouts without a swap use the plain sheet rectangle. Only a swapped
    // panel is offset by PanelOriginMm, which depends on orientation and perforation.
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
    // Centres the piece by aligning midpoints. Region x 0 with width 100 and pasted width 40 give
    // x 30; an offset of (5, 0) then gives 35, or 25 when upside down.
    const double x = region.x + region.width / 2 - pasted.width / 2;
    const double y = region.y + region.height / 2 - pasted.height / 2;
    return upsideDown ? POINT_2D{x - offset.x, y - offset.y} : POINT_2D{x + offset.x, y + offset.y};
}

}  // namespace piececore
