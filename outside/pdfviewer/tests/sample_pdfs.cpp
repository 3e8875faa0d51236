#include "sample_pdfs.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "../fuzz/seed_pdf.h"
#include "gdi/cairo.h"
#include "testsupport/tempdir.h"

namespace pdfviewertest {
namespace {

void Block(cairo_t* cr, double r, double g, double b, double x, double y, double w, double h) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void Text(cairo_t* cr, double x, double y, const char* text) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

// 8 x 8 pixels of one colour in baseline JPEG, as hexadecimal digits.
const char kRedJpeg[] =
    "FFD8FFE000104A46494600010100000100010000FFDB004300080606070605080707070909080A0C140D0C0B"
    "0B0C1912130F141D1A1F1E1D1A1C1C20242E2720222C231C1C2837292C30313434341F27393D38323C2E3334"
    "32FFDB0043010909090C0B0C180D0D1832211C21323232323232323232323232323232323232323232323232"
    "3232323232323232323232323232323232323232323232323232FFC000110800080008030111000211010311"
    "01FFC40014000100000000000000000000000000000006FFC400141001000000000000000000000000000000"
    "00FFC4001501010100000000000000000000000000000607FFC4001411010000000000000000000000000000"
    "0000FFDA000C03010002110311003F001632B8BFFFD9";
const char kBlueJpeg[] =
    "FFD8FFE000104A46494600010100000100010000FFDB004300080606070605080707070909080A0C140D0C0B"
    "0B0C1912130F141D1A1F1E1D1A1C1C20242E2720222C231C1C2837292C30313434341F27393D38323C2E3334"
    "32FFDB0043010909090C0B0C180D0D1832211C21323232323232323232323232323232323232323232323232"
    "3232323232323232323232323232323232323232323232323232FFC000110800080008030111000211010311"
    "01FFC40014000100000000000000000000000000000007FFC400141001000000000000000000000000000000"
    "00FFC4001501010100000000000000000000000000000507FFC4001411010000000000000000000000000000"
    "0000FFDA000C03010002110311003F001C5C463FFFD9";

std::string FromHex(const char* digits) {
    std::string bytes;
    for (const char* at = digits; at[0] != 0 && at[1] != 0; at += 2) {
        bytes += static_cast<char>(std::stoi(std::string(at, 2), nullptr, 16));
    }
    return bytes;
}

}  // namespace

void WriteColourPicture(const std::filesystem::path& path, Colour colour, Coding coding) {
    const bool red = colour == Colour::Red;
    const std::string picture =
        "/Type /XObject /Subtype /Image /Width 8 /Height 8 "
        "/ColorSpace /DeviceRGB /BitsPerComponent 8";
    const std::string pixel = red ? std::string("\xFF\x00\x00", 3) : std::string("\x00\x00\xFF", 3);
    std::string pixels;
    for (int i = 0; i < 64; ++i) pixels += pixel;
    const std::string object = coding == Coding::Jpeg
                                   ? pdfviewerfuzz::Stream(picture + " /Filter /DCTDecode",
                                                           FromHex(red ? kRedJpeg : kBlueJpeg))
                                   : pdfviewerfuzz::FlateStream(picture, pixels);
    testsupport::WriteFile(
        path, pdfviewerfuzz::OnePage("/XObject << /P 5 0 R >>", "q 180 0 0 180 10 10 cm /P Do Q",
                                     {object}));
}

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
    cairo_pdf_surface_set_size(surface.get(), 792, 612);
    Block(cr, 0, 0, 1, 36, 36, 72, 36);
    cairo_show_page(cr);
    cairo_pdf_surface_set_size(surface.get(), 200, 100);
    Block(cr, 0, 1, 0, 0, 0, 100, 50);
    cairo_show_page(cr);
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

void WritePictureSample(const std::filesystem::path& path) {
    constexpr int kSide = 32;
    const gdi::SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide));
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(picture.get()));
    const int stride = cairo_image_surface_get_stride(picture.get()) / 4;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) pixels[y * stride + x] = (x * 8U << 16) | (y * 8U << 8);
    }
    cairo_surface_mark_dirty(picture.get());
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), 200, 200));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    for (int page = 0; page < 2; ++page) {
        cairo_save(cr.get());
        cairo_translate(cr.get(), 50, 50);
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
    const std::size_t height = (bytes + kWidth - 1) / kWidth;
    const std::string content = "q 612 0 0 792 0 0 cm /Picture Do Q";
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << "
        "/Picture 4 0 R >> >> /Contents 5 0 R >>";
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        page,
        "<< /Type /XObject /Subtype /Image /Width " + std::to_string(kWidth) + " /Height " +
            std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
            std::to_string(kWidth * height) + " >>\nstream\n" +
            std::string(kWidth * height, '\x80') + "\nendstream",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    std::string file = "%PDF-1.4\n";
    std::string table = "xref\n0 6\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < std::size(objects); ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", file.size());
        table += entry;
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t tableAt = file.size();
    file += table + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(tableAt) +
            "\n%%EOF\n";
    testsupport::WriteFile(path, file);
}

}  // namespace pdfviewertest
