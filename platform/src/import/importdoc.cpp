// The import record's exports: opening a record on a file, counting its
// pages (converting it first unless it is a PDF) and freeing it.
#include "import/importdoc.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "base/errorstate.h"
#include "base/pathname.h"
#include "conversion/conversion.h"
#include "package/packagecall.h"
#include "piececore/errors.h"
#include "piececore/import.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace piececore {

namespace {

struct ExtensionKind {
    const char16_t* extension;
    IMPORTKIND kind;
};
constexpr ExtensionKind kExtensionKinds[] = {
    {u".xls", IMPORTKIND_EXCEL},
    {u".xlsx", IMPORTKIND_EXCEL},
    {u".csv", IMPORTKIND_CSV},
};

// True when the file's first four bytes are "%PDF". False with (6, system
// error) when it cannot be read.
bool ReadPdfHeader(const WCHAR* path, bool& isPdf) {
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SetLastSystemError();
        return false;
    }
    char head[4] = {};
    DWORD read = 0;
    const BOOL done = ReadFile(file, head, sizeof head, &read, nullptr);
    if (!done) SetLastSystemError();
    CloseHandle(file);
    isPdf = done && read == sizeof head && std::memcmp(head, "%PDF", sizeof head) == 0;
    return done != FALSE;
}

// The kind of a document that is not a PDF, from its extension.
bool KindOfExtension(const WCHAR* path, IMPORTKIND& kind) {
    PathName name;
    if (!SplitPathName(path, name)) return false;
    for (const ExtensionKind& known : kExtensionKinds) {
        if (win32::CompareNoCase(name.extension, known.extension) == 0) kind = known.kind;
    }
    return true;
}

bool DecideKind(ImportDoc& record) {
    bool isPdf = false;
    if (!ReadPdfHeader(record.path.get(), isPdf)) return false;
    if (isPdf) {
        record.kind = IMPORTKIND_PDF;
        return true;
    }
    return KindOfExtension(record.path.get(), record.kind);
}

// Converts the record's document and makes the record name the PDF, which
// the counted document deletes when it goes. Null on failure, leaving no
// converted file behind. The converter works without a window, so there is
// none to minimise while it runs.
std::unique_ptr<PdfDocumentWrapper> ConvertRecord(ImportDoc& record) {
    ConvertedPdf converted(MakeConvertedPdfPath(record));
    if (!converted.Path() || !ConvertToPdf(record.path.get(), converted.Path()) ||
        !DetectImportKind(record, converted.Path())) {
        return nullptr;
    }
    auto document = OpenImportPdf(converted.Path(), true);
    if (document) converted.Keep();
    return document;
}

}  // namespace

std::unique_ptr<PdfDocumentWrapper> OpenImportPdf(const WCHAR* path, bool deleteOnClose) {
    std::unique_ptr<PdfDocumentWrapper> document(new (std::nothrow) PdfDocumentWrapper);
    if (!document) {
        SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
        return nullptr;
    }
    if (!document->OpenPdfSource(path, deleteOnClose)) return nullptr;
    return document;
}

bool DetectImportKind(ImportDoc& record, const WCHAR* path) {
    record.path.reset();
    if (path == nullptr) {
        SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_MISSING_OBJECT);
        return false;
    }
    if (CopyHeapText(path, record.path) && DecideKind(record)) return true;
    record.path.reset();
    return false;
}

}  // namespace piececore

using namespace piececore;

extern "C" {

void* CreateImportDoc(const WCHAR* path) {
    auto* record = new (std::nothrow) ImportDoc;
    if (record == nullptr) {
        SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
        return nullptr;
    }
    if (DetectImportKind(*record, path)) return record;
    delete record;
    return nullptr;
}

void DeteleImportDoc(void* doc) {
    delete static_cast<ImportDoc*>(doc);
}

int GetImportPageCount(void* doc) {
    auto* record = static_cast<ImportDoc*>(doc);
    if (record == nullptr) {
        RefuseArgument();
        return 0;
    }
    // A counted record names its PDF already.
    if (!record->counted) {
        record->counted = record->kind == IMPORTKIND_PDF ? OpenImportPdf(record->path.get(), false)
                                                         : ConvertRecord(*record);
    }
    return record->counted ? record->counted->getPageCount() : 0;
}

}  // extern "C"
