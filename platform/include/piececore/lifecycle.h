// Start and end of the platform, and the product version and copyright.
#pragma once

#include "piececore/export.h"
#include "win32/base.h"

extern "C" {
// COM, the package library's runtime, the build information library and the
// print context, in this order; false with the error pair at the first
// failing step.
PIECECORE_API bool Initialize();
PIECECORE_API void Finalize();

// Forward to the build information library. GetSystemVersion answers true
// once the forward was made; numbers that cannot be read stay unchanged.
PIECECORE_API bool GetSystemVersion(int& major, int& minor, int& build, int& revision);
// A malloc'ed copy of the copyright text (freed with free), or null.
PIECECORE_API WCHAR* GetCopyright();
}
