// The ribbon's colour button: a button showing its colour and a drop-down
// palette of colour groups, an automatic colour and a button for further
// colours that opens the colour dialog.
//
// Clicking the button, choosing a palette colour, the automatic colour or a
// colour of the dialog sends the command id (element.h) with the colour as
// the event's int: 0x00BBGGRR, or -1 for the automatic colour.
#pragma once

#include <wx/colordlg.h>
#include <wx/colour.h>
#include <wx/ribbon/buttonbar.h>

#include <vector>

#include "fennocshell/ribbon/element.h"

class wxDC;

namespace shell::ribbon {

// The automatic colour as a colour value.
constexpr long kAutomaticColour = -1;

struct ColourGroup {
    wxString label;  // none shown when empty
    std::vector<wxColour> colours;
    bool contiguous = false;      // rows without a gap between them
    std::vector<wxString> names;  // the name of each colour, shown under the mouse
};

struct ColourButtonOptions {
    wxString automaticLabel;       // no automatic button when empty
    long automaticColour = -1;     // the colour the automatic button shows, -1 none
    bool automaticAtTop = false;   // else below the groups
    bool automaticBorder = false;  // a frame around the automatic button
    wxString otherLabel;           // the button for further colours; none when empty
    int columns = 10;
    wxSize box{17, 17};
    std::vector<ColourGroup> groups;
};

class ExtraMFCRibbonColorButton : public wxRibbonButtonBar, public CRibbonElement {
public:
    ExtraMFCRibbonColorButton(wxWindow* parent, int commandId, const wxString& text,
                              ColourButtonOptions options);
    wxWindow* Window() override { return this; }
    [[nodiscard]] wxString Label() const override { return m_text; }

    [[nodiscard]] const ColourButtonOptions& Options() const { return m_options; }
    // 0x00BBGGRR, or kAutomaticColour.
    [[nodiscard]] long Colour() const { return m_colour; }
    void SetColour(long colour);
    // The user chose a colour: it is shown and the command runs.
    void Choose(long colour);
    // The dialog for further colours, starting from the current colour.
    void ChooseOtherColour();
    void ShowPopup();
    // The drop-down palette: its size and its picture.
    [[nodiscard]] wxSize PaletteSize() const;
    void DrawPalette(wxDC& dc) const;

private:
    void UpdateSwatch();

    wxString m_text;
    ColourButtonOptions m_options;
    long m_colour = 0;
};

// The colour dialog for further colours, made larger than the platform's so
// that its page shows whole.
class ExtraMFCColorDialog : public wxColourDialog {
public:
    ExtraMFCColorDialog(wxWindow* parent, const wxColour& colour);
};

// A colour value of wxColour and back.
long ToColourRef(const wxColour& colour);
wxColour FromColourRef(long colour);

}  // namespace shell::ribbon
