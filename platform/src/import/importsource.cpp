#include "import/importsource.h"

#include <string>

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

// True when the temporary folder holds a file that a source of this name is
// exported to.
bool TempFileTaken(const std::u16string& name) {
    std::u16string folder;
    return TempFolderPath(folder) &&
           GetFileAttributesW((folder + name + u".pdf").c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A name that neither the document nor the temporary folder has.
bool FreeSourceName(IPdfSourceList& sources, std::u16string& name) {
    for (;; ++g_sourceNameCounter) {
        name = win32::Format(u"pdf_%u", g_sourceNameCounter);
        bool taken = false;
        if (!SourceNameTaken(sources, name, taken)) return false;
        if (!taken && !TempFileTaken(name)) return true;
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
