// Bringing outside documents into the package. An import record is opened on
// a file (CreateImportDoc), counted (GetImportPageCount) and placed into the
// package by one of the ImportTo exports, then freed (DeteleImportDoc).
// Documents other than PDF files are converted to PDF by the PDF driver
// first. Each import registers the PDF as a new PDF source of the package
// under a reference name "pdf_<n>" and adds pages (or a form image) that show
// its pages; a page wider than tall is shown turned by 90 degrees. flag: the
// references made store its negation (the application passes true, which
// lets the pages be enlarged to fit). position and places count from 1.
//
// Progress: a given callback is called with 0.0 first (1: stop at once,
// success without importing) and with 100.0 when the import ends, except
// when the page checks of ImportToVariableMail and ImportToEnclosure refuse.
// A null record is refused with (1, 4); a document whose pages cannot all be
// numbered in 16 bits with (1, 4) before anything is registered.
#pragma once

#include "piececore/callbacks.h"
#include "piececore/export.h"
#include "piececore/pages.h"
#include "vqdlib/types.h"
#include "win32/base.h"

// Pages per sheet of a contents import (not used by the import).
enum NUP : int {
    NUP_1 = 0,
    NUP_2 = 1,
    NUP_4 = 2,
    NUP_8 = 3,
};

extern "C" {
// A record on the file at path, its kind decided from its first bytes ("%PDF")
// or its extension (.xls, .xlsx, .csv); null on failure with (6, system
// error) when the file cannot be read, (1, 7) for a null path.
PIECECORE_API void* CreateImportDoc(const WCHAR* path);
// Frees a record and a PDF converted for it; null is accepted.
PIECECORE_API void DeteleImportDoc(void* doc);
// The document's page count, converting it first unless it is a PDF; the
// record then names the converted PDF, so that its import needs no second
// conversion. 0 on failure (with (3, code) for a failed conversion).
PIECECORE_API int GetImportPageCount(void* doc);

// Registers the document as a PDF source and adds no page; first, nup and
// direction are not used.
PIECECORE_API bool ImportToContents(void* doc, int first, NUP nup, NUP_DIRECTION direction,
                                    bool flag, ProgressCallback progress);
// Every page to mail 0 as an unassigned page, page i at place i. Fewer than 2
// pages: (1, 15).
PIECECORE_API bool ImportToVariableMail(void* doc, bool flag, ProgressCallback progress);
// Every page to mail 0 as an enclosure page, page i at place i. More than
// maxPages pages: (1, 16).
PIECECORE_API bool ImportToEnclosure(void* doc, bool flag, int maxPages, ProgressCallback progress);
// Every page to mail 0 as an enclosure page, page i at place position - 1 + i.
// More than maxPages with the existingPages: (0, 1202).
PIECECORE_API bool ImportToAddEnclosure(void* doc, bool flag, int position, int existingPages,
                                        int maxPages, ProgressCallback progress);
// Page 1, and page 2 too when duplex and the document has two, to every mail
// as enclosure pages at places position and position + 1. The pages added;
// -1 on failure, the pages added before it taken back.
PIECECORE_API int ImportToVmAddEnclosure(void* doc, bool flag, int position, bool duplex,
                                         ProgressCallback progress);
// Page i as an envelope page at the end of mail i - 1, appending mails as
// needed.
PIECECORE_API bool ImportToEnvelop(void* doc, bool flag, ProgressCallback progress);
// Page 1 as the form image of region (made when the region has none); size
// receives page 1's width and height in twips.
PIECECORE_API bool ImportToFormImage(void* doc, REGIONTYPE region, DBLSIZE& size, bool flag,
                                     ProgressCallback progress);
}
