#include "pdf/pdf_fixture.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include "gdi/cairo.h"

namespace piececore_test {

void WriteHalvesPdf(const std::filesystem::path& path, double width, double height) {
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), width, height));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 0, 0);
    cairo_rectangle(cr.get(), 0, 0, width / 2, height);
    cairo_fill(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 1);
    cairo_rectangle(cr.get(), width / 2, 0, width / 2, height);
    cairo_fill(cr.get());
    cairo_show_page(cr.get());
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

}  // namespace piececore_test
