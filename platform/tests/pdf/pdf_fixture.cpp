#include "pdf/pdf_fixture.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gdi/cairo.h"
#include "testsupport/tempdir.h"

namespace piececore_test {

namespace {

// A page whose top halvesHeight points are red on the left and blue on the
// right, black below.
void WriteHalvesOver(const std::filesystem::path& path, double width, double height,
                     double halvesHeight) {
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), width, height));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    if (halvesHeight < height) {
        cairo_rectangle(cr.get(), 0, halvesHeight, width, height - halvesHeight);
        cairo_fill(cr.get());
    }
    cairo_set_source_rgb(cr.get(), 1, 0, 0);
    cairo_rectangle(cr.get(), 0, 0, width / 2, halvesHeight);
    cairo_fill(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 1);
    cairo_rectangle(cr.get(), width / 2, 0, width / 2, halvesHeight);
    cairo_fill(cr.get());
    cairo_show_page(cr.get());
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

}  // namespace

void WriteHalvesPdf(const std::filesystem::path& path, double width, double height) {
    WriteHalvesOver(path, width, height, height);
}

void WriteHalvesOverBlackPdf(const std::filesystem::path& path, double width, double height) {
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
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    const auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<</Type/Catalog/Pages 2 0 R>>");
    std::string kids;
    for (int i = 0; i < count; ++i) kids += std::to_string(i + 3) + " 0 R ";
    object("<</Type/Pages/MediaBox[0 0 72 72]/Count " + std::to_string(count) + "/Kids[" + kids +
           "]>>");
    for (int i = 0; i < count; ++i) object("<</Type/Page/Parent 2 0 R>>");
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (const std::size_t offset : offsets) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<</Size " + std::to_string(offsets.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    testsupport::WriteFile(path, pdf);
}

}  // namespace piececore_test
