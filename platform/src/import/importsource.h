// The PDF sources that imports register in the package.
#pragma once

#include "package/packagecontext.h"
#include "win32/base.h"

namespace piececore {

// Adds the PDF file at path to the document as a new PDF source under a
// reference name "pdf_<n>" that no source of the document has and that no
// file of the temporary folder takes as "pdf_<n>.pdf"; the source becomes the
// accessor's last source. The error pair is cleared first; false with (7,
// result) when the package library fails, reading the names included, (6,
// system error) when the temporary folder cannot be looked into.
bool RegisterImportSource(DocumentAccessor& accessor, const WCHAR* path);

}  // namespace piececore
