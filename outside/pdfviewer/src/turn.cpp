/*
 * Turns a page clockwise by right angles: NormalizeTurn reduces degrees to 0, 90, 180 or 270,
 * Turned swaps the sides on quarter turns, and TurnMatrix uses that turned box to shift the
 * rotated page back to the origin.
 */
#include "turn.h"

#include <numbers>

namespace pdfviewer {

std::optional<int> NormalizeTurn(long long degrees) {
    if (degrees % 90 != 0) return std::nullopt;
    // C++ keeps the sign of `%`, so -90 gives -90, plus 360 is 270, and the last `% 360` maps 360
    // back to 0.
    return static_cast<int>(((degrees % 360) + 360) % 360);
}

PageBox Turned(PageBox box, int turn) {
    return turn % 180 == 0 ? box : PageBox{box.height, box.width};
}

cairo_matrix_t TurnMatrix(PageBox box, int turn) {
    const PageBox turned = Turned(box, turn);
    cairo_matrix_t matrix;
    // Rotate about the origin, then move the turned page back to (0, 0).
    cairo_matrix_init_rotate(&matrix, turn * std::numbers::pi / 180.0);
    double x = 0;
    double y = 0;
    // At 90, (x, y) goes to (-y, x), so the corner (0, height) lands at (-height, 0); adding
    // turned.width, which equals height, brings it to 0.
    switch (turn) {
        case 90:
            x = turned.width;
            break;
        case 180:
            x = turned.width;
            y = turned.height;
            break;
        case 270:
            y = turned.height;
            break;
        default:
            break;
    }
    matrix.x0 = x;
    matrix.y0 = y;
    // Rotations by right angles are exact.
    for (double* value : {&matrix.xx, &matrix.yx, &matrix.xy, &matrix.yy}) {
        // The sine of pi and the cosine of pi/2 come out near 1e-16 in doubles, not 0.
        if (*value > -1e-9 && *value < 1e-9) *value = 0;
    }
    return matrix;
}

}  // namespace pdfviewer
