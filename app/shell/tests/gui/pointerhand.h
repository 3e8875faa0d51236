// A hand on the display server's pointer and keyboard, as a person moves
// the mouse and types: its moves keep their own time, whatever the
// application is busy with. The hand works in a thread of its own with its
// own connection to the display; the event loop runs meanwhile (idle time
// and the loops of windows its input opens included) until it is done and
// the application has taken its input. Each call is false when the display
// refused the input.
#pragma once

#include <wx/gdicmn.h>

#include <chrono>
#include <string>
#include <vector>

class wxWindow;

namespace framedriver {

// A drag with the left button along a path of screen points: the pointer
// to the first point, the button down, one step to each further point every
// step time, the button up at the last.
bool DragByHand(const std::vector<wxPoint>& path, std::chrono::milliseconds step);

// The mouse buttons a hand presses.
enum class HandButton { Left = 1, Right = 3 };

// The pointer moved to the screen point and the button pressed and let go
// there, Ctrl held or not. A second click on the same spot waits the
// display's double-click time first, as two separate clicks.
bool ClickByHand(const wxPoint& at, HandButton button = HandButton::Left, bool control = false);

// The pointer moved to the screen point, no button pressed: the window
// there takes the keys when no one gave the keyboard focus elsewhere.
bool MoveByHand(const wxPoint& at);

// Keys pressed and let go one after another, each an X key symbol
// (XK_Return, XK_Down, XK_a ...), Shift held where the keyboard needs it.
bool KeysByHand(const std::vector<unsigned long>& keys);
// The key pressed and let go with Ctrl held (Ctrl+A, Ctrl+L).
bool ControlKeyByHand(unsigned long key);
// The text typed key by key: printable ASCII characters.
bool TypeByHand(const std::string& text);
// The X key symbol of a toolkit key code (WXK_RETURN, WXK_F10, 'A' ...);
// 0 when the hand has none.
unsigned long KeySymbolOf(int key);

// Waits, the event loop running, until the display shows the window's
// top-level window (a click on it reaches it then); false when it does not
// within longest.
bool WaitUntilShownOnDisplay(wxWindow& window,
                             std::chrono::milliseconds longest = std::chrono::seconds(10));

}  // namespace framedriver
