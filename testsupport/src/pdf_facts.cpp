/*
 * Reads and renders PDFs through Poppler, and writes small test PDFs through cairo, so tests can
 * check page counts, page sizes, text and pixels. ReadPdf and RenderPdfPage both open the file
 * through OpenDocument, which wraps Poppler's GObject handles in unique_ptrs that unref them on
 * every return path. WriteNumberedPdf builds pages of lines and hands them to WriteTextPdf.
 * DifferingPixels compares two pictures made by RenderPdfPage, and ImageObjects counts image
 * objects by searching the raw file bytes.
 */
#include "testsupport/pdf_facts.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/tempdir.h"

namespace testsupport {
namespace {

using Document = std::unique_ptr<PopplerDocument, decltype(&g_object_unref)>;
using Page = std::unique_ptr<PopplerPage, decltype(&g_object_unref)>;

// Poppler opens files by URI, so the path is converted first. A failed conversion yields an empty
// Document, which the callers treat as an unreadable file.
Document OpenDocument(const std::filesystem::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) return {nullptr, g_object_unref};
    Document document(poppler_document_new_from_file(uri, nullptr, nullptr), g_object_unref);
    g_free(uri);
    return document;
}

}  // namespace

// Returns a default-constructed PdfFacts when the file cannot be opened. Otherwise sizes and texts
// get exactly one entry per page, in page order, so index i of each describes page i.
PdfFacts ReadPdf(const std::filesystem::path& path) {
    PdfFacts facts;
    const Document document = OpenDocument(path);
    if (!document) return facts;
    facts.pages = poppler_document_get_n_pages(document.get());
    for (int i = 0; i < facts.pages; ++i) {
        const Page page(poppler_document_get_page(document.get(), i), g_object_unref);
        double width = 0;
        double height = 0;
        poppler_page_get_size(page.get(), &width, &height);
        facts.sizes.emplace_back(width, height);
        gchar* text = poppler_page_get_text(page.get());
        // A null text becomes an empty string, so texts keeps its one entry per page.
        facts.texts.emplace_back(text != nullptr ? text : "");
        g_free(text);
    }
    return facts;
}

PdfPicture RenderPdfPage(const std::filesystem::path& path, int index, double dpi) {
    PdfPicture picture;
    const Document document = OpenDocument(path);
    // An unopenable file or an index outside 0 to pages-1 returns the default-constructed picture
    // without rendering anything.
    if (!document || index < 0 || index >= poppler_document_get_n_pages(document.get())) {
        return picture;
    }
    const Page page(poppler_document_get_page(document.get(), index), g_object_unref);
    double width = 0;
    double height = 0;
    poppler_page_get_size(page.get(), &width, &height);
    // Page sizes are in points, 72 to the inch, so scale turns points into pixels. For example, a
    // 595 x 842 page at 144 dpi gives a scale of 2 and 1190 x 1684 pixels; fractional sizes are
    // rounded up by ceil.
    const double scale = dpi / 72.0;
    const int w = static_cast<int>(std::ceil(width * scale));
    const int h = static_cast<int>(std::ceil(height * scale));
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
    {
        // The context lives in its own scope, so it is destroyed before the surface is flushed and
        // its pixels are read.
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(image.get()),
                                                                    cairo_destroy);
        // Painting white first gives the picture a white background; without it, areas the page
        // leaves unpainted would keep the new surface's initial colour.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        // Scaling before rendering lets Poppler draw in page points while cairo maps them to
        // pixels.
        cairo_scale(cr.get(), scale, scale);
        poppler_page_render(page.get(), cr.get());
    }
    cairo_surface_flush(image.get());
    // If the surface failed at creation or while drawing, the default picture is returned and
    // width and height stay unset.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return picture;
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    picture.width = w;
    picture.height = h;
    // RGB24 keeps each pixel in a native-endian 32-bit word whose top byte is unused, and rows are
    // stride bytes apart, which can exceed w * 4. The loop below therefore walks each row by
    // stride and masks every word to 0xRRGGBB.
    picture.pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) picture.pixels.push_back(row[x] & 0xFFFFFFU);
    }
    return picture;
}

// Returns -1 when the sizes differ. Otherwise it counts the pixels in which any of the three 8-bit
// channels differs by more than 64. For example, red 0xFF against 0xC0 differs by 63 and does not
// count.
int DifferingPixels(const PdfPicture& a, const PdfPicture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        bool differs = false;
        for (const int shift : {0, 8, 16}) {
            const int x = static_cast<int>((a.pixels[i] >> shift) & 0xff);
            const int y = static_cast<int>((b.pixels[i] >> shift) & 0xff);
            differs = differs || std::abs(x - y) > 64;
        }
        differing += differs ? 1 : 0;
    }
    return differing;
}

// Writes one PDF page per entry of pages, each width x height points. Every line's text is drawn
// at its x, y in its font size, using cairo's default font and source colour. Returns whether the
// surface finished without error.
bool WriteTextPdf(const std::filesystem::path& path, const std::vector<PdfPageLines>& pages,
                  double width, double height) {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create(path.c_str(), width, height), cairo_surface_destroy);
    {
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                    cairo_destroy);
        for (const PdfPageLines& page : pages) {
            for (const PdfLine& line : page) {
                cairo_set_font_size(cr.get(), line.size);
                cairo_move_to(cr.get(), line.x, line.y);
                cairo_show_text(cr.get(), line.text.c_str());
            }
            cairo_show_page(cr.get());
        }
    }
    // Finishing writes the file out; the status read afterwards reports any error from creating,
    // drawing or finishing.
    cairo_surface_finish(surface.get());
    return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

bool WriteNumberedPdf(const std::filesystem::path& path, int count, double width, double height) {
    std::vector<PdfPageLines> pages;
    for (int page = 1; page <= count; ++page) {
        // Each page holds one line, "Page N", counting from 1; the other PdfLine fields keep their
        // defaults. Tests can then tell pages apart by their text.
        pages.push_back({PdfLine{.text = "Page " + std::to_string(page)}});
    }
    return WriteTextPdf(path, pages, width, height);
}

// Writes a single page with box filled in black. Its coordinates follow cairo's PDF surface, with
// the origin at the top left.
bool WriteBoxPdf(const std::filesystem::path& path, const PdfBox& box, double width,
                 double height) {
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create(path.c_str(), width, height), cairo_surface_destroy);
    {
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                    cairo_destroy);
        cairo_rectangle(cr.get(), box.x, box.y, box.width, box.height);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_fill(cr.get());
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

// Counts occurrences of the exact bytes "/Subtype /Image" anywhere in the file. An image
// dictionary spelled with other spacing, or stored inside a compressed stream, is not counted.
int ImageObjects(const std::filesystem::path& path) {
    const std::string file = ReadFile(path);
    const std::string key = "/Subtype /Image";
    int count = 0;
    for (auto at = file.find(key); at != std::string::npos; at = file.find(key, at + 1)) ++count;
    return count;
}

}  // namespace testsupport
