// Pages drawn, and their text read, through the renderer processes. On the
// screen the renderer draws the page straight into the device context's
// pixels where they lie in a file, else into pixels this process lays onto
// them. For print the page is first drawn once as for print in a renderer
// (per page and resolution) and, when that ends well, drawn here onto the
// printer's surface, which keeps it as drawing operations.
#pragma once

#include <string>

#include "document.h"
#include "win32/base.h"

namespace pdfviewer {

// Draws the page as the library's drawPage promises: on a printer, or as for
// print onto a device context that keeps drawing operations, through a
// trial; otherwise through pixels. Raises a Failure when the page cannot be
// drawn.
void DrawPage(OpenedDocument& document, int number, HDC dc, POINT origin, double scale, bool paper,
              bool printing);

// Has a renderer read the sizes of the run of pages that holds page
// `number` and keeps them in the document (asking for that page alone when
// the run cannot be read). Raises a Failure when the page's own size cannot
// be read.
void ReadShownBoxes(OpenedDocument& document, int number);

// The text of an area of the page (points of the page as the file shows
// it), read by a renderer. Raises a Failure when it cannot be read.
std::u16string ReadAreaText(OpenedDocument& document, int number, const PopplerRectangle& area);

}  // namespace pdfviewer
