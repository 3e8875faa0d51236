/*
 * Draws a poppler page onto a device context through cairo. PageMatrix maps page points to device
 * pixels by the box's turn, then scale times dpi/72, then the origin; DrawPageInto applies that
 * matrix to the context's cairo, and PaintPage clips to the box, paints optional white paper and
 * renders.
 */
#include <algorithm>
#include <cmath>

#include "errors.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "page_ops.h"

namespace pdfviewer {

// Uses the larger dpi: scale 1.5 at 96 dpi gives 1.5*96/72 = 2 pixels per point. Returns 0 rather
// than raising for a bad scale or dpi.
double PixelsPerPoint(HDC dc, double scale) {
    const int dpi = std::max(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    return std::isfinite(scale) && scale > 0 && dpi > 0 ? scale * dpi / 72.0 : 0;
}

cairo_matrix_t PageMatrix(HDC dc, POINT origin, double scale, PageBox box, int turn) {
    if (!std::isfinite(scale) || scale <= 0) {
        Raise(ErrorCode::Argument, "The drawing scale must be above 0.");
    }
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0) {
        Raise(ErrorCode::DeviceContext, "The device context to draw into is not valid.");
    }
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, origin.x, origin.y);
    cairo_matrix_scale(&matrix, scale * dpiX / 72.0, scale * dpiY / 72.0);
    const cairo_matrix_t turnMatrix = TurnMatrix(box, turn);
    // The first factor acts first, so the turn applies to points before the scale and translation.
    cairo_matrix_multiply(&matrix, &turnMatrix, &matrix);
    return matrix;
}

void PaintPage(cairo_t* cr, PopplerPage* page, PageBox box, bool paper, bool printing) {
    // The clip keeps the white paper and the render inside the page box.
    cairo_rectangle(cr, 0, 0, box.width, box.height);
    cairo_clip(cr);
    if (paper) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    if (printing) {
        poppler_page_render_for_printing(page, cr);
    } else {
        poppler_page_render(page, cr);
    }
    const cairo_status_t status = cairo_status(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        Raise(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::Memory : ErrorCode::Drawing,
              std::string("Drawing the page failed: ") + cairo_status_to_string(status));
    }
}

void DrawPageInto(PopplerPage* page, PageBox box, int turn, HDC dc, POINT origin, double scale,
                  bool paper, bool printing) {
    const cairo_matrix_t matrix = PageMatrix(dc, origin, scale, box, turn);
    const gdi::CairoAccess access = gdi::CairoOf(dc);
    if (!access) Raise(ErrorCode::DeviceContext, "The device context to draw into is not valid.");
    cairo_t* cr = access.get();
    // Composes with the context's existing transform rather than replacing it.
    cairo_transform(cr, &matrix);
    PaintPage(cr, page, box, paper, printing);
}

}  // namespace pdfviewer
