/*
 * Maps a rectangle chosen on the displayed paper sheet onto a PDF page in twips. The sheet sizes
 * come from four paper codes, converted from millimetres to 96-dpi pixels.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "pdf/areatext.h"
#include "piececore/units.h"

namespace piececore {

namespace {

DBLSIZE SheetInMm(double width, double height) {
    return {MMTOPIXEL96(width, true), MMTOPIXEL96(height, true)};
}

// The area comes from the caller: a value beyond LONG is held at its edge.
LONG ToTwips(double pixels) {
    const double twips = PIXEL96TOTWIP(pixels, true);
    // A NaN result becomes 0. Infinities are held at the edge like any other value out of range.
    if (std::isnan(twips)) return 0;
    return static_cast<LONG>(std::clamp<double>(twips, std::numeric_limits<LONG>::min(),
                                                std::numeric_limits<LONG>::max()));
}

}  // namespace

std::optional<DBLSIZE> DisplaySheetSize(PAPERSIZETYPE paper) {
    switch (paper) {
        case PAPERSIZETYPE_A4:
            return SheetInMm(210, 297);
        case PAPERSIZETYPE_B5:
            return SheetInMm(182, 257);
        case PAPERSIZETYPE_LETTER:
            return SheetInMm(215.9, 279.4);
        case PAPERSIZETYPE_LEGAL:
            return SheetInMm(215.9, 355.6);
        default:
            return std::nullopt;
    }
}

RECT SheetAreaToPageTwips(const RECT& area, DBLSIZE pageSize, DBLSIZE sheet) {
    double left = area.left;
    double right = area.right;
    double top = area.top;
    double bottom = area.bottom;
    // On a taller page each axis scales by its own ratio; for example, a page twice the sheet's
    // height doubles top and bottom. Equal heights leave the area unchanged.
    if (pageSize.height > sheet.height) {
        const double sx = pageSize.width / sheet.width;
        const double sy = pageSize.height / sheet.height;
        left *= sx;
        right *= sx;
        top *= sy;
        bottom *= sy;
    } else if (pageSize.height < sheet.height) {
        const double dx = (pageSize.width - sheet.width) / 2;
        const double dy = (pageSize.height - sheet.height) / 2;
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    return {ToTwips(left), ToTwips(top), ToTwips(right), ToTwips(bottom)};
}

}  // namespace piececore
