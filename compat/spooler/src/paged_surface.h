// A print job drawn page by page onto a cairo vector surface (PDF or
// PostScript) that writes its output to a stream. Each page takes its own
// size in points, from the printer page's physical size and resolution, and
// is drawn in printable-area pixels: the surface's device transform scales
// them by 72/dpi and moves them to the printable area.
#pragma once

#include <cairo.h>

#include <functional>

#include "gdi/printdc.h"

namespace spooler {

// The output of a surface; false fails the write.
using SurfaceWriter = std::function<bool(const unsigned char* data, unsigned int length)>;

class PagedSurface {
public:
    using Create = cairo_surface_t* (*)(cairo_write_func_t, void*, double, double);
    using SetSize = void (*)(cairo_surface_t*, double, double);
    // Runs before the page's drawing, after its size is set.
    using PageSetup = std::function<void(cairo_surface_t*)>;

    PagedSurface(Create create, SetSize setSize, SurfaceWriter writer);
    ~PagedSurface();
    PagedSurface(const PagedSurface&) = delete;
    PagedSurface& operator=(const PagedSurface&) = delete;

    // Begins a page: the surface to draw it on; null when the surface
    // failed (now or before).
    cairo_surface_t* BeginPage(const gdi::PrinterPage& page, const PageSetup& setup = {});
    // Ends the page begun, drawn on the surface BeginPage gave. False when
    // the surface failed (now or before) or drawn is not the begun page.
    bool EndPage(cairo_surface_t* drawn);
    // Writes what is left; false when the surface or a write failed. A
    // surface without pages writes nothing.
    bool Finish();
    // Drops the surface; nothing more is written.
    void Drop();

    int pages() const { return m_pages; }

private:
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);

    Create m_create;
    SetSize m_setSize;
    SurfaceWriter m_writer;
    cairo_surface_t* m_surface = nullptr;
    int m_pages = 0;
    bool m_pageOpen = false;
    bool m_writing = true;
};

}  // namespace spooler
