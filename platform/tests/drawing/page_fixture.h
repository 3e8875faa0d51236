// Pages built through the package library and colours probed in drawings,
// shared by the drawing tests.
#pragma once

#include "testsupport/dib.h"
#include "vqdlib/vqdlib.h"

namespace piececore_test {

// Appends to mail (mails are added up to it) a page of kind showing pdfPage
// of source, with the reference's fit flag.
void AppendSourcePage(LONG mail, const IPdfSourcePtr& source, MAILPAGETYPE kind, USHORT pdfPage = 1,
                      LONG fitFlag = 0);

// The colours of the halves PDFs, as drawn.
enum class Ink { White, Red, Blue, Other };
Ink InkAt(const gditest::Dib& dib, int x, int y);

struct Probe {
    int x;
    int y;
    Ink ink;
};

}  // namespace piececore_test
