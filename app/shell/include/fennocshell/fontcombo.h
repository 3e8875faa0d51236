// The font combo: the installed TrueType faces, each shown by the family name
// its font records for the interface's language, and each standing for the
// US-English family name that the marks store.
#pragma once

#include <wx/combobox.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fennocshell/fontinfo.h"

class CFontCombo : public wxComboBox {
public:
    CFontCombo();
    CFontCombo(wxWindow* parent, wxWindowID id);

    // Lists the faces, named for the language (1033 English, 1041 Japanese).
    void Fill(std::uint16_t languageId);
    // The US-English family name of the face chosen or typed.
    [[nodiscard]] std::u16string GetFaceName() const;
    // Shows the face of this name (in any of its languages); a name not
    // listed is shown as typed.
    void SelectFace(const std::u16string& name);
    // Shows a face as the marks store it: by the name the font installed or
    // standing in for it records for the list's language; the first face
    // when no font's names can be read for it.
    void ShowFace(const std::u16string& face);

private:
    struct Entry {
        std::u16string shown;
        std::u16string english;
    };
    std::vector<Entry> m_faces;
    std::uint16_t m_language = kLanguageUsEnglish;

    wxDECLARE_DYNAMIC_CLASS(CFontCombo);
};
