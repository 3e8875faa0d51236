// DRAWCOLOR, the five bytes of a record's colours, and the drawing classes'
// colour.
#pragma once

#include "gdiplus/types.h"
#include "piececore/graphics.h"

inline Gdiplus::Color ColorOf(const DRAWCOLOR& color) {
    return {color.alpha, color.red, color.green, color.blue};
}

inline DRAWCOLOR DrawColorOf(const Gdiplus::Color& color, BOOL on) {
    return {color.GetA(), color.GetR(), color.GetG(), color.GetB(), static_cast<BYTE>(on ? 0 : 1)};
}
