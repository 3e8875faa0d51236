// Length units of the platform interface: PIXEL96 is a pixel at 96 dots per
// inch. With the flag set, the converters use the display's DPI instead.
#pragma once

#include "piececore/export.h"

extern "C" {
PIECECORE_API unsigned int GetDisplayDpi();
PIECECORE_API double MMTOPIXEL96(double mm, bool displayDpi);
PIECECORE_API double TWIPTOPIXEL96(double twip, bool displayDpi);
PIECECORE_API double PIXEL96TOTWIP(double px, bool displayDpi);
PIECECORE_API double PIXEL96TOMM(double px, bool displayDpi);
PIECECORE_API double PIXEL96TOINCH(double px, bool displayDpi);
}
