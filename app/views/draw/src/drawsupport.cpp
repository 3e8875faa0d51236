/*
 * Shared painting helpers for the drawing entries: a GDI brush fill, cairo lines and outlines
 * drawn with antialiasing off so edges fall on whole pixels, GDI+ text centred in a box, the start
 * of an off-screen composition, and envelope guides built from the document's state. Each cairo
 * helper gets its context through gdi::CairoOf and draws nothing when that fails. Begin creates
 * and clears a composition, so it comes before any of the other helpers are used on it.
 */
#include "drawsupport.h"

#include <cmath>

#include "document/fennocdoc.h"
#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/objects.h"
#include "gdiplus/brush.h"
#include "gdiplus/font.h"
#include "gdiplus/graphics.h"
#include "gdiplus/stringformat.h"

namespace views::draw {
namespace {

// COLORREF channels 0–255 become cairo's 0–1 range.
void SetColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
}

// The system's dialog font.
constexpr const char16_t* kDialogFace = u"Arial";  // the sans-serif face
// GDI+ fonts take their size in points unless another unit is given.
constexpr float kDialogPoints = 8;

}  // namespace

// FillRect leaves out the right and bottom edges, so {0, 0, w, h} fills exactly w × h pixels.
void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    // The brush is deleted right after use, so each call leaves no GDI object behind.
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Line(HDC dc, double x1, double y1, double x2, double y2, COLORREF colour, double width) {
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) return;
    cairo_t* cr = access.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    // The half-pixel shift centres the stroke on pixels, and square caps add half a pixel at each
    // end. For (3, 3) to (20, 3) the ink spans x 3.0–21.0, which is pixels 3 to 20.
    if (width == 1) {
        // Through the pixels' centres, the end pixels included.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    } else {
        // Other widths stay on whole coordinates; width 2 then covers the pixel on each side of
        // the line.
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
    }
    cairo_stroke(cr);
}

void Outline(HDC dc, const RECT& rect, COLORREF colour) {
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) return;
    cairo_t* cr = access.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetColour(cr, colour);
    cairo_set_line_width(cr, 1);
    // Width and height are kept while the corner moves half a pixel, so the right and bottom
    // strokes land on columns right and bottom themselves: {0, 0, 20, 20} is 21 pixels across.
    // Callers wanting the last column of a w-wide area pass w - 1.
    cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left,
                    rect.bottom - rect.top);
    cairo_stroke(cr);
}

void CentredText(HDC dc, const std::u16string& text, const RECT& box) {
    Gdiplus::Graphics graphics(dc);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    const Gdiplus::Font font(kDialogFace, kDialogPoints);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::SolidBrush black{Gdiplus::Color(0xFF000000)};
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(box.left),
                                static_cast<Gdiplus::REAL>(box.top),
                                static_cast<Gdiplus::REAL>(box.right - box.left),
                                static_cast<Gdiplus::REAL>(box.bottom - box.top));
    // A length of -1 draws up to the terminating null; both alignments centre the text within
    // layout.
    graphics.DrawString(text.c_str(), -1, &font, layout, &format, &black);
}

bool Begin(CMemoryDc& memory, HDC target, SIZE size, COLORREF colour) {
    // An empty or negative size is refused before any bitmap is made.
    if (size.cx <= 0 || size.cy <= 0) return false;
    memory.Create(target, &size);
    if (!memory.IsCreated()) return false;
    Fill(memory.GetSafeHdc(), {0, 0, size.cx, size.cy}, colour);
    return true;
}

// The sheet code comes from the set-up flag and the envelope paper; zoom and page size pass
// through unchanged.
CEnvelopeGuides GuidesOf(const CFennocDoc& document, double zoom, DBLSIZE envelopePage) {
    return {EnvelopeSheetCode(document.State().m_bSetUp, document.State().m_envelopePaper), zoom,
            envelopePage};
}

}  // namespace views::draw
