// Turning a page by multiples of 90 degrees, clockwise.
#pragma once

#include <cairo.h>

#include <optional>

namespace pdfviewer {

// A page's size in points (1/72 inch).
struct PageBox {
    double width;
    double height;
};

// 0, 90, 180 or 270 for any multiple of 90; none otherwise.
std::optional<int> NormalizeTurn(long long degrees);

// The box after a further turn.
PageBox Turned(PageBox box, int turn);

// Maps points of the page as the file shows it onto the page turned further
// by `turn`, whose top-left corner stays at (0, 0).
cairo_matrix_t TurnMatrix(PageBox box, int turn);

}  // namespace pdfviewer
