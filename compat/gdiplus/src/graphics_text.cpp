/*
 * Lays out strings with pango on the canvas from State::Open and either measures or draws them.
 * Text moves cairo into a frame that is turned for vertical text. It builds a layout with
 * rendering options, font and text, and wraps it to the frame width. Place then chooses the lines
 * to keep and aligns them. The placed box goes back to world units for MeasureString. With a
 * brush, DrawString clips to the frame and draws each placed line. Both public calls share Text,
 * where a null brush means measuring only.
 */
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gdiplus/font.h"
#include "gdiplus/stringformat.h"
#include "gdiplus/vertical_text.h"
#include "graphics_state.h"
#include "pango_ptr.h"
#include "win32/text.h"

namespace Gdiplus {

namespace {

// Pango units are 1/PANGO_SCALE; with a scale of 1024, a value of 10240 is 10.0.
double FromPango(int value) {
    return static_cast<double>(value) / PANGO_SCALE;
}

double AlignShare(StringAlignment align) {
    return align == StringAlignmentCenter ? 0.5 : align == StringAlignmentFar ? 1.0 : 0.0;
}

// One laid-out line and where its left end and baseline go in the frame.
struct Placed {
    PangoLayoutLine* line;
    double x;
    double baseline;
};

// Text laid out in a frame whose x runs along the lines (down the rectangle
// for vertical text) and whose y runs across them (leftwards for vertical).
struct TextFrame {
    PangoPtr<PangoLayout> layout;
    double width = 0;   // of the frame; 0: open
    double height = 0;  // of the frame; 0: open
    std::vector<Placed> lines;
    RectF ink;  // the placed lines' box in the frame
};

// Family comes from the face name, and weight and slant from the bold and italic bits. Underline
// and strikeout are added as attributes that cover the whole text.
void SetFont(PangoLayout* layout, const Font& font, double em, const std::string& face) {
    const PangoPtr<PangoFontDescription> description(pango_font_description_new());
    pango_font_description_set_family(description.get(), face.c_str());
    const INT style = font.GetStyle();
    pango_font_description_set_weight(
        description.get(), (style & FontStyleBold) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), (style & FontStyleItalic) != 0
                                                            ? PANGO_STYLE_ITALIC
                                                            : PANGO_STYLE_NORMAL);
    // The absolute size is in pango units of the layout's space; em is already in world units, so
    // the cairo transform does the rest of the scaling.
    pango_font_description_set_absolute_size(description.get(), em * PANGO_SCALE);
    pango_layout_set_font_description(layout, description.get());
    const PangoPtr<PangoAttrList> attributes(pango_attr_list_new());
    if ((style & FontStyleUnderline) != 0) {
        pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if ((style & FontStyleStrikeout) != 0) {
        pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
    }
    pango_layout_set_attributes(layout, attributes.get());
}

// Hinting of metrics and outlines is off, so glyph positions are not snapped to a grid. Only the
// two single-bit hints turn antialiasing off; every other hint uses gray.
void SetRendering(cairo_t* cr, PangoLayout* layout, TextRenderingHint hint, bool vertical) {
    PangoContext* context = pango_layout_get_context(layout);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    const bool oneBit = hint == TextRenderingHintSingleBitPerPixel ||
                        hint == TextRenderingHintSingleBitPerPixelGridFit;
    cairo_font_options_set_antialias(options, oneBit ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Gravity must be on the context before update_context and context_changed, so the layout is
    // computed with it.
    if (vertical) SetVerticalGravity(context);
    // This pulls cr's current transform and the options into the context, and context_changed
    // makes the layout lay itself out again.
    pango_cairo_update_context(cr, context);
    pango_layout_context_changed(layout);
}

// The lines that are drawn, placed by the alignments.
void Place(TextFrame& frame, const StringFormat& format) {
    // With LineLimit and a bounded height, lines stop at the first one whose bottom passes the
    // frame; otherwise every line is kept, even past the height.
    const bool lineLimit = (format.GetFormatFlags() & StringFormatFlagsLineLimit) != 0;
    PangoPtr<PangoLayoutIter> iter(pango_layout_get_iter(frame.layout.get()));
    double bottom = 0;
    do {
        int top = 0;
        int end = 0;
        pango_layout_iter_get_line_yrange(iter.get(), &top, &end);
        if (lineLimit && frame.height > 0 && FromPango(end) > frame.height + 1e-3) break;
        PangoRectangle logical;
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());
        pango_layout_line_get_extents(line, nullptr, &logical);
        const double width = FromPango(logical.width);
        const double x = (frame.width - width) * AlignShare(format.GetAlignment());
        frame.lines.push_back({line, x, FromPango(pango_layout_iter_get_baseline(iter.get()))});
        // The first kept line sets ink.X, and later lines take the minimum; ink.Width grows to the
        // widest line.
        frame.ink.X =
            frame.lines.size() == 1 ? static_cast<REAL>(x) : std::min(frame.ink.X, REAL(x));
        frame.ink.Width = std::max(frame.ink.Width, static_cast<REAL>(width));
        // bottom ends at the lower edge of the last kept line and feeds the vertical shift below.
        bottom = FromPango(end);
    } while (pango_layout_iter_next_line(iter.get()));
    // All baselines move by the line alignment's share of the spare height. For example, a height
    // of 100 with lines ending at 24, centred, shifts them by 38; in an open frame the shift is
    // negative.
    const double shift = (frame.height - bottom) * AlignShare(format.GetLineAlignment());
    for (Placed& placed : frame.lines) placed.baseline += shift;
    frame.ink.Y = static_cast<REAL>(shift);
    // With no line kept, the box has zero height.
    frame.ink.Height = static_cast<REAL>(frame.lines.empty() ? 0 : bottom);
}

// The frame of `rect`: cairo's origin moves to its start, turned for vertical
// text.
void EnterFrame(cairo_t* cr, const RectF& rect, bool vertical) {
    // For vertical text the origin goes to the rectangle's top right and turns a quarter, so frame
    // x runs down the page and frame y runs leftwards.
    if (vertical) {
        EnterVerticalFrame(cr, rect.GetRight(), rect.Y);
    } else {
        cairo_translate(cr, rect.X, rect.Y);
    }
}

// The frame's box back in world units.
RectF LeaveFrame(const RectF& box, const RectF& rect, bool vertical) {
    // For vertical text, frame y [Y, Y+H] maps to page x [right − Y − H, right − Y], and width and
    // height swap. With right 100, Y 10 and H 20, that gives x 70..90.
    if (!vertical) return {rect.X + box.X, rect.Y + box.Y, box.Width, box.Height};
    return {rect.GetRight() - box.Y - box.Height, rect.Y + box.X, box.Height, box.Width};
}

// The font's em in world units: its own unit through the page transform.
double EmInWorld(const Graphics::State& state, const Font& font) {
    // The size goes to device pixels at dpiY, then is divided by the page's pixels per unit,
    // because the canvas transform already scales by that. For example, a 12 pt font on an inch
    // page at 96 dpi is 12 × 1.333 / 96 ≈ 0.167 in.
    const double em = font.GetSize();
    if (font.GetUnit() == UnitWorld) return em;
    return em * PixelsPerUnit(font.GetUnit(), state.dpiY) / state.PageY();
}

// Lays out and, with a brush, draws; the box the placed lines take goes to `box`.
Status Text(const Graphics::State& state, const WCHAR* string, INT length, const Font* font,
            const RectF& rect, const StringFormat* format, const Brush* brush, RectF* box) {
    // A length of -1 means the string runs to its terminator; other negative lengths are rejected.
    if (!string || length < -1 || !font || !font->IsAvailable()) return InvalidParameter;
    const StringFormat& fmt = format ? *format : *StringFormat::GenericDefault();
    const std::u16string_view text =
        length < 0 ? std::u16string_view(string) : std::u16string_view(string, length);
    Canvas canvas = state.Open();
    // Without a device context or an image surface there is nothing to draw on or measure with.
    if (!canvas) return InvalidParameter;
    cairo_t* cr = canvas.cr;
    const bool vertical = (fmt.GetFormatFlags() & StringFormatFlagsDirectionVertical) != 0;
    EnterFrame(cr, rect, vertical);
    TextFrame frame;
    // Frame width runs along the lines, so for vertical text it is the rectangle's height.
    frame.width = vertical ? rect.Height : rect.Width;
    frame.height = vertical ? rect.Width : rect.Height;
    frame.layout.reset(pango_cairo_create_layout(cr));
    SetRendering(cr, frame.layout.get(), state.textHint, vertical);
    FontFamily family;
    font->GetFamily(&family);
    SetFont(frame.layout.get(), *font, EmInWorld(state, *font), family.FaceName());
    const std::string utf8 = win32::Utf16ToUtf8(text);
    pango_layout_set_text(frame.layout.get(), utf8.data(), static_cast<int>(utf8.size()));
    // Wrapping needs a bounded width and no NoWrap flag; WORD_CHAR breaks a word that is too long
    // for the line between characters.
    if (frame.width > 0 && (fmt.GetFormatFlags() & StringFormatFlagsNoWrap) == 0) {
        pango_layout_set_width(frame.layout.get(), static_cast<int>(frame.width * PANGO_SCALE));
        pango_layout_set_wrap(frame.layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    Place(frame, fmt);
    // The box is set before any drawing, so MeasureString gets it without a brush.
    if (box) *box = LeaveFrame(frame.ink, rect, vertical);
    if (!brush) return Ok;
    // A brush that is not solid fails after layout and draws nothing.
    if (!SetBrushSource(cr, brush)) return InvalidParameter;
    // The frame clip is skipped with NoClip or when either side is open; like the transform, it
    // ends with the canvas.
    if ((fmt.GetFormatFlags() & StringFormatFlagsNoClip) == 0 && frame.width > 0 &&
        frame.height > 0) {
        cairo_rectangle(cr, 0, 0, frame.width, frame.height);
        cairo_clip(cr);
    }
    for (const Placed& placed : frame.lines) {
        // Each line is drawn with its baseline at the current point, starting at its left end.
        cairo_move_to(cr, placed.x, placed.baseline);
        pango_cairo_show_layout_line(cr, placed.line);
    }
    return Ok;
}

}  // namespace

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font,
                            const RectF& layoutRect, const StringFormat* format,
                            const Brush* brush) {
    // A null brush would make Text only measure, so it is refused here.
    if (!brush) return InvalidParameter;
    return Text(*m_state, string, length, font, layoutRect, format, brush, nullptr);
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                            const Brush* brush) {
    // A zero-size rectangle leaves both sides of the frame open, with the default format, so the
    // text neither wraps nor clips.
    return DrawString(string, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font,
                               const RectF& layoutRect, const StringFormat* format,
                               RectF* boundingBox) const {
    // Text passes a null box through, so MeasureString checks it here.
    if (!boundingBox) return InvalidParameter;
    return Text(*m_state, string, length, font, layoutRect, format, nullptr, boundingBox);
}

}  // namespace Gdiplus
