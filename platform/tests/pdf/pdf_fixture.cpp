/*
 * Writes small PDF files for the platform tests. Pages with red and blue halves and pages of text
 * go through cairo's PDF surface. Blank pages are built as raw PDF objects, which is quicker for
 * large page counts. Both halves writers call WriteHalvesOver and differ only in how far down the
 * coloured halves reach. Each cairo writer finishes its surface before asserting the status, so a
 * failed write is reported as a test failure.
 */
#include "pdf/pdf_fixture.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/cairo.h"
#include "testsupport/pdf_objects.h"
#include "testsupport/tempdir.h"

namespace piececore_test {

namespace {

// A page whose top halvesHeight points are red on the left and blue on the
// right, black below.
void WriteHalvesOver(const std::filesystem::path& path, double width, double height,
                     double halvesHeight) {
    // cairo_pdf_surface_create takes the page size in points, so width and height become the
    // page's size unchanged.
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), width, height));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    // cairo's default source is opaque black, so this band below the halves is filled black before
    // any colour is set. WriteHalvesPdf passes halvesHeight equal to height, which leaves no band.
    if (halvesHeight < height) {
        cairo_rectangle(cr.get(), 0, halvesHeight, width, height - halvesHeight);
        cairo_fill(cr.get());
    }
    cairo_set_source_rgb(cr.get(), 1, 0, 0);
    // The halves split at width / 2. On a 144 x 72 page red covers x 0 to 72 and blue covers 72 to
    // 144, both from the top down to halvesHeight.
    cairo_rectangle(cr.get(), 0, 0, width / 2, halvesHeight);
    cairo_fill(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 1);
    cairo_rectangle(cr.get(), width / 2, 0, width / 2, halvesHeight);
    cairo_fill(cr.get());
    cairo_show_page(cr.get());
    // Finishing writes the file out. Any creation or write failure shows up afterwards in the
    // surface status.
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

}  // namespace

void WriteHalvesPdf(const std::filesystem::path& path, double width, double height) {
    WriteHalvesOver(path, width, height, height);
}

void WriteHalvesOverBlackPdf(const std::filesystem::path& path, double width, double height) {
    // On a 72-point-high page the colours fill y 0 to 36 and the black fills 36 to 72.
    WriteHalvesOver(path, width, height, height / 2);
}

void WritePagesPdf(const std::filesystem::path& path, const std::vector<PdfPage>& pages) {
    ASSERT_FALSE(pages.empty());
    const gdi::SurfacePtr surface(
        cairo_pdf_surface_create(path.c_str(), pages.front().width, pages.front().height));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 12);
    for (const PdfPage& page : pages) {
        // Setting the size before anything is drawn on each page lets the pages differ in size
        // from the first one.
        cairo_pdf_surface_set_size(surface.get(), page.width, page.height);
        if (page.text != nullptr) {
            cairo_move_to(cr.get(), 72, 100);
            cairo_show_text(cr.get(), page.text);
        }
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

void WriteBlankPagesPdf(const std::filesystem::path& path, int count) {
    // Objects: 1 the catalog, 2 the page tree, 3 onwards the pages.
    std::string kids;
    // Page objects are numbered from 3, so a count of 2 gives the kids "3 0 R 4 0 R ".
    for (int i = 0; i < count; ++i) kids += std::to_string(i + 3) + " 0 R ";
    std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>",
                                        "<</Type/Pages/MediaBox[0 0 72 72]/Count " +
                                            std::to_string(count) + "/Kids[" + kids + "]>>"};
    // Every page has the same dictionary and inherits the page tree's 72 x 72 media box through
    // /Parent.
    objects.insert(objects.end(), static_cast<std::size_t>(count), "<</Type/Page/Parent 2 0 R>>");
    testsupport::WriteFile(path, testsupport::pdf::FileOf(objects));
}

}  // namespace piececore_test
