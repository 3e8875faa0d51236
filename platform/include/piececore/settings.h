// The settings of a package's mail run. Each function refuses a null handle
// with (1, 4); a package call that fails is recorded as (7, result); with no
// current document a function fails without recording an error.
#pragma once

#include "piececore/export.h"
#include "piececore/package.h"
#include "vqdlib/types.h"

extern "C" {
// kind: MAILPAGETYPE_ENVELOPE or MAILPAGETYPE_ENCLOSURE.
PIECECORE_API bool GetPageSize(PackageHandle handle, MAILPAGETYPE kind, PAPERSIZE* size);
PIECECORE_API bool SetPageSize(PackageHandle handle, MAILPAGETYPE kind, PAPERSIZE size);
PIECECORE_API bool GetMailInputTray(PackageHandle handle, MAILPAGETYPE kind, INPUTTRAY* tray);
PIECECORE_API bool SetMailInputTray(PackageHandle handle, MAILPAGETYPE kind, INPUTTRAY tray);
// kind: MAILPAGETYPE_ENCLOSURE only.
PIECECORE_API bool GetMediaType(PackageHandle handle, MAILPAGETYPE kind, MEDIATYPE* media);
PIECECORE_API bool SetMediaType(PackageHandle handle, MAILPAGETYPE kind, MEDIATYPE media);
PIECECORE_API bool GetDuplex(PackageHandle handle, MAILPAGETYPE kind, DUPLEXTYPE* duplex);
PIECECORE_API bool SetDuplex(PackageHandle handle, MAILPAGETYPE kind, DUPLEXTYPE duplex);
PIECECORE_API bool GetDocPattern(PackageHandle handle, DOCPATTERNTYPE* pattern);
PIECECORE_API bool SetDocPattern(PackageHandle handle, DOCPATTERNTYPE pattern);
// A failing read gives VARIABLEPATTERNTYPE_NONE and true.
PIECECORE_API bool GetVariablePattern(PackageHandle handle, VARIABLEPATTERNTYPE* pattern);
// A value outside 1 to 8 is stored as VARIABLEPATTERNTYPE_NONE.
PIECECORE_API bool SetVariablePattern(PackageHandle handle, VARIABLEPATTERNTYPE pattern);
// A stored value other than 0 or 1 is left in *orientation and fails with (1, 4).
PIECECORE_API bool GetEnvOrientation(PackageHandle handle, ORIENTATION* orientation);
PIECECORE_API bool SetEnvOrientation(PackageHandle handle, ORIENTATION orientation);
// A stored value other than 1 or 2 reads as PERFORATION_0.
PIECECORE_API bool GetPerforation(PackageHandle handle, PERFORATION* perforation);
PIECECORE_API bool SetPerforation(PackageHandle handle, PERFORATION perforation);

// The pages of all mails; *count is -1 (and the result false) on failure.
PIECECORE_API bool GetMailsAllPageCount(PackageHandle handle, int* count);
}
