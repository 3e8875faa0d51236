// The envelope sheet's regions (piececore/envelopesheet.h) in display pixels
// and PIXEL96, and the rules by which the whole sheet lays out its pieces.
#pragma once

#include "piececore/envelopesheet.h"
#include "vqdlib/types.h"

namespace piececore {

// A region's rectangle, measured from the panel area's corner (the back
// panel's outer corner; the whole sheet from the sheet's corner), in display
// pixels. False for a region other than 2, 3 and 4.
bool GetPanelAreaRect(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                      DBLRECT& rect);
// A region's rectangle on the sheet (the panels inside the sheet's margins),
// in display pixels, and in PIXEL96. False as above.
bool GetSheetRegionRect(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                        DBLRECT& rect);
bool GetSheetRegionRect96(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                          DBLRECT& rect);

// Where the panel area's corner lies in the whole-sheet view of the form
// layout, in display pixels.
POINT_2D GetPanelOrigin(PAPERSIZETYPE paper, ORIENTATION orientation, PERFORATION perforation);

// Whole-sheet rules. A landscape sheet with perforation 1 shows the front
// panel first along its length and the back panel after it; a portrait
// sheet shows the back panel's piece turned by 180 degrees.
bool PieceUpsideDownOnSheet(REGIONTYPE region, ORIENTATION orientation);
// The region whose place a region's piece takes when the whole sheet is
// shown: the other panel where the panels swap, else the region itself.
REGIONTYPE RegionOnSheet(REGIONTYPE region, ORIENTATION orientation, PERFORATION perforation);
// The panel-area rectangle of a panel region with the panels swapped:
// front (0, 0, F, P), back (F, 0, B, P), in display pixels. False for a
// region other than 2 and 3.
bool GetSwappedPanelAreaRect(PAPERSIZETYPE paper, REGIONTYPE region, DBLRECT& rect);
// A region's rectangle in the envelope image: on the sheet, in PIXEL96, with
// the panels swapped where the whole sheet swaps them. False as above.
bool GetEnvelopePieceRect96(PAPERSIZETYPE paper, REGIONTYPE region, ORIENTATION orientation,
                            PERFORATION perforation, DBLRECT& rect);

// The top-left corner of a piece of the pasted size centred in region and
// moved by offset (against it when the piece is upside down).
POINT_2D PlacePiece(const DBLRECT& region, DBLSIZE pasted, POINT_2D offset, bool upsideDown);

}  // namespace piececore
