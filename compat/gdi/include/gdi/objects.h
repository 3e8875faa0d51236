// Drawing objects: bitmaps, solid brushes and rectangular regions. A handle that has been
// deleted stays invalid for good (handles are never reused).
#pragma once

#include "gdi/export.h"
#include "gdi/types.h"

extern "C" {
// A 32-bit BI_RGB bitmap whose pixels the caller reaches through *bits, rows
// top-down for a negative height and bottom-up for a positive one; the
// pixels start zeroed. Sections are not supported: see CreateFileDIBSection.
GDICOMPAT_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                       HANDLE section, DWORD offset);
// A 32-bit bitmap, zeroed.
GDICOMPAT_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
GDICOMPAT_API HBRUSH CreateSolidBrush(COLORREF color);
// A rectangular region in device pixels; the corners may come in either
// order. It becomes a clip through SelectClipRgn, not SelectObject.
GDICOMPAT_API HRGN CreateRectRgn(int left, int top, int right, int bottom);

// Returns the object of the same kind that was selected before, or null. A
// bitmap can be selected into one memory device context at a time.
GDICOMPAT_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fails for a bitmap that is selected into a device context.
GDICOMPAT_API BOOL DeleteObject(HGDIOBJ object);
}

namespace gdi {

// A 32-bit BI_RGB DIB section whose pixels are the bytes from offset (a
// multiple of 4) of the open regular file fd, mapped shared read-write:
// what is drawn reaches the file, and what the file holds shows. The bitmap
// keeps its own view and descriptor of the file until it is deleted; the
// view (and descriptor) may then be kept a while for a later section over the
// same file, until ForgetFileViews. For `writing` (the maker is about to
// write every pixel), a view made anew has the pixels' pages mapped in one
// step, as a kept one has them. Null with ERROR_INVALID_PARAMETER when the
// header or the offset is refused or the file is shorter than offset plus the
// pixels.
GDICOMPAT_API HBITMAP CreateFileDIBSection(const BITMAPINFO* info, int fd, DWORD offset,
                                           void** bits, bool writing = false) noexcept;
// Lets go the views of the file fd kept from deleted sections, and their
// descriptors, for a file that goes: they would keep its blocks taken.
GDICOMPAT_API void ForgetFileViews(int fd) noexcept;

}  // namespace gdi
