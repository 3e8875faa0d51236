#include "views/painttarget.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include "gdi/cairo.h"
#include "gdi/dc.h"

namespace views {
namespace {

// The cairo context of a paint: under GTK 3 every window DC draws through a
// graphics context on the cairo context of the toolkit's draw call.
cairo_t* CairoOfPaint(const wxDC& dc) {
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    return graphics != nullptr ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
}

}  // namespace

CPaintTarget::CPaintTarget(wxDC& dc) {
    const wxSize size = dc.GetSize();
    cairo_t* cr = CairoOfPaint(dc);
    if (cr == nullptr || size.x <= 0 || size.y <= 0) return;
    m_hdc = gdi::CreateCairoTargetDc(cr, size.x, size.y);
    if (m_hdc != nullptr) m_client = {0, 0, size.x, size.y};
}

CPaintTarget::~CPaintTarget() {
    if (m_hdc != nullptr) DeleteDC(m_hdc);
}

}  // namespace views
