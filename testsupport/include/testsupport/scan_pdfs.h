// Scanned pages as a scanner writes them, for the tests and the benchmark:
// A4 pages covered by pictures of a scan's size, grey (0x80) throughout, so
// that the files stay small while the pictures take their full size when
// drawn.
#pragma once

#include <filesystem>

namespace testsupport {

struct Scan {
    int width = 0;  // pixels
    int height = 0;
    bool colour = true;  // RGB, else grey
    bool jpeg = true;    // baseline JPEG, else FlateDecode
    int perPage = 1;     // pictures side by side on a page, each of its own
    int pages = 1;
};

// A4 at 600 and 300 dpi.
constexpr int kA4Width600 = 4960, kA4Height600 = 7016;
constexpr int kA4Width300 = 2480, kA4Height300 = 3508;

// Writes the file: on each page `perPage` pictures in up to four columns
// share the page; false when it cannot be written.
bool WriteScan(const std::filesystem::path& path, const Scan& scan);

}  // namespace testsupport
