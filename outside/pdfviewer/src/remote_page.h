// Pages drawn, and their text read, through the renderer processes. On the
// screen the renderer draws the page straight into the device context's
// pixels where they lie in a file, else into pixels this process lays onto
// them. For print the page is first drawn once as for print in a renderer
// (per page and resolution) and, when that ends well, drawn here onto the
// printer's surface, which keeps it as drawing operations.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

// The texts of an area (points of the page as the file shows it) of
// `count` pages from `number` on, `step` apart, read by a renderer in one
// request: page `number` first, then the pages after it that the renderer
// read ahead. Raises a Failure when page `number`'s cannot be read.
std::vector<std::pair<int, std::u16string>> ReadAreaTexts(OpenedDocument& document, int number,
                                                          int step, int count,
                                                          const PopplerRectangle& area);

// How many pages from `number` on, `step` apart (at most
// renderer::kMaxTextPages), have their sizes read and place the rectangle
// in twips of the page as turned at `area` as page `number` does.
int PagesAlike(OpenedDocument& document, int number, int step, const RECT& twips,
               const PopplerRectangle& area);

}  // namespace pdfviewer
