/*
 * Picks a PageTurn for drawing an enclosure or an envelope, always returning a copy of one of the
 * constants below. EnclosureTurn switches on the rotation in degrees. EnvelopeTurn looks the turn
 * up in one of three 4x4 tables: the pattern and the narrow flag choose the table, the perforation
 * gives the row and the rotation's quarter gives the column. No state is shared between calls.
 */
#include "drawing/pagedraw.h"

#include "piececore/markplacement.h"

namespace piececore {

namespace {

constexpr PageTurn kT90{90, false};
constexpr PageTurn kT0Half{0, true};
constexpr PageTurn kT90Half{90, true};
constexpr PageTurn kT270{270, false};
constexpr PageTurn kT270Half{270, true};
constexpr PageTurn kT450{450, false};

// The row of a perforation; 3 for any other value.
int PerforationRow(PERFORATION perforation) {
    // Values outside PERFORATION_0 to PERFORATION_2 fall to row 3, so the table index always stays
    // within the four rows.
    return perforation >= PERFORATION_0 && perforation <= PERFORATION_2 ? perforation : 3;
}

using TurnTable = PageTurn[4][4];

// Rows: perforation 0, 1, 2, any other; columns: the quarter turn of the
// rotation, 0 to 3.
constexpr TurnTable kAddressList = {
    {kT90, kT270, kT0Half, kT90},
    {kT90Half, kT270, kT90, kT90},
    {kT90, kT90Half, kT270, kT90},
    {kT90, kT90, kT90, kT90},
};
constexpr TurnTable kNarrowPage = {
    {kT270, kT270, kT270Half, kT450},
    {kT270Half, kT270, kT270, kT450},
    {kT90, kT90, kT90Half, kT270},
    {kT270, kT270, kT270, kT450},
};
constexpr TurnTable kWidePage = {
    {kT90, kT90, kT270, kT90Half},
    {kT270, kT90, kT90, kT90Half},
    {kT90, kT90Half, kT270, kT90},
    {kT90, kT90, kT90, kT90},
};

}  // namespace

// Any rotation other than 90, 180 and 270, including 0 and negative values, gives kT270 whatever
// narrow is.
PageTurn EnclosureTurn(bool narrow, int rotation) {
    switch (rotation) {
        case 90:
            return narrow ? kT90 : kT270;
        case 180:
            return narrow ? kT0Half : kT90;
        case 270:
            return narrow ? kT270 : kT270Half;
        default:
            return kT270;
    }
}

PageTurn EnvelopeTurn(DOCPATTERNTYPE pattern, PERFORATION perforation, bool narrow, int rotation) {
    const bool addressList = pattern == DOCPATTERNTYPE_ADDRESS_LIST;
    const int column = QuarterOf(rotation);
    // A negative column means the rotation has no quarter to index the tables. Then address lists
    // and wide pages take kT90, and narrow pages take kT90 only for PERFORATION_2.
    if (column < 0) {
        if (addressList || !narrow) return kT90;
        return perforation == PERFORATION_2 ? kT90 : kT270;
    }
    // An address list uses its own table whatever narrow is. Row 3 of kAddressList and kWidePage
    // is kT90 in every column, so an unknown perforation on those gives kT90 for any quarter.
    const TurnTable& table = addressList ? kAddressList : narrow ? kNarrowPage : kWidePage;
    return table[PerforationRow(perforation)][column];
}

}  // namespace piececore
