/*
 * Wraps the viewer document with copies of its file path and reference name. The constructor sets
 * the viewer's loading limits, and OpenPdfSource keeps the path before opening. The destructor
 * closes the document and then deletes a file opened with deleteOnClose.
 */
#include "pdf/pdfwrapper.h"

#include <thread>

#include "base/errorstate.h"
#include "piececore/errors.h"
#include "win32/folders.h"

namespace piececore {

namespace {

constexpr int kLoadPageCount = 10;
constexpr long long kLoadMemoryLimit = 524288000;

}  // namespace

PdfDocumentWrapper::PdfDocumentWrapper() {
    setLoadPageCount(kLoadPageCount);
    setLoadMemoryLimit(kLoadMemoryLimit);
}

PdfDocumentWrapper::~PdfDocumentWrapper() {
    if (isOpen()) {
        closeDocument();
        while (isOpen()) std::this_thread::yield();
    }
    if (m_filePath && m_deleteOnClose) DeleteFileW(m_filePath.get());
}

bool PdfDocumentWrapper::OpenPdfSource(const WCHAR* path, bool deleteOnClose) {
    m_deleteOnClose = deleteOnClose;
    m_filePath.reset();
    if (!CopyHeapText(path, m_filePath)) return false;
    if (!openDocument(m_filePath.get(), nullptr, 1, nullptr, nullptr, nullptr)) {
        SetLastPlatformError(ERRCAT_PDFVIEWER, getErrorCode());
        return false;
    }
    if (!isEnablePrintout()) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_PRINT_FORBIDDEN);
        return false;
    }
    return true;
}

bool PdfDocumentWrapper::SetReferenceName(const WCHAR* name) {
    return CopyHeapText(name, m_referenceName);
}

}  // namespace piececore
