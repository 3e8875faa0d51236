// Pages built through the package library and colours probed in drawings,
// shared by the drawing tests.
#pragma once

#include <filesystem>
#include <vector>

#include "testsupport/dib.h"
#include "vqdlib/vqdlib.h"

namespace piececore_test {

// Appends to mail (mails are added up to it) a page of kind showing pdfPage
// of source, with the reference's fit flag.
void AppendSourcePage(LONG mail, const IPdfSourcePtr& source, MAILPAGETYPE kind, USHORT pdfPage = 1,
                      LONG fitFlag = 0);
// A new PDF source named name: a halves page of width x height points (96 x
// 192 PIXEL96 for 72 x 144), written into folder first.
IPdfSourcePtr AddHalvesSource(const std::filesystem::path& folder, const char16_t* name,
                              double width, double height);
// Gives region a form image showing page 1 of source.
void AddFormImage(REGIONTYPE region, const IPdfSourcePtr& source);

// The colours of the halves PDFs, as drawn.
enum class Ink { White, Red, Blue, Other };
Ink InkOf(int red, int green, int blue);
Ink InkAt(const gditest::Dib& dib, int x, int y);

struct Probe {
    int x;
    int y;
    Ink ink;
};
void ExpectProbes(const gditest::Dib& dib, const std::vector<Probe>& probes);

// A white DIB section at a resolution.
struct Canvas {
    Canvas(int width, int height, int dpi = 96);
    gditest::Dib dib;
};

}  // namespace piececore_test
