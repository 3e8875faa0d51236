// The language library as the application's windows use it: the source of
// every string, dialog, menu, ribbon, bitmap and the about text. One library
// is current for the process (the application loads it at start).
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <span>
#include <string>
#include <string_view>

#include "win32/base.h"

class wxDialog;
class wxMenu;
class wxWindow;

namespace langres {

// The application's language libraries report these languages.
constexpr WORD kLanguageEnglish = 1033;
constexpr WORD kLanguageJapanese = 1041;

class LangResources {
public:
    LangResources() = default;
    ~LangResources();
    LangResources(const LangResources&) = delete;
    LangResources& operator=(const LangResources&) = delete;

    // Loads the library by module name ("langpack.dll") or path; false, with
    // the module loader's last error, when it does not load.
    bool Load(std::u16string_view name);
    bool IsLoaded() const noexcept { return m_module != nullptr; }
    HMODULE Module() const noexcept { return m_module; }

    // The first language of its version record; 0 when it has none.
    WORD Language() const noexcept { return m_language; }
    bool IsJapanese() const noexcept { return m_language == kLanguageJapanese; }

    // String id; empty when the library has none.
    std::u16string LoadString(UINT id) const;
    // The library's XRC made the source of wxXmlResource; false when it has
    // none or it does not parse.
    bool LoadXrc();
    // Bitmap id (a PNG); invalid when missing.
    wxBitmap LoadBitmap(UINT id) const;
    // Resource 192 of type "RT_RCDATA"; empty when missing.
    std::string AboutText() const;

private:
    std::string_view Resource(LPCWSTR type, UINT id) const;

    HMODULE m_module = nullptr;
    WORD m_language = 0;
    wxString m_xrcName;  // the memory file its XRC was loaded from
};

// The process's current library; null until one is set.
void SetCurrent(LangResources* resources);
LangResources* Current();

// From the current library: a string (empty without one), as UTF-16 and as
// a wxString.
std::u16string String(UINT id);
wxString WxString(UINT id);

// A file dialog's wildcard ("description|patterns|...") from filter strings,
// each "\n<description>\n<patterns>".
wxString FileFilter(std::span<const UINT> ids);

// A UTF-16 text for the toolkit, and back.
wxString ToWx(std::u16string_view text);
std::u16string FromWx(const wxString& text);

// The window id of a control's resource id. The toolkit's window ids end
// below 32767; an id at or above that loses 10000 as often as it takes to
// fall below (32969 is window 22969, 60004 window 30004), in the templates
// and in the code alike.
constexpr int WindowId(UINT resourceId) {
    int id = static_cast<int>(resourceId);
    while (id >= 32767) id -= 10000;
    return id;
}

// The XRC object name of a numeric resource id.
wxString ResourceName(UINT id);
// Dialog template id from the current XRC into dialog; false when missing.
bool LoadDialog(wxDialog& dialog, wxWindow* parent, UINT templateId);
// Menu id; null when missing. The caller owns it.
wxMenu* LoadMenu(UINT id);

}  // namespace langres
