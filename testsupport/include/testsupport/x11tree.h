// Where a window lies in the display's window tree.
#pragma once

#include <X11/Xlib.h>

namespace testsupport {

// Whether the window is the ancestor or lies inside it, on the display.
bool WithinWindow(Display* display, Window window, Window ancestor);

}  // namespace testsupport
