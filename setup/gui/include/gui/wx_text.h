// The setup's UTF-16 text as the toolkit takes it.
#pragma once

#include <wx/string.h>

#include <string>

#include "win32/text.h"

namespace setup::gui {

inline wxString ToWx(std::u16string_view text) {
    return wxString::FromUTF8(win32::Utf16ToUtf8(text));
}

}  // namespace setup::gui
