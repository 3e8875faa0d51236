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

}  // namespace piececore
