#include "printing/overlay_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gdi/cairo.h"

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

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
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

// The text in the rectangle, clipped to it. Vertical writing turns the
// layout a quarter clockwise about the rectangle's top-right corner, so that
// lines run downwards and follow one another to the left.
void DrawText(cairo_t* cr, const OverlayDrawing& d) {
    if (d.text.empty() || d.textColor.alpha == 0 || d.font.height <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, d.left, d.top, d.width, d.height);
    cairo_clip(cr);
    double along = d.width, across = d.height;
    if (d.vertical) {
        cairo_translate(cr, d.left + d.width, d.top);
        cairo_rotate(cr, std::numbers::pi / 2);
        std::swap(along, across);
    } else {
        cairo_translate(cr, d.left, d.top);
    }
    cairo_select_font_face(cr, d.font.face.c_str(),
                           d.font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           d.font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, d.font.height);
    cairo_font_extents_t font{};
    cairo_font_extents(cr, &font);
    std::vector<std::string> lines = Lines(d.text);
    // Only whole lines are shown, the first one always.
    const auto fit = static_cast<std::size_t>(std::max(1.0, std::floor(across / font.height)));
    if (lines.size() > fit) lines.resize(fit);
    const double block = static_cast<double>(lines.size()) * font.height;
    double baseline = Offset(d.lineAlignment, across - block) + font.ascent;
    SetColor(cr, d.textColor);
    for (const std::string& line : lines) {
        cairo_text_extents_t extents{};
        cairo_text_extents(cr, line.c_str(), &extents);
        const double x = Offset(d.alignment, along - extents.x_advance);
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, line.c_str());
        if (d.font.underline) {
            const double thickness = std::max(1.0, d.font.height / 16.0);
            cairo_rectangle(cr, x, baseline + thickness, extents.x_advance, thickness);
            cairo_fill(cr);
        }
        baseline += font.height;
    }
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
