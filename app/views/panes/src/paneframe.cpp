/*
 * Draws a one-pixel border in the button-shadow colour and keeps a single content window inside
 * it, inset by one pixel on each side.
 */
#include "views/paneframe.h"

#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <algorithm>

namespace views {

CPaneFrame::CPaneFrame(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPaneFrame::OnPaint, this);
    Bind(wxEVT_SIZE, &CPaneFrame::OnSize, this);
}

void CPaneFrame::SetContent(wxWindow* content) {
    m_content = content;
    PlaceContent();
}

void CPaneFrame::PlaceContent() {
    if (m_content == nullptr) return;
    const wxSize client = GetClientSize();
    // For example, a 200 x 100 client gives content at 1, 1 sized 198 x 98. The max keeps sizes
    // from going negative when the client is smaller than 2 pixels.
    m_content->SetSize(1, 1, std::max(client.x - 2, 0), std::max(client.y - 2, 0));
}

void CPaneFrame::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
}

void CPaneFrame::OnSize(wxSizeEvent& event) {
    PlaceContent();
    event.Skip();
}

}  // namespace views
