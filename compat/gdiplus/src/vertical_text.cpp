#include "gdiplus/vertical_text.h"

#include <pango/pangocairo.h>

#include <numbers>

namespace Gdiplus {

void EnterVerticalFrame(cairo_t* cr, double right, double top) {
    cairo_translate(cr, right, top);
    cairo_rotate(cr, std::numbers::pi / 2);
}

// Gravity east turns the glyphs a quarter anticlockwise in the frame, which
// stands them upright on the page; the natural hint keeps that for wide
// characters only and lays narrow runs along the line (gravity south).
void SetVerticalGravity(PangoContext* context) {
    pango_context_set_base_gravity(context, PANGO_GRAVITY_EAST);
    pango_context_set_gravity_hint(context, PANGO_GRAVITY_HINT_NATURAL);
}

}  // namespace Gdiplus
