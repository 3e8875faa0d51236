#include "pdf_printer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "spooler/devmode.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"

namespace pdfviewerbench {

HDC PdfPrinterDc() {
    const LONG size =
        DocumentPropertiesW(nullptr, nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, nullptr, 0);
    if (size <= 0) return nullptr;
    std::vector<std::uint64_t> storage(static_cast<std::size_t>(size) / 8 + 1);
    auto* dm = reinterpret_cast<DEVMODEW*>(storage.data());
    if (DocumentPropertiesW(nullptr, nullptr, PDF_DRIVER_PRINTER_NAME, dm, nullptr,
                            DM_OUT_BUFFER) != IDOK) {
        return nullptr;
    }
    dm->dmFields |= DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
    dm->dmPaperSize = DMPAPER_A4;
    dm->dmPrintQuality = dm->dmYResolution = kPrintDpi;
    return CreateDCW(nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, dm);
}

}  // namespace pdfviewerbench
