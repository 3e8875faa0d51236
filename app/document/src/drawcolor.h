// DRAWCOLOR, the five bytes of a record's colours, and the drawing classes'
// colour.
#pragma once

#include "gdiplus/types.h"
#include "piececore/graphics.h"

// The colours of the default styles; "no" colours are off, with alpha 0.
constexpr DRAWCOLOR kOpaqueWhite{255, 255, 255, 255, 0};
constexpr DRAWCOLOR kOpaqueBlack{255, 0, 0, 0, 0};
constexpr DRAWCOLOR kOpaqueRed{255, 255, 0, 0, 0};
constexpr DRAWCOLOR kNoWhite{0, 255, 255, 255, 1};
constexpr DRAWCOLOR kNoBlack{0, 0, 0, 0, 1};

inline Gdiplus::Color ColorOf(const DRAWCOLOR& color) {
    return {color.alpha, color.red, color.green, color.blue};
}

inline DRAWCOLOR DrawColorOf(const Gdiplus::Color& color, BOOL on) {
    return {color.GetA(), color.GetR(), color.GetG(), color.GetB(), static_cast<BYTE>(on ? 0 : 1)};
}
