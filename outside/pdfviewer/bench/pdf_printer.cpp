/*
 * Opens the PDF driver's printer the way the product does, and offers a second route where poppler
 * draws pages for print straight into a cairo PDF file. PopplerPrint creates its surface in the
 * constructor; Sheet is called once per page and Finish once at the end, after which Output names
 * the written file.
 */
#include "pdf_printer.h"

#include <cairo-pdf.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "spooler/devmode.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"
#include "win32/folders.h"

namespace pdfviewerbench {

HDC PdfPrinterDc() {
    // With no buffers and no flags, the call only returns the byte size the printer's mode needs.
    const LONG size =
        DocumentPropertiesW(nullptr, nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, nullptr, 0);
    if (size <= 0) return nullptr;
    // Rounds the size up to whole 8-byte words so the mode is aligned: 220 bytes become 28 words,
    // 224 bytes.
    std::vector<std::uint64_t> storage(static_cast<std::size_t>(size) / 8 + 1);
    auto* dm = reinterpret_cast<DEVMODEW*>(storage.data());
    if (DocumentPropertiesW(nullptr, nullptr, PDF_DRIVER_PRINTER_NAME, dm, nullptr,
                            DM_OUT_BUFFER) != IDOK) {
        return nullptr;
    }
    // The flags tell the device context to honour the paper and resolution set below.
    dm->dmFields |= DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
    dm->dmPaperSize = DMPAPER_A4;
    dm->dmPrintQuality = dm->dmYResolution = kPrintDpi;
    return CreateDCW(nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, dm);
}

PopplerPrint::PopplerPrint()
    : m_output(std::filesystem::path(win32::LocationPath(win32::Location::Documents)) /
               "poppler.pdf") {
    std::filesystem::create_directories(m_output.parent_path());
    m_pdf = cairo_pdf_surface_create(m_output.c_str(), 1, 1);
    // One unit becomes a 300-dpi pixel; Sheet's cairo_scale turns that back to points.
    cairo_surface_set_device_scale(m_pdf, 72.0 / kPrintDpi, 72.0 / kPrintDpi);
}

PopplerPrint::~PopplerPrint() {
    cairo_surface_destroy(m_pdf);
}

void PopplerPrint::Sheet(PopplerPage* page, const std::function<void(cairo_t*)>& more) {
    // A4 in points: 2481 × 72 / 300 = 595.44 wide, 3508 gives 841.92.
    cairo_pdf_surface_set_size(m_pdf, kPaperWidth * 72.0 / kPrintDpi,
                               kPaperHeight * 72.0 / kPrintDpi);
    cairo_t* cr = cairo_create(m_pdf);
    cairo_scale(cr, kPrintDpi / 72.0, kPrintDpi / 72.0);
    poppler_page_render_for_printing(page, cr);
    if (more) more(cr);
    cairo_destroy(cr);
    cairo_surface_show_page(m_pdf);
}

bool PopplerPrint::Finish() {
    cairo_surface_finish(m_pdf);
    // Finishing writes the file out; write errors show only in the status afterwards.
    return cairo_surface_status(m_pdf) == CAIRO_STATUS_SUCCESS;
}

}  // namespace pdfviewerbench
