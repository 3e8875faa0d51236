// The package life cycle. The platform keeps one package context per
// process; a PackageHandle names it, and every function works on that one
// context whatever handle it is given.
#pragma once

#include "piececore/callbacks.h"
#include "piececore/export.h"
#include "win32/base.h"

struct PackageContext;
using PackageHandle = PackageContext*;

extern "C" {
// Open and create empty the PDF document cache first. Null on failure, with
// the error pair.
PIECECORE_API PackageHandle OpenPackage(const WCHAR* path, ProgressCallback openProgress);
PIECECORE_API PackageHandle CreatePackage();
// The handle is not used: the current package is saved.
PIECECORE_API bool SavePackage(PackageHandle handle, const WCHAR* path,
                               ProgressCallback saveProgress);
// Frees the context (null: nothing to do); always true.
PIECECORE_API bool ClosePackage(PackageHandle handle);

// Second names of the same functions.
PIECECORE_API PackageHandle OpenPackageM(const WCHAR* path, ProgressCallback openProgress);
PIECECORE_API PackageHandle CreatePackageM();
PIECECORE_API bool SavePackageM(PackageHandle handle, const WCHAR* path,
                                ProgressCallback saveProgress);
PIECECORE_API bool ClosePackageM(PackageHandle handle);
}
