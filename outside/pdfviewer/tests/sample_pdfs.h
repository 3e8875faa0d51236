// The PDF sample of the viewer tests, written with cairo's PDF surface
// (testsupport/qpdf.h makes variants of it).
#pragma once

#include <cstddef>
#include <filesystem>

#include "gdi/types.h"

namespace pdfviewertest {

// Page 1: 612 x 792 points, a red block at (72, 72)-(216, 144), and in
// 24-point type "ALPHA" at (72, 300), "OMEGA" at (400, 700), and the lines
// "LEFT1 RIGHT1" at (72, 400) and "LEFT2 RIGHT2" at (72, 430).
// Page 2: 792 x 612 points, a blue block at (36, 36)-(108, 72).
// Page 3: 200 x 100 points, a green block at (0, 0)-(100, 50).
struct SampleLayout {
    static constexpr double kRedLeft = 72, kRedTop = 72, kRedRight = 216, kRedBottom = 144;
    static constexpr RECT kAlphaTwips{1200, 5400, 4000, 6200};      // (60, 270)-(200, 310) pt
    static constexpr RECT kLeftWordsTwips{1200, 7600, 2920, 8800};  // (60, 380)-(146, 440) pt
};

void WriteSample(const std::filesystem::path& path);

// `pages` pages of 612 x 792 points, page n with "MAIL n" in 24-point type
// at (72, 300), inside SampleLayout::kAlphaTwips.
void WriteMailSample(const std::filesystem::path& path, int pages);

// Two 200 x 200 point pages that show one stored picture, a 32 x 32 pixel
// gradient, at (50, 50)-(150, 150).
void WritePictureSample(const std::filesystem::path& path);

// One 612 x 792 point page covered by a grey (0x80) picture of at least
// `bytes` bytes, stored uncompressed, so that the file is that large.
void WriteLargeSample(const std::filesystem::path& path, std::size_t bytes);

}  // namespace pdfviewertest
