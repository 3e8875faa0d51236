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

// Raises a Failure when the device context is not valid or drawing fails.
void DrawPageInto(PopplerPage* page, PageBox box, int turn, HDC dc, POINT origin, double scale,
                  bool paper, bool printing);

// A page's characters as poppler reads them: its text in reading order,
// lines ending in a line break, and one box per character (points of the
// page as the file shows it). No text when the page has none that can be
// read.
struct PageCharacters {
    GPtr<gchar> text;
    GPtr<PopplerRectangle> boxes;
    guint boxCount = 0;
};
PageCharacters ReadCharacters(PopplerPage* page);

std::u16string TextInRect(const PageCharacters& characters, PageBox box, int turn,
                          const RECT& twips);

}  // namespace pdfviewer
