/*
 * Shared base for the document dialogs: it loads a template, ends the dialog whether it is modal
 * or not, caches bitmaps, paints picture controls and mirrors ChoiceList models into wxChoice
 * controls. BindPicture and PaintPicture work together: the paint handler clears to the parent's
 * colour and then calls the supplied painter, which usually draws a cached bitmap and, when asked,
 * a frame.
 */
#include "dialogs/documentdialog.h"

#include <wx/choice.h>
#include <wx/dcclient.h>

#include <utility>

#include "langres/langres.h"

namespace dialogs {

void DocumentDialog::Finish(int result) {
    // A modeless dialog keeps the result as its return code and only hides.
    if (IsModal()) {
        EndModal(result);
        return;
    }
    SetReturnCode(result);
    Hide();
}

bool DocumentDialog::LoadTemplate(wxWindow* parent, UINT templateId) {
    if (!langres::LoadDialog(*this, parent, templateId)) return false;
    // Cancel and closing the window both end with IDCANCEL, so no derived dialog has to bind them
    // itself.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(IDCANCEL); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(IDCANCEL); });
    return true;
}

const wxBitmap& DocumentDialog::Bitmap(UINT id) {
    auto found = m_bitmaps.find(id);
    // Each id is loaded once; with no current resources an empty bitmap is cached and stays
    // cached.
    if (found == m_bitmaps.end()) {
        const langres::LangResources* resources = langres::Current();
        found = m_bitmaps.emplace(id, resources ? resources->LoadBitmap(id) : wxBitmap()).first;
    }
    return found->second;
}

void DocumentDialog::BindPicture(UINT id, std::function<void(wxDC&)> paint,
                                 std::function<void()> clicked) {
    wxWindow* picture = FindWindow(langres::WindowId(id));
    if (picture == nullptr) return;
    // wxBG_STYLE_PAINT leaves the whole background to the paint handler, which clears it itself.
    picture->SetBackgroundStyle(wxBG_STYLE_PAINT);
    picture->Bind(wxEVT_PAINT, [picture, paint = std::move(paint)](wxPaintEvent&) {
        wxPaintDC dc(picture);
        dc.SetBackground(picture->GetParent()->GetBackgroundColour());
        dc.Clear();
        paint(dc);
    });
    // Pictures without a click handler get no mouse binding.
    if (clicked) {
        picture->Bind(wxEVT_LEFT_DOWN,
                      [clicked = std::move(clicked)](wxMouseEvent&) { clicked(); });
    }
}

void DocumentDialog::PaintPicture(wxDC& dc, UINT controlId, UINT bitmapId, bool framed) {
    const wxBitmap& bitmap = Bitmap(bitmapId);
    // A bitmap that failed to load is skipped; the frame is still drawn.
    if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0, true);
    if (!framed) return;
    const wxWindow* picture = FindWindow(langres::WindowId(controlId));
    if (picture == nullptr) return;
    // The pen runs inside the picture's edges.
    const wxSize size = picture->GetClientSize();
    dc.SetPen(wxPen(wxColour(255, 165, 0), kChoiceFrameWidth));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Half the pen width in from each edge keeps the stroke inside: with a width of 4, a 100-wide
    // picture gets a rectangle starting at 2 and 96 wide.
    const int inset = kChoiceFrameWidth / 2;
    dc.DrawRectangle(inset, inset, size.x - 2 * inset, size.y - 2 * inset);
}

void DocumentDialog::ShowList(UINT id, const ChoiceList& list) {
    auto* choice = Control<wxChoice>(id);
    if (choice == nullptr) return;
    choice->Clear();
    for (const ListEntry& entry : list.Entries()) choice->Append(langres::WxString(entry.textId));
    // kNoSelection becomes wxNOT_FOUND, which leaves the control with no selection.
    choice->SetSelection(list.Selection() == kNoSelection ? wxNOT_FOUND : list.Selection());
    choice->Enable(list.enabled);
    choice->Show(list.shown);
}

void DocumentDialog::BindList(UINT id, std::function<void(int)> changed) {
    auto* choice = Control<wxChoice>(id);
    if (choice == nullptr) return;
    choice->Bind(wxEVT_CHOICE, [changed = std::move(changed)](wxCommandEvent& event) {
        // The handler gets the index of the chosen entry.
        changed(event.GetSelection());
    });
}

wxFont DocumentDialog::BoldFont() const {
    // A bold font 16 pixels high, scaled with FromDIP.
    return wxFont(wxFontInfo(FromDIP(wxSize(0, 16))).Bold());
}

}  // namespace dialogs
