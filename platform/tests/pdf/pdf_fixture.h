// PDF files made for the platform tests with cairo's PDF surface.
#pragma once

#include <filesystem>
#include <vector>

namespace piececore_test {

// One page of width x height points: the left half red, the right half blue.
void WriteHalvesPdf(const std::filesystem::path& path, double width, double height);
// The same colours in the top half, black below: turned upside down the
// page looks otherwise than mirrored.
void WriteHalvesOverBlackPdf(const std::filesystem::path& path, double width, double height);

// A page of width x height points showing text (may be null) near its
// top-left corner.
struct PdfPage {
    double width;
    double height;
    const char* text;
};
void WritePagesPdf(const std::filesystem::path& path, const std::vector<PdfPage>& pages);

// count empty pages of 72 x 72 points, written out directly: many pages in
// little time and space.
void WriteBlankPagesPdf(const std::filesystem::path& path, int count);

}  // namespace piececore_test
