// The ribbon's font combo: the installed TrueType faces by the names their
// fonts record for the interface's language. Choosing or typing a face sends
// the element's command with the face's US-English family name as the text.
#pragma once

#include <wx/panel.h>

#include <cstdint>

#include "fennocshell/fontcombo.h"
#include "fennocshell/ribbon/element.h"

class CMFCRibbonFontComboBox : public wxPanel, public shell::ribbon::CRibbonElement {
public:
    CMFCRibbonFontComboBox(wxWindow* parent, int commandId, int width, std::uint16_t languageId);
    wxWindow* Window() override { return this; }
    [[nodiscard]] CFontCombo* Combo() const { return m_combo; }

private:
    CFontCombo* m_combo;
};
