// Coordinate spaces of a device context. A logical point goes through the
// world transform (GM_ADVANCED only) into page space, then through the
// mapping mode and the viewport origin into device pixels:
//   device = viewportOrg + scale(mapMode) * world * logical.
// Drawing, IntersectClipRect and the cairo access all follow this chain;
// the source of a block transfer is read in pixels moved by its viewport
// origin only.
#pragma once

#include "gdi/export.h"
#include "gdi/types.h"

extern "C" {
// MM_TEXT or MM_LOWMETRIC; gives the previous mode, 0 on failure.
GDICOMPAT_API int SetMapMode(HDC dc, int mode);
GDICOMPAT_API int GetMapMode(HDC dc);
// GM_COMPATIBLE or GM_ADVANCED; gives the previous mode, 0 on failure.
// Going back to GM_COMPATIBLE fails while the world transform is not the
// identity.
GDICOMPAT_API int SetGraphicsMode(HDC dc, int mode);
GDICOMPAT_API int GetGraphicsMode(HDC dc);
// Both fail (ERROR_INVALID_PARAMETER) in GM_COMPATIBLE and for a transform
// that cannot be inverted.
GDICOMPAT_API BOOL SetWorldTransform(HDC dc, const XFORM* xform);
GDICOMPAT_API BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode);
GDICOMPAT_API BOOL GetWorldTransform(HDC dc, XFORM* xform);
}
