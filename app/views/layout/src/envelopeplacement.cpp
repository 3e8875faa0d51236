// Where the panels' marks lie on the pictures of envelope pages: the panel's
// place on the sheet, the sheet's orientation and perforation, and the turn
// of the picture.
#include <array>

#include "piececore/units.h"
#include "views/markpainter.h"

namespace {

// The lengths a placement is made of, in display pixels.
struct Terms {
    EnvelopeSheet sheet;
    // x, y, w and h come from the mark's rectangle. d = (w − h) / 2 is how far a rectangle's
    // corner moves when it is turned a quarter about its centre, and it appears only in rows whose
    // turn is 90 or 270.
    double x, y, w, h, d;
    // c1 appears only in the portrait front rows, c2 only in the portrait back rows, and c3 in the
    // beside-front and both folded tables.
    double c1, c2, c3;  // pixel corrections, already scaled to the display

    double P(double millimetres) const { return MMTOPIXEL96(millimetres, true); }
    // Each of these accessors returns a sheet field in millimetres; the rows convert them with P.
    double t() const { return sheet.leftMargin; }
    double m() const { return sheet.topMargin; }
    double W() const { return sheet.panelWidth; }
    double F() const { return sheet.frontHeight; }
    double B() const { return sheet.backHeight; }
    double u() const { return sheet.flapSide; }
    double q() const { return sheet.panelLength; }
};

// The two functions give the mark's position on the turned picture, and turn is the quarter turn
// stored with that placement.
struct Row {
    double (*x)(const Terms&);
    double (*y)(const Terms&);
    int turn;
};

// By picture rotation 0, 90, 180, 270.
using Rows = std::array<Row, 4>;

constexpr Rows kPortraitFront{{
    {[](const Terms& v) { return v.P(v.t()) + v.x; },
     [](const Terms& v) { return v.P(v.m() + v.B()) + v.y; }, 0},
    {[](const Terms& v) { return v.P(v.u() + v.F()) - v.h - v.d - v.y + v.c1; },
     [](const Terms& v) { return v.P(v.t()) + v.d + v.x; }, 90},
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.u() + v.F()) - v.h - v.y + v.c1; }, 180},
    {[](const Terms& v) { return v.P(v.m() + v.B()) - v.d + v.y; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.d - v.x; }, 270},
}};

constexpr Rows kPortraitBack{{
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.m() + v.B()) - v.h - v.y; }, 180},
    {[](const Terms& v) { return v.P(v.u() + v.F()) - v.d + v.y + v.c2; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.d - v.x; }, 270},
    {[](const Terms& v) { return v.P(v.t()) + v.x; },
     [](const Terms& v) { return v.P(v.u() + v.F()) + v.y + v.c2; }, 0},
    {[](const Terms& v) { return v.P(v.m() + v.B()) - v.h - v.d - v.y; },
     [](const Terms& v) { return v.P(v.t()) + v.d + v.x; }, 90},
}};

constexpr Rows kBesideFront{{
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.y + v.d; },
     [](const Terms& v) { return v.P(v.m() + v.B()) + v.x + v.d; }, 90},
    {[](const Terms& v) { return v.P(v.u() + v.F()) - v.w - v.x + v.c3; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.y; }, 180},
    {[](const Terms& v) { return v.P(v.t()) + v.y - v.d; },
     [](const Terms& v) { return v.P(v.u() + v.F()) - v.h - v.x - v.d + v.c3; }, 270},
    {[](const Terms& v) { return v.P(v.m() + v.B()) + v.x; },
     [](const Terms& v) { return v.P(v.t()) + v.y; }, 0},
}};

constexpr Rows kBesideBack{{
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.y + v.d; },
     [](const Terms& v) { return v.P(v.m()) + v.x + v.d; }, 90},
    {[](const Terms& v) { return v.P(v.u() + v.q()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.y; }, 180},
    {[](const Terms& v) { return v.P(v.t()) + v.y - v.d; },
     [](const Terms& v) { return v.P(v.u() + v.q()) - v.h - v.x - v.d; }, 270},
    {[](const Terms& v) { return v.P(v.m()) + v.x + 2; },
     [](const Terms& v) { return v.P(v.t()) + v.y; }, 0},
}};

