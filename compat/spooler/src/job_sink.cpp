/*
 * Connects the drawing library's print-job calls to the spooler. At each StartDoc the sink looks
 * up its printer again and starts a CUPS job or a file job, then passes pages on to that
 * JobWriter. The calls run inside win32::Guarded with false or null as the fallback. Without a job
 * they also give false or null. PageSheet gives a page's sheet size in 0.1 mm.
 */
#include <cmath>

#include "catalog.h"
#include "devmode_ops.h"
#include "job_writer.h"
#include "win32/guarded.h"

namespace spooler {
namespace {

class PrinterJobSink final : public gdi::PrintJobSink {
public:
    explicit PrinterJobSink(std::u16string printer) : m_printer(std::move(printer)) {}

    bool StartDoc(const std::u16string& documentName) override {
        return win32::Guarded(false, [&] {
            // A job left from an earlier StartDoc is dropped first, so a failed lookup leaves no
            // job.
            m_job.reset();
            const auto printer = FindPrinter(m_printer);
            if (!printer) {
                return false;
            }
            m_job = printer->kind == PrinterKind::Cups ? StartCupsJob(*printer, documentName)
                                                       : StartFileJob(*printer, documentName);
            return m_job != nullptr;
        });
    }

    cairo_surface_t* BeginPage(const gdi::PrinterPage& settings) override {
        return win32::Guarded(static_cast<cairo_surface_t*>(nullptr), [&] {
            return m_job != nullptr ? m_job->BeginPage(settings) : nullptr;
        });
    }

    bool Page(cairo_surface_t* page, const gdi::PrinterPage& settings) override {
        return win32::Guarded(false,
                              [&] { return m_job != nullptr && m_job->Page(page, settings); });
    }

    gdi::SheetParts* Parts() override { return m_job != nullptr ? m_job->Parts() : nullptr; }

    bool EndDoc() override {
        return win32::Guarded(false, [&] {
            // The job is moved out before End, so the sink holds no job afterwards whatever End
            // returns, and a second EndDoc gives false.
            const auto job = std::move(m_job);
            return job != nullptr && job->End();
        });
    }

    void AbortDoc() override { m_job.reset(); }

private:
    std::u16string m_printer;
    std::unique_ptr<JobWriter> m_job;
};

}  // namespace

void PageSheet(const DEVMODEW& dm, const gdi::PrinterPage& page, const Capabilities& caps,
               LONG& width, LONG& length) {
    if (SheetOf(dm, caps, width, length)) return;
    // Without a sheet from SheetOf, the physical page is used: 4960 pixels at 600 dpi gives
    // 4960*254/600 = 2099.7, rounded to 2100. A landscape page is swapped back to portrait.
    width = std::lround(page.physicalWidth * 254.0 / page.dpiX);
    length = std::lround(page.physicalHeight * 254.0 / page.dpiY);
    if (dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(width, length);
}

std::shared_ptr<gdi::PrintJobSink> MakePrinterJobSink(const std::u16string& printer) {
    return std::make_shared<PrinterJobSink>(printer);
}

}  // namespace spooler
