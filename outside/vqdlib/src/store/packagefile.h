// Reading and writing whole package files.
#pragma once

#include <string>

#include "filelock.h"
#include "model.h"
#include "progress.h"

namespace vqd {

// Reads the package file that lock holds into doc: refuses a file that is
// not a package, of another format version or damaged (VQD_E_BADFORMAT),
// and stops with E_ABORT when progress asks.
HRESULT LoadPackage(const FileLock& lock, Document& doc, const Progress& progress);

// Writes doc to path atomically through a temporary file in the same folder
// (locked, flushed, then renamed over path), first removing those that saves
// which died left there. On success lock holds the new file and the files
// the document carries are read from it; on failure path is as it was and no
// temporary file remains.
HRESULT SavePackage(const std::string& path, const Document& doc, FileLock& lock,
                    const Progress& progress);

}  // namespace vqd