constexpr Rows kFoldedFront{{
    {[](const Terms& v) { return v.P(v.t()) + v.y - v.d; },
     [](const Terms& v) { return v.P(v.m() + v.F() + v.B()) - v.h - v.x - v.d; }, 270},
    {[](const Terms& v) { return v.P(v.u()) + v.x + v.c3; },
     [](const Terms& v) { return v.P(v.t()) + v.y; }, 0},
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.y + v.d; },
     [](const Terms& v) { return v.P(v.u()) + v.x + v.d + v.c3; }, 90},
    {[](const Terms& v) { return v.P(v.m() + v.F() + v.B()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.y; }, 180},
}};

constexpr Rows kFoldedBack{{
    {[](const Terms& v) { return v.P(v.t()) + v.y - v.d; },
     [](const Terms& v) { return v.P(v.m() + v.B()) - v.h - v.x - v.d; }, 270},
    {[](const Terms& v) { return v.P(v.u() + v.F()) + v.x + v.c3; },
     [](const Terms& v) { return v.P(v.t()) + v.y; }, 0},
    {[](const Terms& v) { return v.P(v.t() + v.W()) - v.w - v.y + v.d; },
     [](const Terms& v) { return v.P(v.u() + v.F()) + v.x + v.d + v.c3; }, 90},
    {[](const Terms& v) { return v.P(v.m() + v.B()) - v.w - v.x; },
     [](const Terms& v) { return v.P(v.t() + v.W()) - v.h - v.y; }, 180},
}};

// The rows of a sheet and panel; null where the marks have no place.
const Rows* RowsOf(ORIENTATION orientation, PERFORATION perforation, int region) {
    const bool front = region == REGIONTYPE_FRONT;
    // Regions other than front and back have no table.
    if (!front && region != REGIONTYPE_BACK) return nullptr;
    if (orientation == ORIENTATION_PORTRAIT) return front ? &kPortraitFront : &kPortraitBack;
    // Landscape sheets choose by perforation; any other perforation has no table.
    if (perforation == PERFORATION_2) return front ? &kBesideFront : &kBesideBack;
    if (perforation == PERFORATION_1) return front ? &kFoldedFront : &kFoldedBack;
    return nullptr;
}

// Only exact quarter turns map to a row; 45 or −90 give −1, and PlaceOnEnvelope then fails.
int RotationIndex(int rotation) {
    switch (rotation) {
        case 0:
            return 0;
        case 90:
            return 1;
        case 180:
            return 2;
        case 270:
            return 3;
        default:
            return -1;
    }
}

EnvelopeSheet PlacementSheet(PAPERSIZETYPE code) {
    // For other codes a default-constructed sheet stands in for the lookup.
    return IsEnvelopeSheetCode(code) ? GetEnvelopeSheet(code) : EnvelopeSheet{};
}

}  // namespace

// Fails without touching place when the orientation, perforation and region have no table, or the
// rotation is not a quarter turn.
bool PlaceOnEnvelope(PAPERSIZETYPE code, ORIENTATION orientation, PERFORATION perforation,
                     int rotation, int region, const DBLRECT& rect, EnvelopePlacement& place) {
    const Rows* rows = RowsOf(orientation, perforation, region);
    const int index = RotationIndex(rotation);
    if (rows == nullptr || index < 0) return false;
    // k rescales the fixed corrections from 96 dpi to the display's dpi: at 144 dpi k is 1.5, so
    // 35 becomes 52.5.
    const double k = GetDisplayDpi() / 96.0;
    // This code selects the second set of corrections for c1, c2 and c3.
    const bool tall = code == PAPERSIZETYPE_ENVELOPE_233X391;
    const Terms terms{PlacementSheet(code),
                      rect.x,
                      rect.y,
                      rect.width,
                      rect.height,
                      (rect.width - rect.height) / 2,
                      (tall ? 212 : 35) * k,
                      (tall ? 210 : 33) * k,
                      (tall ? 211 : 34) * k};
    // index is 0 to 3 by this point, so it always names one of the four rows.
    const Row& row = (*rows)[static_cast<std::size_t>(index)];
    place = {row.x(terms), row.y(terms), row.turn};
    return true;
}
