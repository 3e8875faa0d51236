// A printer's job sink for the tests, the fuzz target and the benchmark:
// each page drawn straight into one PDF file, or into a PDF stream that keeps
// nothing, as the PDF driver's printer writes its jobs.
#pragma once

#include <cairo-pdf.h>

#include <filesystem>
#include <string>

#include "gdi/cairo.h"
#include "gdi/printdc.h"

namespace pdfviewertest {

class PdfSink final : public gdi::PrintJobSink {
public:
    explicit PdfSink(const std::filesystem::path& path)
        : m_pdf(cairo_pdf_surface_create(path.c_str(), 1, 1)) {}
    // Pages written to no file.
    PdfSink() : m_pdf(cairo_pdf_surface_create_for_stream(Discard, nullptr, 1, 1)) {}
    bool StartDoc(const std::u16string&) override { return true; }
    cairo_surface_t* BeginPage(const gdi::PrinterPage& page) override {
        cairo_pdf_surface_set_size(m_pdf.get(), page.physicalWidth * 72.0 / page.dpiX,
                                   page.physicalHeight * 72.0 / page.dpiY);
        cairo_surface_set_device_scale(m_pdf.get(), 72.0 / page.dpiX, 72.0 / page.dpiY);
        return m_pdf.get();
    }
    bool Page(cairo_surface_t* page, const gdi::PrinterPage&) override {
        cairo_surface_show_page(page);
        return true;
    }
    bool EndDoc() override {
        cairo_surface_finish(m_pdf.get());
        return cairo_surface_status(m_pdf.get()) == CAIRO_STATUS_SUCCESS;
    }
    void AbortDoc() override {}

private:
    static cairo_status_t Discard(void*, const unsigned char*, unsigned int) {
        return CAIRO_STATUS_SUCCESS;
    }

    gdi::SurfacePtr m_pdf;
};

}  // namespace pdfviewertest
