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

cairo_surface_t* PagedSurface::BeginPage(const gdi::PrinterPage& page, const PageSetup& setup) {
    const double scaleX = 72.0 / page.dpiX;
    const double scaleY = 72.0 / page.dpiY;
    const double width = page.physicalWidth * scaleX;
    const double height = page.physicalHeight * scaleY;
    if (m_surface == nullptr) {
        m_surface = m_create(&PagedSurface::Write, this, width, height);
    } else {
        m_setSize(m_surface, width, height);
    }
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (setup) setup(m_surface);
    cairo_surface_set_device_scale(m_surface, scaleX, scaleY);
    cairo_surface_set_device_offset(m_surface, page.offsetX * scaleX, page.offsetY * scaleY);
    m_pageOpen = true;
    return m_surface;
}

bool PagedSurface::EndPage(cairo_surface_t* drawn) {
    if (!m_pageOpen || drawn != m_surface) return false;
    m_pageOpen = false;
    cairo_surface_show_page(m_surface);
    ++m_pages;
    return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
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
