// The marks printed over every envelope page, and the clip of the envelope
// sheet's printable area. Mark geometry is PIXEL96 on the envelope sheet;
// the panels follow the envelope paper code.
#pragma once

#include <string>

#include "gdi/types.h"
#include "piececore/graphics.h"
#include "piececore/markplacement.h"
#include "vqdlib/types.h"
#include "win32/base.h"

namespace piececore {

// Where a mark lands on the sheet: the corner of its drawing rectangle
// (PIXEL96) and the envelope's own turn in degrees.
MarkPlacement PlaceOverlayMark(const GRAPHICSOBJECTATTRIBUTE& mark, bool turned,
                               bool perforationOne, int paperCode);

// The mark's own rotation from its matrix, in whole degrees, added to the
// base turn (360 taken off a sum above 360).
int OverlayTurn(int baseTurn, double m11, double m12);

// Prefix, text and suffix joined; a missing string counts as empty.
std::u16string OverlayText(const GRAPHICSOBJECTATTRIBUTE& mark);

// True when both alignments of the mark are 0 to 2.
bool OverlayAlignmentsValid(const GRAPHICSOBJECTATTRIBUTE& mark);

// Draws one mark on the printer device context: true, or false with the
// error pair (1, 7) for a null argument, (6, the copy's error) for a face
// name of 32 characters or more, (1, 4) for an alignment outside 0 to 2.
bool DrawOverlayMark(HDC dc, GRAPHICSOBJECTATTRIBUTE* mark, bool turned, bool perforationOne,
                     PAPERSIZE envelope);

// Restricts drawing on dc to the printable area of the envelope sheet (an
// unknown paper code leaves nothing drawable). enable 0 does nothing; the
// option is not read.
bool ClipEnvelopePage(HDC dc, BOOL enable, int option, PAPERSIZE envelope);

}  // namespace piececore
