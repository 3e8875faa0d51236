// What the document dialogs' windows share: the template from the language
// library, controls found by resource id, the end of a run with the
// system's result codes, pictures painted into panels and choice lists
// shown from their models.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <functional>
#include <map>

#include "dialogs/choicelist.h"
#include "langres/langres.h"
#include "win32/base.h"

class wxDC;

namespace dialogs {

// Orange frame of a chosen card or picture.
inline constexpr int kChoiceFrameWidth = 5;

class DocumentDialog : public wxDialog {
public:
    // Ends the run with IDOK, IDCANCEL or a back button's id. Shown without
    // a modal loop, the dialog keeps the result (GetReturnCode) and hides.
    void Finish(int result);

    template <class T>
    T* Control(UINT id) const {
        return dynamic_cast<T*>(FindWindow(langres::WindowId(id)));
    }

protected:
    DocumentDialog() = default;
    // Loads the template; Cancel, Escape and the title bar's close end with
    // IDCANCEL.
    bool LoadTemplate(wxWindow* parent, UINT templateId);
    // A bitmap of the language library, loaded once.
    const wxBitmap& Bitmap(UINT id);

    // Control id paints with paint; a click on it calls clicked.
    void BindPicture(UINT id, std::function<void(wxDC&)> paint, std::function<void()> clicked = {});
    // The bitmap at the top-left; framed in orange when framed is set.
    void PaintPicture(wxDC& dc, UINT controlId, UINT bitmapId, bool framed);

    // Combo id shows the list's entries, selection, state and visibility.
    void ShowList(UINT id, const ChoiceList& list);
    // The user's choice in combo id goes to changed (entry index).
    void BindList(UINT id, std::function<void(int)> changed);

    // Bold heading font (16 pixels at 96 DPI) of the chain's dialogs.
    wxFont BoldFont() const;

private:
    std::map<UINT, wxBitmap> m_bitmaps;
};

}  // namespace dialogs
