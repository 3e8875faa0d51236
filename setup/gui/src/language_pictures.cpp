/*
 * Draws a language name into a 24-bit bitmap. The background is cleared to white or to the system
 * highlight colour. The name is drawn in the default GUI font, 4 pixels from the left and centred
 * vertically. A row outside 0 to 3 falls back to row 1.
 */
#include "gui/language_pictures.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace setup::gui {

wxBitmap LanguagePicture(int row, bool highlighted) {
    static const wchar_t* const kNames[] = {L"日本語", L"English", L"Français", L"Español"};
    wxBitmap picture(kPictureWidth, kPictureHeight, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(highlighted ? wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT))
                                 : *wxWHITE_BRUSH);
    dc.Clear();
    dc.SetTextForeground(highlighted ? *wxWHITE : *wxBLACK);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxString name = kNames[row >= 0 && row < 4 ? row : 1];
    const wxSize extent = dc.GetTextExtent(name);
    dc.DrawText(name, 4, (kPictureHeight - extent.GetHeight()) / 2);
    dc.SelectObject(wxNullBitmap);
    return picture;
}

}  // namespace setup::gui
