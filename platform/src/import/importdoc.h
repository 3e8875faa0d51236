// The import record: a document chosen for import, its kind and the PDF
// document left by counting its pages. Callers hold it as an opaque handle.
#pragma once

#include <memory>

#include "base/heaptext.h"
#include "pdf/pdfwrapper.h"

namespace piececore {

enum IMPORTKIND : int {
    IMPORTKIND_EXCEL = 1,
    IMPORTKIND_PDF = 3,
    IMPORTKIND_CSV = 4,
    IMPORTKIND_OTHER = 5,
};

struct ImportDoc {
    HeapText path;  // null when the record lost its path
    IMPORTKIND kind = IMPORTKIND_OTHER;
    std::unique_ptr<PdfDocumentWrapper> counted;
};

// Gives the record a copy of path and decides its kind: a file that starts
// with "%PDF" is a PDF, else the extension (.xls, .xlsx, .csv, any case)
// decides, and any other leaves the kind as it was. False, the record left
// without a path, with (1, 7) for a null path, (6, system error) when the
// file cannot be read, (6, run-time error) when the path cannot be kept.
bool DetectImportKind(ImportDoc& record, const WCHAR* path);

// A document opened on the PDF at path for an import, deleting the file when
// it goes if deleteOnClose; null on failure, with the pair of the opening.
std::unique_ptr<PdfDocumentWrapper> OpenImportPdf(const WCHAR* path, bool deleteOnClose);

}  // namespace piececore
