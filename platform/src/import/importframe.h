// The frame every import export runs in: the document's PDF (converted unless
// it is one), the export's page check, the registration of the PDF as a new
// PDF source of the package and the export's pages, with progress at the
// start and at the end.
#pragma once

#include <functional>
#include <limits>

#include "piececore/callbacks.h"
#include "vqdlib/vqdlib.h"
#include "win32/base.h"

namespace piececore {

class PdfDocumentWrapper;
struct DocumentAccessor;

// The highest PDF page number a content reference holds.
inline constexpr int kMaxReferencedPdfPage = 0xFFFF;

enum class PageCheck {
    Pass,
    Refuse,        // ends the import, with the end of progress
    RefuseAtOnce,  // ends the import without the end of progress
};

// What the pages of an import see.
struct ImportedPdf {
    PdfDocumentWrapper& document;
    DocumentAccessor& accessor;  // its last source is the one registered
    LONG referenceFlag;          // stored in every reference made
};

// One export's part of an import.
struct ImportPlan {
    // On the document's page count; a refusal records its pair.
    std::function<PageCheck(int pages)> check = [](int) { return PageCheck::Pass; };
    // The pages taken, from page 1.
    std::function<int(int pages)> taken = [](int pages) { return pages; };
    // The page count the source is given at most.
    int sourcePages = std::numeric_limits<int>::max();
    // Adds PDF page page (from 1) to the package, turned by angle degrees;
    // false with the pair on failure. Null: the source is only registered.
    std::function<bool(const ImportedPdf& pdf, int page, double angle)> addPage;
};

enum class ImportEnd { Cancelled, Imported, Failed };

// Runs an import of the record doc (an ImportDoc; null is refused with (1,
// 4)). A failure leaves the pages added before it in place.
ImportEnd RunImport(void* doc, bool flag, ProgressCallback progress, const ImportPlan& plan);

// The reference flag of an import's flag.
inline LONG ReferenceFlag(bool flag) {
    return flag ? 0 : 1;
}

}  // namespace piececore
