// Calls into the package library inside a conversion: a failing call, or a
// null object given with success, ends the conversion as a package-library
// error.
#pragma once

#include "docimport/converter.h"
#include "vqdlib/vqdlib.h"

namespace Doc2Pdf::detail {

inline void Check(HRESULT hr) {
    if (hr != S_OK) throw DOC2PDF_RESULT{DOC2PDF_PKGLIB_ERROR, hr};
}

template <typename T>
const com::ptr<T>& Need(const com::ptr<T>& object) {
    if (!object) throw DOC2PDF_RESULT{DOC2PDF_PKGLIB_ERROR, E_POINTER};
    return object;
}

// Throws when the progress callback asks to stop.
inline void Report(ConvertProgressCallback progress, double percent) {
    if (progress != nullptr && progress(percent)) {
        throw DOC2PDF_RESULT{DOC2PDF_ERROR, DOC2PDF_ERROR_CANCELLED};
    }
}

// The document's total page count given the package's duplex flag, capped at
// 500 (1000 when the context is two-sided) and kept in the context.
int StoreCappedPageCount(const IDocumentPtr& document, VARIANT_BOOL duplexCount, int extra,
                         CDoc2PdfConverter::GENERATE_CONTEXT& context);

// Throws std::bad_alloc while the diagnostic out-of-memory switch is on.
void CheckOutOfMemorySwitch();

}  // namespace Doc2Pdf::detail
