// Vertical writing with pango, shared by the drawing classes' text and the
// printed overlay marks: the lines run down a frame turned a quarter
// clockwise and follow one another leftwards; wide (CJK) characters stand
// upright in the columns, narrow ones (Latin letters, digits) lie turned
// clockwise with the line.
#pragma once

#include <cairo.h>

#include "gdiplus/export.h"

// Pango's context, as pango declares it; its users include pango.
using PangoContext = struct _PangoContext;

namespace Gdiplus {

// Moves cairo's origin to the top-right corner (right, top) of the text's
// rectangle and turns it, so that the frame's x runs down the rectangle and
// its y leftwards across it.
GDIPLUSCOMPAT_API void EnterVerticalFrame(cairo_t* cr, double right, double top);

// Lays the context's text out for that frame: upright wide characters,
// narrow ones along the line.
GDIPLUSCOMPAT_API void SetVerticalGravity(PangoContext* context);

}  // namespace Gdiplus
