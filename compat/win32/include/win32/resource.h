// String resources. Where a Windows module keeps a string table among its
// resources, a module here exports one function under the name
// TOLVANE_STRING_RESOURCE_ENTRY: given a string id, the zero-terminated text
// (living as long as the module stays loaded), or null when it has none.
#pragma once

#include "win32/base.h"

#define TOLVANE_STRING_RESOURCE_ENTRY "TolvaneStringResource"

// The type of a module's string-table entry point.
using TolvaneStringResourceFn = const WCHAR* (*)(UINT id);

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

extern "C" {
// Copies string id of the module into buffer, cut to bufferMax - 1 units and
// terminated; returns the units copied. 0 with ERROR_INVALID_PARAMETER (no
// buffer or bufferMax below 1), ERROR_RESOURCE_TYPE_NOT_FOUND (the module has
// no string table, or no module) or ERROR_RESOURCE_NAME_NOT_FOUND (no such
// string); an empty string is copied as an empty text and also gives 0.
WIN32COMPAT_API int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax);
}
