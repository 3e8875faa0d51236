// The frame of a side pane: a one-pixel line of the button-shadow colour
// along its edge, and its one content window one pixel inside it.
#pragma once

#include <wx/window.h>

namespace views {

class CPaneFrame : public wxWindow {
public:
    explicit CPaneFrame(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The window the frame holds; it is sized with the frame.
    void SetContent(wxWindow* content);
    wxWindow* GetContent() const { return m_content; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void PlaceContent();

    wxWindow* m_content = nullptr;
};

}  // namespace views
