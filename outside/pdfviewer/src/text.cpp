// Text in a rectangle: the characters whose boxes have their centre inside
// it, in reading order, with one line break between lines. (poppler's own
// area text follows a reading-order selection, which takes in the whole of
// every line between the rectangle's first and last.)
#include <algorithm>

#include "page_ops.h"
#include "win32/text.h"

namespace pdfviewer {
namespace {

bool Inside(const PopplerRectangle& area, const PopplerRectangle& box) {
    const double x = (box.x1 + box.x2) / 2;
    const double y = (box.y1 + box.y2) / 2;
    return x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2;
}

}  // namespace

PopplerRectangle AreaOnShownPage(PageBox box, int turn, const RECT& twips) {
    cairo_matrix_t back = TurnMatrix(box, turn);
    cairo_matrix_invert(&back);
    double x1 = twips.left / kTwipsPerPoint;
    double y1 = twips.top / kTwipsPerPoint;
    double x2 = twips.right / kTwipsPerPoint;
    double y2 = twips.bottom / kTwipsPerPoint;
    cairo_matrix_transform_point(&back, &x1, &y1);
    cairo_matrix_transform_point(&back, &x2, &y2);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Only the area's selection: the text of the whole page costs a multiple.
PageCharacters ReadCharacters(PopplerPage* page, const PopplerRectangle& area) {
    PageCharacters read;
    PopplerRectangle selection = area;
    read.text.reset(poppler_page_get_text_for_area(page, &selection));
    PopplerRectangle* boxes = nullptr;
    const bool laidOut =
        poppler_page_get_text_layout_for_area(page, &selection, &boxes, &read.boxCount);
    read.boxes.reset(boxes);
    if (!read.text || !laidOut || !g_utf8_validate(read.text.get(), -1, nullptr)) return {};
    return read;
}

std::u16string TextInArea(const PageCharacters& characters, const PopplerRectangle& area) {
    if (!characters.text) return {};
    // One box per character of the text.
    std::string found;
    bool lineBreak = false;
    guint index = 0;
    for (const gchar* c = characters.text.get(); *c != 0 && index < characters.boxCount;
         c = g_utf8_next_char(c), ++index) {
        if (g_utf8_get_char(c) == '\n') {
            lineBreak = !found.empty();
            continue;
        }
        if (!Inside(area, characters.boxes.get()[index])) continue;
        if (lineBreak) found += '\n';
        lineBreak = false;
        found.append(c, static_cast<std::size_t>(g_utf8_next_char(c) - c));
    }
    return win32::Utf8ToUtf16(found);
}

}  // namespace pdfviewer
