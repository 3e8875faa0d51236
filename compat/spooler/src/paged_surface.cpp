#include "paged_surface.h"

namespace spooler {

PagedSurface::PagedSurface(Create create, SetSize setSize, SurfaceWriter writer)
    : m_create(create), m_setSize(setSize), m_writer(std::move(writer)) {}

PagedSurface::~PagedSurface() {
    Drop();
}

cairo_status_t PagedSurface::Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PagedSurface*>(closure);
    if (!self->m_writing) return CAIRO_STATUS_SUCCESS;
    return self->m_writer(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

bool PagedSurface::AddPage(cairo_surface_t* recording, const gdi::PrinterPage& page,
                           const PageSetup& setup) {
    const double scaleX = 72.0 / page.dpiX;
    const double scaleY = 72.0 / page.dpiY;
    const double width = page.physicalWidth * scaleX;
    const double height = page.physicalHeight * scaleY;
    if (m_surface == nullptr) {
        m_surface = m_create(&PagedSurface::Write, this, width, height);
    } else {
        m_setSize(m_surface, width, height);
    }
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) return false;
    if (setup) setup(m_surface);
    cairo_t* cr = cairo_create(m_surface);
    cairo_scale(cr, scaleX, scaleY);
    cairo_translate(cr, page.offsetX, page.offsetY);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    ++m_pages;
    return drawn && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
}

bool PagedSurface::Finish() {
    if (m_surface == nullptr) return true;
    cairo_surface_finish(m_surface);
    const bool written = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    return written;
}

void PagedSurface::Drop() {
    m_writing = false;
    Finish();
}

}  // namespace spooler
