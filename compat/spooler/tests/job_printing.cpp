/*
 * Test helpers that draw part jobs in this process and print jobs through printer device contexts.
 * Constructing LoopbackPartJobs resets the shared static counters and registers StartLoopback, so
 * each part job gdi starts becomes a LoopbackJob until the destructor unregisters it. A
 * LoopbackJob renders every sheet's recordings onto one cairo PDF or PostScript stream surface
 * that writes to its own copy of the given descriptor. PrintJob drives such jobs by resetting the
 * DC with each page's DEVMODE and drawing that page's text.
 */
#include "job_printing.h"

#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "gdi/cairo.h"
#include "gdi/printdc.h"
#include "win32/unique_fd.h"
#include "win32/write_all.h"

namespace spooler_test {
namespace {

class LoopbackJob final : public gdi::PartJob {
public:
    LoopbackJob(gdi::PartTarget target, int output)
        : m_target(target), m_output(::fcntl(output, F_DUPFD_CLOEXEC, 0)) {}

    bool BeginSheet(const gdi::PrinterPage& page, const std::vector<std::string>& setup) override {
        // Device pixels become points, e.g. a width of 5100 pixels at 600 dpi gives 612 points.
        const double width = page.physicalWidth * 72.0 / page.dpiX;
        const double height = page.physicalHeight * 72.0 / page.dpiY;
        const bool ps = m_target == gdi::PartTarget::PostScript;
        // The surface is made on the first sheet only; later sheets resize it, so every sheet of
        // the job goes to the same stream.
        if (!m_surface) {
            m_surface.reset(ps ? cairo_ps_surface_create_for_stream(&Write, this, width, height)
                               : cairo_pdf_surface_create_for_stream(&Write, this, width, height));
        } else if (ps) {
            cairo_ps_surface_set_size(m_surface.get(), width, height);
        } else {
            cairo_pdf_surface_set_size(m_surface.get(), width, height);
        }
        // Setup lines become DSC page setup comments only for PostScript, yet they are recorded
        // for PDF sheets as well.
        if (ps) cairo_ps_surface_dsc_begin_page_setup(m_surface.get());
        for (const std::string& line : setup) {
            if (ps) cairo_ps_surface_dsc_comment(m_surface.get(), line.c_str());
        }
        LoopbackPartJobs::setups.push_back(setup);
        // Scaling by 72/dpi lets recordings in device pixels land in points; the offset converts
        // the page's printable offset the same way.
        cairo_surface_set_device_scale(m_surface.get(), 72.0 / page.dpiX, 72.0 / page.dpiY);
        cairo_surface_set_device_offset(m_surface.get(), page.offsetX * 72.0 / page.dpiX,
                                        page.offsetY * 72.0 / page.dpiY);
        return true;
    }
    bool AddDrawing(cairo_surface_t* recording) override {
        const gdi::CairoPtr cr(cairo_create(m_surface.get()));
        cairo_set_source_surface(cr.get(), recording, 0, 0);
        cairo_paint(cr.get());
        return true;
    }
    bool EndSheet() override {
        // The counter spans all jobs and starts from 1 after the increment, so a failingSheet of 0
        // never matches; the failing sheet is not shown.
        if (++LoopbackPartJobs::sheets == LoopbackPartJobs::failingSheet) {
            gdi::SetPartFailure(8, "Page 1 cannot be printed.");
            SetLastError(ERROR_INVALID_DATA);
            return false;
        }
        cairo_surface_show_page(m_surface.get());
        return cairo_surface_status(m_surface.get()) == CAIRO_STATUS_SUCCESS;
    }
    bool End() override {
        cairo_surface_finish(m_surface.get());
        return cairo_surface_status(m_surface.get()) == CAIRO_STATUS_SUCCESS;
    }

private:
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        const int fd = static_cast<LoopbackJob*>(closure)->m_output.get();
        // A failed write becomes a cairo write error, which EndSheet and End then see as the
        // surface status.
        return win32::WriteAll(fd, data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
    }

    gdi::PartTarget m_target;
    win32::UniqueFd m_output;
    gdi::SurfacePtr m_surface;
};

std::unique_ptr<gdi::PartJob> StartLoopback(gdi::PartTarget target, int output) {
    ++LoopbackPartJobs::jobs;
    return std::make_unique<LoopbackJob>(target, output);
}

}  // namespace

LoopbackPartJobs::LoopbackPartJobs() {
    jobs = sheets = failingSheet = 0;
    setups.clear();
    gdi::RegisterPartJobs(&StartLoopback);
}

LoopbackPartJobs::~LoopbackPartJobs() {
    gdi::RegisterPartJobs(nullptr);
}

DevMode::DevMode(const WCHAR* printer) {
    const LONG size = DocumentPropertiesW(nullptr, nullptr, printer, nullptr, nullptr, 0);
    EXPECT_GT(size, 0);
    // The size in bytes is rounded up to whole 64-bit elements, e.g. 220 bytes gives 28 elements
    // (224 bytes); a negative size leaves one element.
    m_storage.resize(static_cast<std::size_t>(std::max(size, LONG{0})) / 8 + 1);
    EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, printer, get(), nullptr, DM_OUT_BUFFER), IDOK);
}

int PrintJob(const WCHAR* printer, const std::u16string& document, std::vector<JobPage>& pages,
             const std::function<void(HDC)>& extra) {
    HDC dc = CreateDCW(nullptr, printer, nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), document.c_str(), nullptr, nullptr, 0};
    int result = StartDocW(dc, &info);
    // StartDocW's value is returned unchanged when the job does not start.
    if (result > 0) {
        for (auto& page : pages) {
            EXPECT_EQ(ResetDCW(dc, page.devMode.get()), dc);
            EXPECT_GT(StartPage(dc), 0);
            {
                // The scope releases the cairo access before extra and EndPage use the DC.
                const gdi::CairoAccess cr = gdi::CairoOf(dc);
                cairo_select_font_face(cr.get(), "sans", CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_NORMAL);
                // Text is a sixth of an inch tall, e.g. 100 units at 600 dpi, placed 60% across
                // and 90% down the printable area.
                cairo_set_font_size(cr.get(), GetDeviceCaps(dc, LOGPIXELSY) / 6.0);
                cairo_move_to(cr.get(), GetDeviceCaps(dc, HORZRES) * 0.6,
                              GetDeviceCaps(dc, VERTRES) * 0.9);
                cairo_show_text(cr.get(), page.text.c_str());
            }
            if (extra) extra(dc);
            EXPECT_GT(EndPage(dc), 0);
        }
        result = EndDoc(dc);
    }
    // The DC is deleted whether or not the document started.
    EXPECT_TRUE(DeleteDC(dc));
    return result;
}

}  // namespace spooler_test
