// A hand on the display server's pointer, as a person moves the mouse: its
// moves keep their own time, whatever the application is busy with.
#pragma once

#include <wx/gdicmn.h>

#include <chrono>
#include <vector>

namespace framedriver {

// A drag with the left button along a path of screen points: the pointer
// to the first point, the button down, one step to each further point every
// step time, the button up at the last. The hand works in a thread of its
// own with its own connection to the display; the event loop runs (idle
// time included) until it is done. False when the display refused it.
bool DragByHand(const std::vector<wxPoint>& path, std::chrono::milliseconds step);

}  // namespace framedriver
