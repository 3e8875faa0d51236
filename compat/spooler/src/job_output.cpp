/*
 * Sends a job's pages either to a part job, which takes each page as a recording in parts, or to a
 * PagedSurface drawn here on cairo's PDF or PostScript stream surface. Calls go BeginPage and
 * EndPage for each page, then Finish. Once the part job fails, m_partError keeps the cause and the
 * part job is dropped. Every later call then fails instead of drawing here.
 */
#include "job_output.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include "spooler/printdc.h"

namespace spooler {

JobOutput::JobOutput(gdi::PartTarget target, int fd, SurfaceWriter writer)
    : m_target(target),
      m_parts(gdi::StartPartJob(target, fd)),
      m_surface(
          target == gdi::PartTarget::Pdf ? &cairo_pdf_surface_create_for_stream
                                         : &cairo_ps_surface_create_for_stream,
          target == gdi::PartTarget::Pdf ? &cairo_pdf_surface_set_size : &cairo_ps_surface_set_size,
          std::move(writer)) {
    // A job no renderer takes is drawn here: why it was not taken is no
    // failure of this job.
    if (!m_parts) static_cast<void>(gdi::TakePartFailure());
}

bool JobOutput::PartFailed() {
    // Keeps the error that the failing step set, or else ERROR_WRITE_FAULT, so PartError never
    // reads success after a failure.
    m_partError = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
    m_parts.reset();
    m_inSheet = false;
    return false;
}

cairo_surface_t* JobOutput::BeginPage(const gdi::PrinterPage& page,
                                      const std::vector<std::string>& setup) {
    if (m_partError != ERROR_SUCCESS) return nullptr;
    if (m_parts) {
        // Null either way: the caller records the page itself. m_inSheet marks an open sheet,
        // which EndPage and Parts check.
        m_inSheet = m_parts->BeginSheet(page, setup) || PartFailed();
        return nullptr;
    }
    if (m_target == gdi::PartTarget::Pdf) return m_surface.BeginPage(page);
    return m_surface.BeginPage(page, [&setup](cairo_surface_t* surface) {
        cairo_ps_surface_dsc_begin_page_setup(surface);
        for (const std::string& line : setup) cairo_ps_surface_dsc_comment(surface, line.c_str());
    });
}

bool JobOutput::EndPage(cairo_surface_t* drawn) {
    if (m_partError != ERROR_SUCCESS) return false;
    if (!m_parts) {
        const bool ended = m_surface.EndPage(drawn);
        m_pages += ended ? 1 : 0;
        return ended;
    }
    // The part job takes only a recording, and only for a sheet that BeginPage opened.
    if (!m_inSheet || cairo_surface_get_type(drawn) != CAIRO_SURFACE_TYPE_RECORDING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return PartFailed();
    }
    m_inSheet = false;
    if (!m_parts->AddDrawing(drawn) || !m_parts->EndSheet()) return PartFailed();
    ++m_pages;
    return true;
}

bool JobOutput::Finish() {
    if (m_partError != ERROR_SUCCESS) return false;
    if (!m_parts) return m_surface.Finish();
    // With no page ended, End is never called and Finish succeeds.
    if (m_pages == 0) return true;  // the part job wrote nothing
    return m_parts->End() || PartFailed();
}

gdi::SheetParts* JobOutput::Parts() const {
    return m_inSheet ? m_parts.get() : nullptr;
}

}  // namespace spooler
