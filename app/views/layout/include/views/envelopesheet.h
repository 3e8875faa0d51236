// The window envelope's sheet by envelope paper code, in millimetres: what
// the envelope guides, the marks placed on a sheet and the panel pages of
// the editing view are measured from. The sheet's table is the platform's;
// the flap's outline is drawn only here.
#pragma once

#include "piececore/envelopesheet.h"
#include "vqdlib/types.h"

// Whether the code is one of the three window envelopes.
bool IsEnvelopeSheetCode(PAPERSIZETYPE code);

// The sheet of a code. Codes other than the three envelopes give the sheet
// the outline and the guides are drawn on (the first envelope's, without
// panels: both panel heights 0).
piececore::EnvelopeSheet GetEnvelopeSheet(PAPERSIZETYPE code);

// The flap is the sheet's last 50 mm: where it starts along the length (J),
// where its edge ends on the right (f) and its right shoulder (g).
double FlapStart(const piececore::EnvelopeSheet& sheet);
double InnerFlap(const piececore::EnvelopeSheet& sheet);
double FlapShoulder(const piececore::EnvelopeSheet& sheet);

// The sheet a document's envelope paper stands for: its code when the
// document is set up, else none.
PAPERSIZETYPE EnvelopeSheetCode(BOOL setUp, const PAPERSIZE& paper);
