/*
 * Writes the PDF files that the viewer tests read. The first three writers draw with cairo's PDF
 * surface: each shown page is closed by cairo_show_page, the surface is finished to complete the
 * file, and its status is then asserted. Block and Text are the shared drawing steps, in points
 * from the top-left corner. WriteLargeSample instead builds its file from hand-written PDF object
 * strings.
 */
#include "sample_pdfs.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gdi/cairo.h"
#include "testsupport/pdf_objects.h"
#include "testsupport/tempdir.h"

namespace pdfviewertest {
namespace {

// Fills an axis-aligned rectangle in one RGB colour, each channel from 0 to 1; this leaves that
// colour as the current source.
void Block(cairo_t* cr, double r, double g, double b, double x, double y, double w, double h) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Always draws in black, so text after a Block is not tinted by the block's colour; the font must
// already be chosen.
void Text(cairo_t* cr, double x, double y, const char* text) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

}  // namespace

void WriteSample(const std::filesystem::path& path) {
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), 612, 792));
    const gdi::CairoPtr owner(cairo_create(surface.get()));
    cairo_t* cr = owner.get();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 24);
    Block(cr, 1, 0, 0, SampleLayout::kRedLeft, SampleLayout::kRedTop,
          SampleLayout::kRedRight - SampleLayout::kRedLeft,
          SampleLayout::kRedBottom - SampleLayout::kRedTop);
    Text(cr, 72, 300, "ALPHA");
    Text(cr, 400, 700, "OMEGA");
    // Two lines whose left words make a block of their own.
    Text(cr, 72, 400, "LEFT1 RIGHT1");
    Text(cr, 72, 430, "LEFT2 RIGHT2");
    cairo_show_page(cr);
    // The new size applies to the page that follows, so it must come after the previous
    // cairo_show_page and before anything is drawn on the next page.
    cairo_pdf_surface_set_size(surface.get(), 792, 612);
    Block(cr, 0, 0, 1, 36, 36, 72, 36);
    cairo_show_page(cr);
    cairo_pdf_surface_set_size(surface.get(), 200, 100);
    Block(cr, 0, 1, 0, 0, 0, 100, 50);
    cairo_show_page(cr);
    // Finishing writes out the file, and only afterwards does the status reflect any failure in
    // writing it.
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

void WriteMailSample(const std::filesystem::path& path, int pages) {
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), 612, 792));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 24);
    // A pages value of zero or less writes no page at all.
    for (int page = 1; page <= pages; ++page) {
        Text(cr.get(), 72, 300, ("MAIL " + std::to_string(page)).c_str());
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

void WritePictureSample(const std::filesystem::path& path) {
    constexpr int kSide = 32;
    const gdi::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide));
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(picture.get()));
    // RGB24 keeps one 32-bit word per pixel, and the stride is given in bytes, so dividing by 4
    // gives the number of words in each row.
    const int stride = cairo_image_surface_get_stride(picture.get()) / 4;
    for (int y = 0; y < kSide; ++y) {
        // Red grows with x and green with y: pixel (31, 2) gets red 248 and green 16.
        for (int x = 0; x < kSide; ++x) pixels[y * stride + x] = (x * 8U << 16) | (y * 8U << 8);
    }
    // Pixels written directly in memory must be marked dirty before cairo reads the surface.
    cairo_surface_mark_dirty(picture.get());
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), 200, 200));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    for (int page = 0; page < 2; ++page) {
        cairo_save(cr.get());
        cairo_translate(cr.get(), 50, 50);
        // Scaling by 100/32 stretches the 32 pixels to 100 points. The save and restore keep this
        // transform from building up from one page to the next.
        cairo_scale(cr.get(), 100.0 / kSide, 100.0 / kSide);
        cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

void WriteLargeSample(const std::filesystem::path& path, std::size_t bytes) {
    constexpr std::size_t kWidth = 4096;
    // Rounds up so the picture holds at least `bytes` bytes: 5000 bytes gives 2 rows, 8192 bytes.
    const std::size_t height = (bytes + kWidth - 1) / kWidth;
    const std::string content = "q 612 0 0 792 0 0 cm /Picture Do Q";
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << "
        "/Picture 4 0 R >> >> /Contents 5 0 R >>";
    const std::string picture = "/Type /XObject /Subtype /Image /Width " + std::to_string(kWidth) +
                                " /Height " + std::to_string(height) +
                                " /ColorSpace /DeviceGray /BitsPerComponent 8";
    // The list order must match the object numbers the dictionaries refer to: catalog 1, pages 2,
    // page 3, picture 4, content 5.
    testsupport::WriteFile(
        path, testsupport::pdf::FileOf({
                  "<< /Type /Catalog /Pages 2 0 R >>",
                  "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  page,
                  testsupport::pdf::Stream(picture, std::string(kWidth * height, '\x80')),
                  testsupport::pdf::Stream("", content),
              }));
}

}  // namespace pdfviewertest
