// What poppler reads in a PDF file made by a test.
#pragma once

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

// The image objects of a PDF file that keeps its object dictionaries
// uncompressed, as cairo writes them: how many pictures the file stores.
int ImageObjects(const std::filesystem::path& path);

}  // namespace testsupport
