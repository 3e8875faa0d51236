// The attribute changes the ribbon makes to the selected marks.
#pragma once

#include <string>
#include <variant>

#include "piececore/graphics.h"

enum MARKATTRIBUTE : int {
    MARKATTRIBUTE_FACE = 0,            // string
    MARKATTRIBUTE_FONT_SIZE = 1,       // double, points
    MARKATTRIBUTE_TEXT_COLOR = 2,      // DRAWCOLOR
    MARKATTRIBUTE_FILL_COLOR = 3,      // DRAWCOLOR
    MARKATTRIBUTE_PEN_COLOR = 4,       // DRAWCOLOR
    MARKATTRIBUTE_BOLD = 5,            // bool
    MARKATTRIBUTE_ITALIC = 6,          // bool
    MARKATTRIBUTE_UNDERLINE = 7,       // bool
    MARKATTRIBUTE_HORZ_ALIGN = 8,      // int 0 to 2
    MARKATTRIBUTE_VERT_ALIGN = 9,      // int 0 to 2
    MARKATTRIBUTE_VERTICAL_TEXT = 10,  // bool
    MARKATTRIBUTE_PEN_WIDTH = 11,      // double, points
    MARKATTRIBUTE_DASH_STYLE = 12,     // int
    MARKATTRIBUTE_HEIGHT = 13,         // double, page pixels
    MARKATTRIBUTE_WIDTH = 14,          // double, page pixels
    MARKATTRIBUTE_ANGLE = 15,          // int, degrees
    MARKATTRIBUTE_FIRST_NUMBER = 16,   // int: serial start or first page number
    MARKATTRIBUTE_SECOND_NUMBER = 17,  // int: second page number
    MARKATTRIBUTE_TRANSPARENCY = 18,   // int 0 to 255
    MARKATTRIBUTE_PREFIX = 21,         // string
    MARKATTRIBUTE_SUFFIX = 22,         // string
};

struct MarkAttribute {
    MARKATTRIBUTE id;
    std::variant<std::u16string, double, int, bool, DRAWCOLOR> value;
};
