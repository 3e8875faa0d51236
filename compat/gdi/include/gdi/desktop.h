// The desktop's device context and the display resolution. Linux gives the
// layer no display of its own: the application (or a test) tells it the
// display's resolution, 96 dpi when nobody has. The desktop device context is
// a memory device context at that resolution; window device contexts are not
// served here.
#pragma once

#include "gdi/export.h"
#include "gdi/types.h"

extern "C" {
// window null: a new desktop device context (freed with ReleaseDC). Any other
// window: null with ERROR_INVALID_WINDOW_HANDLE.
GDICOMPAT_API HDC GetDC(HWND window);
// 1 when the device context was released, 0 otherwise.
GDICOMPAT_API int ReleaseDC(HWND window, HDC dc);
}

namespace gdi {

// The display's resolution in dots per inch, for device contexts made from
// now on; a value below 1 goes back to 96.
GDICOMPAT_API void SetDisplayResolution(int dpi) noexcept;
GDICOMPAT_API int DisplayResolution() noexcept;

}  // namespace gdi
