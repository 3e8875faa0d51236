// Drawing one mail page for printing, into a device context the print path
// prepared, with the paper box and the turn the print path chose.
#pragma once

#include "piececore/export.h"
#include "vqdlib/types.h"
#include "win32/base.h"

extern "C" {
// Page page (from 1) of mail (from 0) fitted and centred into a box of
// paper's width x height (PIXEL96; the paper code is not read) at the top-left
// of dc, scaled by zoom. A page whose orientation differs from the box's is
// turned by 90 degrees when envelopeTurn, else 270, and then by a further 180
// degrees when envelopeTurn and perforation is 0; halfTurn turns it by 180
// degrees instead. False on failure with the error pair of the failing step.
PIECECORE_API bool DrawLetter(HDC dc, double zoom, int page, PAPERSIZE paper, int mail,
                              bool halfTurn, bool envelopeTurn, int perforation);
}
