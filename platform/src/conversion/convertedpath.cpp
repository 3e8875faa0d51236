// Where converted PDFs go: unique files of the process's private temporary
// folder, named after the document.
#include <cerrno>
#include <climits>
#include <string>

#include "base/errorstate.h"
#include "base/pathname.h"
#include "base/tempfolder.h"
#include "conversion/conversion.h"
#include "import/importdoc.h"
#include "piececore/errors.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace piececore {

namespace {

// Moves on with every name made, so that two documents of one base name
// never share a file.
unsigned int g_convertedCounter = 0;

// True when Linux takes the file name and the path it makes.
bool FitsFileSystem(const std::u16string& fileName, const std::u16string& path) {
    return win32::ToLinuxPath(fileName).size() <= NAME_MAX &&
           win32::ToLinuxPath(path).size() < PATH_MAX;
}

bool Exists(const std::u16string& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

HeapText MakeConvertedPdfPath(const ImportDoc& record) {
    PathName name;
    std::u16string folder;
    if (!SplitPathName(record.path.get(), name) || !TempFolderPath(folder)) return nullptr;
    std::u16string path;
    do {
        const std::u16string fileName = name.base + win32::Format(u"-%u.pdf", g_convertedCounter++);
        path = folder + fileName;
        if (!FitsFileSystem(fileName, path)) {
            SetLastPlatformError(ERRCAT_SYSTEM, ENAMETOOLONG);
            return nullptr;
        }
    } while (Exists(path));
    HeapText copy;
    if (!CopyHeapText(path.c_str(), copy)) return nullptr;
    return copy;
}

ConvertedPdf::~ConvertedPdf() {
    if (m_path && !m_keep) DeleteFileW(m_path.get());
}

}  // namespace piececore
