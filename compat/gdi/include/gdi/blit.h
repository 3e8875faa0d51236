// Block transfers and fills. Coordinates are logical (device pixels moved by
// the viewport origin) and the clip of the target applies. Transfers copy
// (SRCCOPY); PATCOPY, BLACKNESS and WHITENESS fill. Other raster operations
// fail with ERROR_NOT_SUPPORTED.
#pragma once

#include "gdi/export.h"
#include "gdi/types.h"

extern "C" {
GDICOMPAT_API BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                          DWORD rop);
// Filters with the target's stretch mode.
GDICOMPAT_API BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX,
                              int srcY, int srcWidth, int srcHeight, DWORD rop);
// Maps the source rectangle onto the parallelogram whose first three corners
// are points[0] (upper-left), points[1] (upper-right) and points[2]
// (lower-left). Masks are not supported.
GDICOMPAT_API BOOL PlgBlt(HDC dst, const POINT* points, HDC src, int srcX, int srcY, int width,
                          int height, HBITMAP mask, int maskX, int maskY);
GDICOMPAT_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
GDICOMPAT_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
}
