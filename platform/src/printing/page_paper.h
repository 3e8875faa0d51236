// The paper of a printed page: the sheet the page is drawn on (PIXEL96), and
// the paper fields of the DEVMODE the page is printed with.
#pragma once

#include "spooler/devmode.h"
#include "vqdlib/types.h"

namespace piececore {

// The envelope sheet a page is drawn on: 262 and 263 their own, any other
// code the 261 sheet.
PAPERSIZE EnvelopePagePaper(int envelopeCode);

// An envelope page: the paper code given (the user size, or the envelope's
// own code) with the envelope sheet's size in 0.1 mm. The size's fields are
// marked as given, so that the printer takes them.
void SetEnvelopeSheet(DEVMODEW& devMode, SHORT paperCode, int envelopeCode);
// An enclosure page by its code, with the driver's size of that paper
// (0 x 0 for a code outside the driver's table, which leaves the code alone
// to say the paper).
void SetEnclosureSheet(DEVMODEW& devMode, int paperCode);
// The paper code alone says the paper again: no user size is left over.
void ClearUserSheet(DEVMODEW& devMode);

}  // namespace piececore
