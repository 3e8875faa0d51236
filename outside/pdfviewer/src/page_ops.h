// What is done with one page: drawing it into a device context and reading
// the text in a rectangle. box is the page's size as the file shows it;
// turn is how far the page is turned beyond that.
#pragma once

#include <poppler.h>

#include <string>

#include "glib_ptr.h"
#include "turn.h"
#include "win32/base.h"

namespace pdfviewer {

constexpr double kTwipsPerPoint = 20.0;

// The device pixels a point of the page covers when drawn at scale into the
// device context (the larger of its two directions); 0 for a context that
// is not valid.
double PixelsPerPoint(HDC dc, double scale);

// Points of the page as the file shows it onto pixels of the device context
// (from its viewport origin): the page turned by `turn`, drawn at scale with
// its top-left corner at origin. A Failure for a scale or a device context
// that is not valid.
cairo_matrix_t PageMatrix(HDC dc, POINT origin, double scale, PageBox box, int turn);

// Draws the page under cr's matrix: clipped to the page, on white paper
// when asked, as for print when asked. A Failure when cairo fails.
void PaintPage(cairo_t* cr, PopplerPage* page, PageBox box, bool paper, bool printing);

// Draws the page in this process. Raises a Failure when the device context
// is not valid or drawing fails.
void DrawPageInto(PopplerPage* page, PageBox box, int turn, HDC dc, POINT origin, double scale,
                  bool paper, bool printing);

// The characters poppler selects for an area of a page (the area, and the
// whole of every line between its first and last): their text in reading
// order, lines ending in a line break, and one box per character (points of
// the page as the file shows it). No text when there is none that can be
// read.
struct PageCharacters {
    GPtr<gchar> text;
    GPtr<PopplerRectangle> boxes;
    guint boxCount = 0;
};
PageCharacters ReadCharacters(PopplerPage* page, const PopplerRectangle& area);

// A rectangle in twips of the page as turned, in points of the page as the
// file shows it.
PopplerRectangle AreaOnShownPage(PageBox box, int turn, const RECT& twips);

// The characters whose boxes have their centre inside the area.
std::u16string TextInArea(const PageCharacters& characters, const PopplerRectangle& area);

}  // namespace pdfviewer
