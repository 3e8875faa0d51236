// Printer device contexts, made by the spooler layer for its CreateDCW and
// ResetDCW: a page of a given size and resolution. Drawing on a printer
// device context is recorded (a cairo recording surface of the page).
#pragma once

#include "gdi/export.h"
#include "gdi/types.h"

namespace gdi {

struct PrinterPage {
    int dpiX = 0;
    int dpiY = 0;
    int physicalWidth = 0;  // whole sheet, pixels
    int physicalHeight = 0;
    int offsetX = 0;  // printable area within the sheet, pixels
    int offsetY = 0;
    int width = 0;  // printable area, pixels
    int height = 0;
};

// Null with ERROR_INVALID_PARAMETER for a page without size or resolution.
GDICOMPAT_API HDC CreatePrinterDc(const PrinterPage& page) noexcept;
// Gives a printer device context a new page (what was drawn is dropped);
// false for a handle that is not a printer device context.
GDICOMPAT_API bool ResetPrinterDc(HDC dc, const PrinterPage& page) noexcept;
// True for a live printer device context.
GDICOMPAT_API bool IsPrinterDc(HDC dc) noexcept;

}  // namespace gdi
