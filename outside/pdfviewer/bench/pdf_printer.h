// The printers of the benchmarks: the PDF driver's as the product opens
// it, and poppler alone drawing for print onto a PDF file.
#pragma once

#include <cairo.h>
#include <poppler.h>

#include <filesystem>
#include <functional>

#include "gdi/dc.h"

namespace pdfviewerbench {

// The printed resolution, and A4 paper in its pixels.
constexpr int kPrintDpi = 300;
constexpr int kPaperWidth = 2481;
constexpr int kPaperHeight = 3508;

// The PDF driver's printer at the printed resolution on A4: a printer
// device context as the product makes one; null when there is none.
HDC PdfPrinterDc();

// poppler alone: sheets of A4 at the printed resolution in the file
// poppler.pdf of the run's documents folder.
class PopplerPrint {
public:
    PopplerPrint();
    ~PopplerPrint();
    PopplerPrint(const PopplerPrint&) = delete;
    PopplerPrint& operator=(const PopplerPrint&) = delete;

    // The page drawn for print on a sheet of its own; then `more` draws on
    // the sheet, in points.
    void Sheet(PopplerPage* page, const std::function<void(cairo_t*)>& more = {});
    // Ends the file; false when it was not written whole.
    bool Finish();
    const std::filesystem::path& Output() const { return m_output; }

private:
    std::filesystem::path m_output;
    cairo_surface_t* m_pdf = nullptr;
};

}  // namespace pdfviewerbench
