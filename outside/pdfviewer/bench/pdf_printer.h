// The PDF driver's printer as the product opens it, for the benchmarks.
#pragma once

#include "gdi/dc.h"

namespace pdfviewerbench {

// The printed resolution, and A4 paper in its pixels.
constexpr int kPrintDpi = 300;
constexpr int kPaperWidth = 2481;
constexpr int kPaperHeight = 3508;

// The PDF driver's printer at the printed resolution on A4: a printer
// device context as the product makes one; null when there is none.
HDC PdfPrinterDc();

}  // namespace pdfviewerbench
