#include "printing/overlay_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include <hb-ot.h>
#include <pango/pangocairo.h>

#include "gdi/cairo.h"
#include "gdiplus/vertical_text.h"

namespace piececore {

namespace {

void SetColor(cairo_t* cr, const OverlayColor& color) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// Dash lengths in pen widths of the pen's standard dash styles.
std::vector<double> DashLengths(const LINEDASHPARAM& dash) {
    switch (dash.dashStyle) {
        case 1:
            return {3, 1};
        case 2:
            return {1, 1};
        case 3:
            return {3, 1, 1, 1};
        case 4:
            return {3, 1, 1, 1, 1, 1};
        case 5: {
            const int count = std::clamp(dash.count, 0, 6);
            return std::vector<double>(dash.pattern, dash.pattern + count);
        }
        default:
            return {};
    }
}

void StrokeOutline(cairo_t* cr, const OverlayDrawing& d) {
    if (d.pen.alpha == 0) return;
    // A pen of no width draws one device pixel, as a hairline does.
    const double width = d.penWidth > 0 ? d.penWidth : 1.0 / std::max(d.scaleX, 1e-9);
    std::vector<double> dashes = DashLengths(d.dash);
    for (double& length : dashes) length *= width;
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, d.dash.dashCap == 2 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
    cairo_rectangle(cr, d.left, d.top, d.width, d.height);
    SetColor(cr, d.pen);
    cairo_stroke(cr);
}

// Owners of pango objects.
struct PangoRelease {
    void operator()(PangoLayout* layout) const noexcept { g_object_unref(layout); }
    void operator()(PangoFont* font) const noexcept { g_object_unref(font); }
    void operator()(PangoFontDescription* font) const noexcept {
        pango_font_description_free(font);
    }
    void operator()(PangoFontMetrics* metrics) const noexcept { pango_font_metrics_unref(metrics); }
    void operator()(PangoAttrList* attributes) const noexcept { pango_attr_list_unref(attributes); }
    void operator()(PangoLayoutIter* iter) const noexcept { pango_layout_iter_free(iter); }
};
template <class T>
using PangoPtr = std::unique_ptr<T, PangoRelease>;

double FromPango(int units) {
    return static_cast<double>(units) / PANGO_SCALE;
}

// The font's cell height (ascent and descent) over its em size: the clipping
// ascent and descent of the font's OS/2 table, which give a font's cell
// height, or what pango reports when the font has none.
double CellPerEm(PangoContext* context, const PangoFontDescription& font) {
    constexpr double kProbeEm = 1000;
    const PangoPtr<PangoFontDescription> probe(pango_font_description_copy(&font));
    pango_font_description_set_absolute_size(probe.get(), kProbeEm * PANGO_SCALE);
    const PangoPtr<PangoFont> loaded(pango_context_load_font(context, probe.get()));
    if (!loaded) return 1;
    hb_font_t* shaping = pango_font_get_hb_font(loaded.get());
    int xScale = 0, yScale = 0;
    hb_position_t ascent = 0, descent = 0;
    if (shaping != nullptr) hb_font_get_scale(shaping, &xScale, &yScale);
    if (yScale != 0 &&
        hb_ot_metrics_get_position(shaping, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT,
                                   &ascent) &&
        hb_ot_metrics_get_position(shaping, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT,
                                   &descent) &&
        ascent != 0 && descent != 0) {
        return (std::abs(ascent) + std::abs(descent)) / std::abs(static_cast<double>(yScale));
    }
    const PangoPtr<PangoFontMetrics> metrics(pango_font_get_metrics(loaded.get(), nullptr));
    const double cell = FromPango(pango_font_metrics_get_ascent(metrics.get()) +
                                  pango_font_metrics_get_descent(metrics.get()));
    return cell > 0 ? cell / kProbeEm : 1;
}

// The layout of the text in the font: wrapped at words (inside a word when
// it is longer than a line) at the width, aligned along the lines.
PangoPtr<PangoLayout> TextLayout(cairo_t* cr, const OverlayDrawing& d, double along) {
    PangoPtr<PangoLayout> layout(pango_cairo_create_layout(cr));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    PangoContext* context = pango_layout_get_context(layout.get());
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Vertical writing, as the screen draws it.
    if (d.vertical) Gdiplus::SetVerticalGravity(context);
    pango_layout_context_changed(layout.get());

    const PangoPtr<PangoFontDescription> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), d.font.face.c_str());
    pango_font_description_set_weight(font.get(),
                                      d.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(),
                                     d.font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // A font height counts as GDI counts it: the cell height when positive,
    // the em size when negative.
    const double em = d.font.height > 0
                          ? d.font.height / CellPerEm(pango_layout_get_context(layout.get()), *font)
                          : -d.font.height;
    pango_font_description_set_absolute_size(font.get(), em * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    if (d.font.underline) {
        const PangoPtr<PangoAttrList> attributes(pango_attr_list_new());
        pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout.get(), attributes.get());
    }
    pango_layout_set_auto_dir(layout.get(), FALSE);
    const double width = std::min<double>(along * PANGO_SCALE, std::numeric_limits<int>::max());
    pango_layout_set_width(layout.get(), static_cast<int>(width));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    constexpr PangoAlignment kAlignments[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER,
                                              PANGO_ALIGN_RIGHT};
    pango_layout_set_alignment(layout.get(), kAlignments[static_cast<int>(d.alignment)]);
    pango_layout_set_text(layout.get(), d.text.c_str(), static_cast<int>(d.text.size()));
    return layout;
}

double Offset(TextAlign align, double room) {
    switch (align) {
        case TextAlign::Centre:
            return room / 2;
        case TextAlign::Far:
            return room;
        default:
            return 0;
    }
}

// The height of the lines that fit whole across the room, the first one
// always.
double FittingLinesHeight(PangoLayout* layout, double across) {
    const PangoPtr<PangoLayoutIter> iter(pango_layout_get_iter(layout));
    double height = 0;
    do {
        PangoRectangle line{};
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &line);
        const double bottom = FromPango(line.y + line.height);
        if (height > 0 && bottom > across) break;
        height = bottom;
    } while (pango_layout_iter_next_line(iter.get()));
    return height;
}

