// The form-image piece of one region of the envelope sheet, as the
// application asks for its form layout. Lengths are PIXEL96. The record
// crosses the exported interface by value, so its layout is fixed.
#pragma once

#include <cstddef>

#include "vqdlib/types.h"

struct FORMLAYOUTATTRIBUTE {
    DBLRECT cutRect;          // the part of page 1 of the form image that is pasted
    POINT_2D offset;          // shift of the pasted piece from its region's centre
    DBLRECT pasteRect;        // width and height: the pasted size (left and top unused)
    PASTINGTYPE pastingType;  // carried with the piece, not read by the drawing
    PERFORATION perforation;  // the envelope's perforation setting
    PAPERSIZETYPE paperSize;  // the envelope paper code
};
static_assert(sizeof(FORMLAYOUTATTRIBUTE) == 96);
static_assert(offsetof(FORMLAYOUTATTRIBUTE, offset) == 32 &&
              offsetof(FORMLAYOUTATTRIBUTE, pasteRect) == 48 &&
              offsetof(FORMLAYOUTATTRIBUTE, pastingType) == 80 &&
              offsetof(FORMLAYOUTATTRIBUTE, perforation) == 84 &&
              offsetof(FORMLAYOUTATTRIBUTE, paperSize) == 88);
