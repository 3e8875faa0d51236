// Product version and copyright text of the installed system, read from this
// library's own version record.
#pragma once

#include "win32/base.h"

#define BUILDINFO_API __attribute__((visibility("default")))

extern "C" {
// Fills the numbers of the product version; those it cannot read stay as they were.
BUILDINFO_API void GetSystemVersion(int* major, int* minor, int* build, int* revision);
// malloc'ed copy of the copyright text (free it with free), or null.
BUILDINFO_API WCHAR* GetCopyright();
}
