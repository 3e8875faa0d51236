// How the page drawing turns a PDF page for the view: a base turn (applied
// by DrawPdfPage when the page and its box differ in orientation) and a half
// turn.
#pragma once

#include "vqdlib/types.h"

namespace piececore {

struct PageTurn {
    int baseTurn;
    bool halfTurn;
};

// narrow: the PDF page is narrower than tall.
PageTurn EnclosureTurn(bool narrow, int rotation);
PageTurn EnvelopeTurn(DOCPATTERNTYPE pattern, PERFORATION perforation, bool narrow, int rotation);

}  // namespace piececore
