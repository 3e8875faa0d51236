// An input method's composition in a combo box. The toolkit's key events do
// not tell it on this platform (a key the input method takes still sends
// its key-up); the box's native entry tells its pre-edit text instead,
// which is not empty while a composition is under way.
#pragma once

#include <functional>

class wxComboBox;

namespace shell {

// composing(true) whenever the input method starts or changes a
// composition in the box, composing(false) when it ended (committed or
// dropped); for the box's lifetime. Nothing for a box without an entry.
void WatchComposition(wxComboBox& box, std::function<void(bool composing)> composing);

// The box's native entry (a GObject), whose signals a test can raise; null
// without one.
void* NativeEntry(wxComboBox& box);

}  // namespace shell
