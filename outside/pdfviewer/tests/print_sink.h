// Printers' job sinks for the tests, the fuzz target and the benchmark:
// each page drawn straight into one PDF file, or into a PDF stream that keeps
// nothing, as the PDF driver's printer writes its jobs when no part jobs are
// registered; or each page handed in parts to the registered part job,
// which writes the PDF file.
#pragma once

#include <cairo-pdf.h>
#include <fcntl.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gdi/cairo.h"
#include "gdi/printdc.h"
#include "win32/unique_fd.h"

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

// Each job's pages go in parts to a part job of the registered factory,
// which writes them to the file. The page's last recording comes with the
// page; drawnAtEnd tells whether it held ink.
class PartSink final : public gdi::PrintJobSink {
public:
    explicit PartSink(std::filesystem::path path) : m_path(std::move(path)) {}
    bool StartDoc(const std::u16string&) override {
        m_file =
            win32::UniqueFd(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        m_job = gdi::StartPartJob(gdi::PartTarget::Pdf, m_file.get());
        return m_job != nullptr;
    }
    cairo_surface_t* BeginPage(const gdi::PrinterPage& page) override {
        m_inPage = m_job != nullptr && m_job->BeginSheet(page, {});
        return nullptr;
    }
    bool Page(cairo_surface_t* page, const gdi::PrinterPage&) override {
        double x = 0, y = 0, width = 0, height = 0;
        cairo_recording_surface_ink_extents(page, &x, &y, &width, &height);
        drawnAtEnd = width > 0 && height > 0;
        const bool printed = m_inPage && m_job->AddDrawing(page) && m_job->EndSheet();
        m_inPage = false;
        return printed;
    }
    gdi::SheetParts* Parts() override { return m_inPage ? m_job.get() : nullptr; }
    bool EndDoc() override {
        const bool ended = m_job != nullptr && m_job->End();
        m_job.reset();
        return ended;
    }
    void AbortDoc() override { m_job.reset(); }

    bool drawnAtEnd = false;

private:
    std::filesystem::path m_path;
    win32::UniqueFd m_file;
    std::unique_ptr<gdi::PartJob> m_job;
    bool m_inPage = false;
};

}  // namespace pdfviewertest