// Shows the lines of the layout that end within height, from top.
void ShowLines(cairo_t* cr, PangoLayout* layout, double top, double height) {
    const PangoPtr<PangoLayoutIter> iter(pango_layout_get_iter(layout));
    do {
        PangoRectangle line{};
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &line);
        if (FromPango(line.y + line.height) > height) break;
        cairo_move_to(cr, FromPango(line.x),
                      top + FromPango(pango_layout_iter_get_baseline(iter.get())));
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter.get()));
    } while (pango_layout_iter_next_line(iter.get()));
}

// The text in the rectangle, clipped to it. Vertical writing turns the
// layout a quarter clockwise about the rectangle's top-right corner, so that
// lines run downwards and follow one another to the left.
void DrawText(cairo_t* cr, const OverlayDrawing& d) {
    if (d.text.empty() || d.textColor.alpha == 0 || d.font.height == 0) return;
    double along = d.width, across = d.height;
    if (d.vertical) std::swap(along, across);
    if (!(along > 0) || !(across > 0)) return;  // NaN included
    cairo_save(cr);
    cairo_rectangle(cr, d.left, d.top, d.width, d.height);
    cairo_clip(cr);
    if (d.vertical) {
        Gdiplus::EnterVerticalFrame(cr, d.left + d.width, d.top);
    } else {
        cairo_translate(cr, d.left, d.top);
    }
    const PangoPtr<PangoLayout> layout = TextLayout(cr, d, along);
    // Only whole lines are shown, the first one always.
    const double block = FittingLinesHeight(layout.get(), across);
    SetColor(cr, d.textColor);
    ShowLines(cr, layout.get(), Offset(d.lineAlignment, across - block), block);
    cairo_restore(cr);
}

}  // namespace

void DrawOverlayWithCairo(HDC dc, const OverlayDrawing& d) {
    gdi::CairoAccess access = gdi::CairoOf(dc);
    cairo_t* cr = access.get();
    if (cr == nullptr) return;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    // World to device: the turn about the rectangle's centre, then the scale.
    const double cx = d.left + d.width / 2, cy = d.top + d.height / 2;
    cairo_scale(cr, d.scaleX, d.scaleY);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, d.turnDegrees * std::numbers::pi / 180.0);
    cairo_translate(cr, -cx, -cy);
    if (d.fill.alpha > 0) {
        cairo_rectangle(cr, d.left, d.top, d.width, d.height);
        SetColor(cr, d.fill);
        cairo_fill(cr);
    }
    StrokeOutline(cr, d);
    DrawText(cr, d);
    cairo_restore(cr);
}

}  // namespace piececore
