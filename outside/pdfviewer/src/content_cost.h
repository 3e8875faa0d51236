// What drawing a page costs, read from its content: the memory that its
// drawing operations and pictures ask for, the pictures it shows (placed,
// inline, in patterns and in the glyphs of type-3 fonts), and the largest
// pattern cell it fills with. Built with qpdf, apart from the reader that
// draws the page.
#pragma once

// qpdf without its old pointer type.
#define POINTERHOLDER_TRANSITION 4

#include <qpdf/QPDFObjectHandle.hh>

namespace pdfviewer {

struct PageCost {
    // Bytes that drawing the page may take, as estimated.
    double bytes = 0;
    // The largest side of a tiling pattern's cell, in points of the page.
    double largestCell = 0;
};

// The cost of the page's content and of the looks of its annotations.
// Raises a Failure for a picture beyond the limits and for a page whose
// cost passes the page budget (the walk stops there).
PageCost MeasurePage(int number, const QPDFObjectHandle& page);

}  // namespace pdfviewer
