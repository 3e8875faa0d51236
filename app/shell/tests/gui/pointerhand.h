// A hand on the display server's pointer and keyboard, as a person moves
// the mouse and types. The hand works in a thread of its own with its own
// connection to the display; the event loop runs meanwhile (the loops of
// windows its input opens included). After each move, button press, click
// and key the hand waits until the application took it: the toolkit read
// the display and handed on every event it read (a move included); so a
// click follows the hover it needs however busy the application is, and no
// time is spent beyond that. Each call returns once the application
// took the last action; it is false when the display refused the input or
// the application did not take an action within a minute.
#pragma once

#include <wx/gdicmn.h>

#include <chrono>
#include <string>
#include <vector>

class wxWindow;

namespace framedriver {

// A drag with the left button along a path of screen points: the pointer
// to the first point, the button down, a move to each further point, the
// button up at the last.
bool DragByHand(const std::vector<wxPoint>& path);

// The mouse buttons a hand presses; a click of a wheel button turns the
// wheel a step away from the person or towards them.
enum class HandButton { Left = 1, Right = 3, WheelAway = 4, WheelTowards = 5 };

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
// The text typed key by key, in one run: printable ASCII characters.
bool TypeByHand(const std::string& text);
// The X key symbol of a toolkit key code (WXK_RETURN, WXK_F10, 'A' ...);
// 0 when the hand has none.
unsigned long KeySymbolOf(int key);

// Where the display sends keys typed now and whether the toolkit has the
// control focused in an active window, in words: for a failure's message.
std::string KeyboardFocusFacts(wxWindow& control);

// Waits, the event loop running, until keys typed now reach the control: the
// display server sends them to its top-level window (its keyboard focus is
// there, or follows the pointer and the pointer is there), and the toolkit
// heard that the window is active and has the control hold the focus in it
// (for a top-level window: is active). While the display sends the keys
// elsewhere, the hand gives the focus to the control's window, as a window
// manager gives it to the window a person clicked. False when not so within
// longest.
bool WaitUntilKeysReach(wxWindow& control,
                        std::chrono::milliseconds longest = std::chrono::seconds(10));

// Waits, the event loop running, until the display shows the window's
// top-level window (a click on it reaches it then); false when it does not
// within longest.
bool WaitUntilShownOnDisplay(wxWindow& window,
                             std::chrono::milliseconds longest = std::chrono::seconds(10));

}  // namespace framedriver
