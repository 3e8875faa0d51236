// The language library's strings as the windows use them, and the
// document model's string table over the same library.
#pragma once

#include <wx/string.h>

#include "win32/base.h"

namespace langres {
class LangResources;
}

namespace shell {

// Makes the library the current one for the windows and the document
// model; null: every string is empty.
void SetAppLanguage(langres::LangResources* resources);

wxString AppString(UINT id);

}  // namespace shell
