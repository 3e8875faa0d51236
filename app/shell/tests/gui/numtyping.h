// Typing into the ribbon's numeric edits as the user does; the frame driver
// and the ribbon's own tests share it.
#pragma once

#include <wx/string.h>

namespace shell::ribbon {
class CRibbonNumEditBase;
}

namespace framedriver {

// Keys typed into a numeric ribbon edit over its whole text, then the focus
// taken away, as the user ends an entry.
void TypeInto(shell::ribbon::CRibbonNumEditBase& edit, const wxString& keys);

}  // namespace framedriver
