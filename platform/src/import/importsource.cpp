#include "import/importsource.h"

#include <string>

#include "base/errorstate.h"
#include "base/tasktext.h"
#include "base/tempfolder.h"
#include "package/packagecall.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace piececore {

namespace {

// Moves on only past names in use, never back.
unsigned int g_sourceNameCounter = 0;

// Whether a source of the list has name; false with (7, result) when a name
// cannot be read.
bool SourceNameTaken(IPdfSourceList& sources, std::u16string_view name, bool& taken) {
    LONG count = 0;
    if (!PackageOk(sources.GetCount(&count))) return false;
    taken = false;
    for (LONG i = 0; i < count && !taken; ++i) {
        IPdfSourcePtr source;
        TaskText held;
        if (!PackageGave(sources.GetSource(i, &source), source) ||
            !PackageOk(ReadTaskText([&](WCHAR** out) { return source->GetName(out); }, held))) {
            return false;
        }
        taken = held && win32::WideView(held.get()) == name;
    }
    return true;
}

// Whether the temporary folder holds a file that a source of this name is
// exported to; false with (6, system error) when that cannot be told.
bool TempFileTaken(const std::u16string& name, bool& taken) {
    std::u16string folder;
    if (!TempFolderPath(folder)) return false;
    taken = GetFileAttributesW((folder + name + u".pdf").c_str()) != INVALID_FILE_ATTRIBUTES;
    const DWORD error = taken ? ERROR_SUCCESS : GetLastError();
    if (taken || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    SetLastSystemError();
    return false;
}

// A name that neither the document nor the temporary folder has.
bool FreeSourceName(IPdfSourceList& sources, std::u16string& name) {
    for (;; ++g_sourceNameCounter) {
        name = win32::Format(u"pdf_%u", g_sourceNameCounter);
        bool taken = false;
        if (!SourceNameTaken(sources, name, taken)) return false;
        if (!taken && !TempFileTaken(name, taken)) return false;
        if (!taken) return true;
    }
}

}  // namespace

bool RegisterImportSource(DocumentAccessor& accessor, const WCHAR* path) {
    std::u16string name;
    if (!FreeSourceName(*accessor.pdfSources, name)) return false;
    SetLastPlatformError(ERRCAT_APPLICATION, 0);
    IPdfSourceListPtr sources;
    return PackageGave(accessor.document->GetPdfSources(&sources), sources) &&
           PackageOk(sources->AddSource(name.c_str(), path, &accessor.lastSource));
}

}  // namespace piececore
