// Context menus used by hand: the menu opened with a right click of the
// display's pointer and walked with the keyboard to the entry wanted, as a
// person who knows the menu does.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

#include "pointerhand.h"

class wxMenu;
class wxWindow;

namespace framedriver {

// The keys that walk a menu just opened to its enabled entry with the
// window id and choose it: Home to the first entry, Down past each enabled
// entry before it (the menu passes over separators and disabled entries by
// itself), Right into a submenu, Return; empty when no enabled entry of
// the menu or its submenus has the id.
std::vector<unsigned long> KeysToMenuEntry(const wxMenu& menu, int id);

// A click of the button by hand at the screen point; in the menu it opens
// on owner (or a window inside it), the entry with the window id chosen by
// keys. A test failure when no menu opens, when it has no enabled entry of
// the id, or when it stays open; the menu is closed with Escape then.
void ChooseFromMenu(wxWindow& owner, const wxPoint& at, HandButton button, int id);
// The same with the right button: a context menu.
inline void ChooseFromContextMenu(wxWindow& owner, const wxPoint& at, int id) {
    ChooseFromMenu(owner, at, HandButton::Right, id);
}

}  // namespace framedriver
