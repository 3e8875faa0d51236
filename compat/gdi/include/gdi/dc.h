// Device contexts: creation, capabilities and drawing state. A device
// context is usable from any thread; each one is guarded by its own lock.
// A memory device context starts with a 1 x 1 default bitmap and the
// resolution of the context it is compatible with (96 dpi for none).
#pragma once

#include "gdi/export.h"
#include "gdi/types.h"

extern "C" {
GDICOMPAT_API HDC CreateCompatibleDC(HDC reference);
GDICOMPAT_API BOOL DeleteDC(HDC dc);

// HORZRES and VERTRES give the size of the drawing surface in pixels (for a
// memory device context, its selected bitmap); for memory device contexts
// the physical page is that surface, with no offset.
GDICOMPAT_API int GetDeviceCaps(HDC dc, int index);

// SaveDC keeps the viewport origin, the clip, the stretch mode, the brush, the
// map mode, the graphics mode and the world transform
// (the selected bitmap is not part of the saved state). RestoreDC takes a
// level that SaveDC returned, or a negative level relative to the latest.
GDICOMPAT_API int SaveDC(HDC dc);
GDICOMPAT_API BOOL RestoreDC(HDC dc, int savedLevel);

GDICOMPAT_API BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
GDICOMPAT_API BOOL GetViewportOrgEx(HDC dc, POINT* origin);

// Both give the kind of the clip that results: NULLREGION, SIMPLEREGION, or
// RGN_ERROR on failure. IntersectClipRect narrows the clip by a rectangle in
// logical coordinates. SelectClipRgn puts a copy of the region (device
// pixels, the viewport origin does not apply) in place of the clip; a null
// region removes the clip. The region may be deleted afterwards.
GDICOMPAT_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
GDICOMPAT_API int SelectClipRgn(HDC dc, HRGN region);

GDICOMPAT_API int SetStretchBltMode(HDC dc, int mode);
GDICOMPAT_API int GetStretchBltMode(HDC dc);
}
