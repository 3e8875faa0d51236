// The window around an area view: the form template with its status bar and
// zoom slider.
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "langres/langres.h"
#include "views/areawindow.h"

namespace views {

CSpecifyAreaFrame::CSpecifyAreaFrame(wxWindow* owner, unsigned int titleId) {
    langres::LoadDialog(*this, owner, CSpecifyAreaView::kTemplate);
    SetTitle(langres::WxString(titleId));
    // Either control may be missing from the template, so every later use checks for null.
    m_slider = dynamic_cast<wxSlider*>(FindWindow(kSlider));
    m_label = dynamic_cast<wxStaticText*>(FindWindow(kZoomLabel));
    if (m_slider != nullptr) {
        // Arrow and page keys move the slider by one zoom step.
        m_slider->SetLineSize(CAreaGeometry::kZoomStep);
        m_slider->SetPageSize(CAreaGeometry::kZoomStep);
    }
    Bind(wxEVT_SLIDER, &CSpecifyAreaFrame::OnSlider, this, kSlider);
}

CSpecifyAreaFrame::~CSpecifyAreaFrame() = default;

void CSpecifyAreaFrame::AttachView(CSpecifyAreaView* view) {
    m_view = view;
    // Above the status bar, taking the room the window has.
    GetSizer()->Insert(0, view, wxSizerFlags(1).Expand());
    Layout();
}

void CSpecifyAreaFrame::PositionWindow() {
    SetSize(FromDIP(wxSize(kWidth, kHeight)));
    CentreOnScreen();
}

int CSpecifyAreaFrame::RunModal() {
    // The view's first layout runs before the modal loop starts, so AttachView must have been
    // called.
    m_view->OnInitialUpdate();
    return ShowModal();
}

void CSpecifyAreaFrame::OnSlider(wxCommandEvent& /*event*/) {
    // Skips a value equal to the current zoom, so nothing is redone.
    if (m_slider != nullptr && m_slider->GetValue() != m_nZoom) StepZoom(m_slider->GetValue());
}

void CSpecifyAreaFrame::StepZoom(int value) {
    // The slider only gives a direction: dragging it from 100 to 175 zooms to 125 and snaps the
    // slider back there.
    m_nZoom = CAreaGeometry::StepZoom(value, m_nZoom);
    if (m_slider != nullptr) m_slider->SetValue(m_nZoom);
    if (m_label != nullptr) m_label->SetLabel(langres::ToWx(CAreaGeometry::ZoomLabel(m_nZoom)));
    m_view->SetZoom(m_nZoom);
}

}  // namespace views
