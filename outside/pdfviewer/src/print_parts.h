// The part jobs this library gives the printer device contexts (see
// gdi::PartJob): a RemotePrintJob on a renderer of the print pool, so that
// each page of an opened file is drawn once, in the renderer, onto the
// printed stream. The library registers them with the drawing layer while
// it is loaded.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "document.h"
#include "gdi/printdc.h"
#include "remote_print.h"

namespace pdfviewer {

class PartPrintJob final : public gdi::PartJob {
public:
    // Raises a Failure when no renderer can start the job.
    PartPrintJob(gdi::PartTarget target, int output);

    bool BeginSheet(const gdi::PrinterPage& page, const std::vector<std::string>& setup) override;
    bool AddDrawing(cairo_surface_t* recording) override;
    bool EndSheet() override;
    bool End() override;

    // Adds a page of the document to the open sheet (see
    // RemotePrintJob::AddPage); raises a Failure.
    void AddPage(OpenedDocument& document, int number, const cairo_matrix_t& matrix,
                 const std::vector<cairo_rectangle_int_t>& clip, bool paper);
    bool Takes(const OpenedDocument& document) const { return m_job.Takes(document); }

private:
    // Runs a call of the job; a failure gives false with the last error
    // set: a failed write of the output as its system error, any other as
    // the part failure.
    template <class Body>
    bool Told(Body&& body) noexcept;

    RemotePrintJob m_job;
};

// Registers this library's part jobs with the drawing layer while it lives.
class PartJobsRegistration {
public:
    PartJobsRegistration() noexcept;
    ~PartJobsRegistration();
    PartJobsRegistration(const PartJobsRegistration&) = delete;
    PartJobsRegistration& operator=(const PartJobsRegistration&) = delete;
};

}  // namespace pdfviewer
