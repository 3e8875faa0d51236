// The window envelope's sheet and its two panels by envelope paper code, in
// millimetres: what the envelope guides, the marks placed on a sheet and the
// panel pages of the editing view are measured from.
#pragma once

#include "vqdlib/types.h"

struct EnvelopeSheet {
    double width;        // S
    double length;       // N
    double flapStart;    // J = N - 50
    double innerFlap;    // f: where the flap's edge ends on the right
    double shoulder;     // g: the flap's right shoulder
    double panelWidth;   // W
    double panelLength;  // L: the length of the panel area
    double frontHeight;  // F
    double backHeight;   // B
    double flapSide;     // u: the sheet's length beside the flap
    double leftMargin;   // t: left of the panels
    double topMargin;    // m: above the back panel
};

// Whether the code is one of the three window envelopes.
bool IsEnvelopeSheetCode(PAPERSIZETYPE code);

// The sheet of a code. Codes other than the three envelopes give the sheet
// the outline and the guides are drawn on (the first envelope's, without
// panels: both panel heights 0).
EnvelopeSheet GetEnvelopeSheet(PAPERSIZETYPE code);

// The sheet a document's envelope paper stands for: its code when the
// document is set up, else none.
PAPERSIZETYPE EnvelopeSheetCode(BOOL setUp, const PAPERSIZE& paper);
