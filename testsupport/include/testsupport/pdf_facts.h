// What poppler reads in a PDF file made by a test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct PdfFacts {
    int pages = 0;
    // Size of each page in points, and its text.
    std::vector<std::pair<double, double>> sizes;
    std::vector<std::string> texts;
};

// Pages 0 when the file cannot be opened.
PdfFacts ReadPdf(const std::filesystem::path& path);

// One page rendered by poppler onto white: 0xRRGGBB per pixel, rows top
// down.
struct PdfPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Page index (from 0) at dpi; empty (0 x 0) when the file or page cannot be
// read.
PdfPicture RenderPdfPage(const std::filesystem::path& path, int index, double dpi);

// The pixels in which two pictures differ by more than a quarter of a
// channel's range; -1 for pictures of different sizes.
int DifferingPixels(const PdfPicture& a, const PdfPicture& b);

// A line of text on a page: its baseline starts x points from the left
// edge and y points from the top.
struct PdfLine {
    double x = 72;
    double y = 100;
    std::string text;
    double size = 10;  // points
};
using PdfPageLines = std::vector<PdfLine>;

// Writes a PDF of pages of width x height points (A4 unless told), one for
// each entry, showing its lines; false when it cannot be written.
bool WriteTextPdf(const std::filesystem::path& path, const std::vector<PdfPageLines>& pages,
                  double width = 595, double height = 842);

// Writes a PDF of count pages of width x height points (A4 unless told),
// page n showing the line "Page n"; false when it cannot be written.
bool WriteNumberedPdf(const std::filesystem::path& path, int count, double width = 595,
                      double height = 842);

// A rectangle on a page in points, from the page's top-left corner.
struct PdfBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Writes a PDF of one page of width x height points (A4 unless told) that
// holds a black box; false when it cannot be written.
bool WriteBoxPdf(const std::filesystem::path& path, const PdfBox& box, double width = 595,
                 double height = 842);

// The image objects of a PDF file that keeps its object dictionaries
// uncompressed, as cairo writes them: how many pictures the file stores.
int ImageObjects(const std::filesystem::path& path);

}  // namespace testsupport
