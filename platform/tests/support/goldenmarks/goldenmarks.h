// The address blocks of the golden pictures of marks: red IPAGothic text
// without fill or outline, drawn by the screen in the document's tests and
// printed by the print tests, which compare the two.
#pragma once

#include <cmath>
#include <numbers>
#include <string>

#include "piececore/graphics.h"

namespace goldenmarks {

// The block at (x, y) of the size given, its text in points of size, the
// writing vertical or not, turned by degrees; text must outlive the record.
inline GRAPHICSOBJECTATTRIBUTE RedAddressBlock(double x, double y, double width, double height,
                                               double size, bool vertical, std::u16string& text,
                                               int degrees = 0) {
    GRAPHICSOBJECTATTRIBUTE record{};
    record.type = GRAPHICSOBJECTTYPE_ADDRESS;
    record.region = REGIONTYPE_FRONT;
    record.x = x;
    record.y = y;
    record.width = width;
    record.height = height;
    const double turn = degrees * std::numbers::pi / 180;
    record.matrix[0] = std::cos(turn);
    record.matrix[1] = std::sin(turn);
    record.matrix[2] = -std::sin(turn);
    record.matrix[3] = std::cos(turn);
    record.fillColor.none = 1;
    record.penColor.none = 1;
    const std::u16string face = u"IPAGothic";
    face.copy(record.font.faceName, face.size());
    record.font.size = size;
    record.font.color = {255, 0, 0, 0, 0};
    record.vertical = vertical ? 1 : 0;
    record.text = text.data();
    return record;
}

}  // namespace goldenmarks
