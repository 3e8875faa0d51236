// Pages drawn through the renderer processes. On the screen the renderer
// draws the page and this process only lays its pixels onto the device
// context. For print the page is first drawn once as for print in a
// renderer (per page and resolution) and, when that ends well, drawn here
// onto the printer's surface, which keeps it as drawing operations.
#pragma once

#include "document.h"
#include "win32/base.h"

namespace pdfviewer {

// Draws the page as the library's drawPage promises: on a printer, or as for
// print onto a device context that keeps drawing operations, through a
// trial; otherwise through pixels. Raises a Failure when the page cannot be
// drawn.
void DrawPage(OpenedDocument& document, int number, HDC dc, POINT origin, double scale, bool paper,
              bool printing);

}  // namespace pdfviewer
