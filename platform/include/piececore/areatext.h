// Reading the text that a mail page shows inside an area of its paper sheet.
#pragma once

#include "piececore/export.h"
#include "piececore/package.h"
#include "vqdlib/types.h"
#include "win32/base.h"

extern "C" {
// The text inside area (display pixels of the sheet of paper code paper, as
// the application shows it) on the PDF page that page pageNumber (from 1) of
// mail mailIndex (from 0) shows. pdfPage is the PDF page number (from 1); 0
// takes it from the last page of the mail. A landscape page is read turned by
// 270 degrees. handle is not read. 1: *text holds the text; -2: the area
// holds no text and *text holds an empty string; the caller frees *text with
// free(). -1 on failure with the error pair, *text unchanged; papers other
// than letter (1), legal (5), A4 (9) and B5 (13) and a null text are refused
// with (1, 4).
PIECECORE_API long GetPDFTextSpecifyArea(PackageHandle handle, UINT pdfPage, UINT pageNumber,
                                         RECT area, WCHAR** text, PAPERSIZETYPE paper,
                                         int mailIndex);
}
