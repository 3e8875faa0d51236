// The pages of a job onto its output: a PDF or PostScript stream. When the
// drawing library registered its part jobs (gdi::RegisterPartJobs), a part
// job draws the pages in another process and writes the stream to the
// output's descriptor; the printer device context records each page and
// hands it over in parts. Otherwise (no factory, or a part job that cannot
// start) the pages are drawn here onto a PagedSurface.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "gdi/printdc.h"
#include "paged_surface.h"
#include "win32/base.h"

namespace spooler {

class JobOutput {
public:
    // fd: the output's descriptor, which a part job writes to; writer: the
    // output of the surface drawn here.
    JobOutput(gdi::PartTarget target, int fd, SurfaceWriter writer);

    // Begins a page with its setup lines (PostScript comments, in the page
    // setup): the surface to draw it on; null when the page is to be
    // recorded (a part job draws it) or the output failed.
    cairo_surface_t* BeginPage(const gdi::PrinterPage& page, const std::vector<std::string>& setup);
    // Ends the page begun: drawn is the surface BeginPage gave, or the
    // recording of the page. False when the output failed (now or before).
    bool EndPage(cairo_surface_t* drawn);
    // Writes what is left; false when the output failed.
    bool Finish();

    // The part taker of the open page; null when the pages are drawn here
    // or the part job failed.
    gdi::SheetParts* Parts() const;
    int pages() const { return m_pages; }
    // The last error of a failed part job; ERROR_SUCCESS when none failed.
    DWORD PartError() const { return m_partError; }

private:
    bool PartFailed();

    gdi::PartTarget m_target;
    std::unique_ptr<gdi::PartJob> m_parts;
    PagedSurface m_surface;
    int m_pages = 0;
    bool m_inSheet = false;
    DWORD m_partError = ERROR_SUCCESS;
};

}  // namespace spooler
