// The process-wide PDF document cache: the wrappers of the package's PDF
// sources, in the order they were added, found by reference name. The cache
// owns its wrappers. No lock: callers run under the invoker's run lock.
#pragma once

#include <memory>

#include "pdf/pdfwrapper.h"

namespace piececore {

// The first wrapper of that name (compared exactly), or null.
PdfDocumentWrapper* FindOpenPdf(const WCHAR* name);
// Appends without looking for a duplicate name. False with (6, run-time
// error) when the cache cannot take it (the wrapper is then destroyed).
bool AppendOpenPdf(std::unique_ptr<PdfDocumentWrapper> wrapper);
// Destroys every wrapper of that name (compared exactly).
void EvictOpenPdf(const WCHAR* name);
// Destroys every wrapper and leaves the cache empty (made when missing).
void ClearOpenPdfCache();
// Destroys every wrapper and frees the cache itself (at Finalize).
void FreeOpenPdfCache();

}  // namespace piececore
