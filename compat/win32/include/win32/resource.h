// String resources. Where a Windows module keeps a string table among its
// resources, a module here exports one function under the name
// TOLVANE_STRING_RESOURCE_ENTRY: given a string id, the zero-terminated text
// (living as long as the module stays loaded), or null when it has none.
#pragma once

#include "win32/base.h"

#define TOLVANE_STRING_RESOURCE_ENTRY "TolvaneStringResource"

// The type of a module's string-table entry point.
using TolvaneStringResourceFn = const WCHAR* (*)(UINT id);

// Other resources: a module exports one function under the name
// TOLVANE_RESOURCE_ENTRY that, given a type (a MAKEINTRESOURCEW number or a
// type name) and a numeric id, returns the resource's record (living as long
// as the module stays loaded), or null when it has none.
#define TOLVANE_RESOURCE_ENTRY "TolvaneResourceData"
struct TOLVANE_RESOURCE {
    const void* data;
    DWORD size;
};
using TolvaneResourceFn = const TOLVANE_RESOURCE* (*)(LPCWSTR type, UINT id);

using HRSRC = const TOLVANE_RESOURCE*;
using HGLOBAL = const TOLVANE_RESOURCE*;

// A number in place of a resource name or type, and the test for one.
inline LPCWSTR MAKEINTRESOURCEW(UINT_PTR id) {
    return reinterpret_cast<LPCWSTR>(id & 0xFFFF);
}
inline bool IS_INTRESOURCE(LPCWSTR name) {
    return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0;
}
inline const LPCWSTR RT_BITMAP = MAKEINTRESOURCEW(2);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

extern "C" {
// Copies string id of the module into buffer, cut to bufferMax - 1 units and
// terminated; returns the units copied. 0 with ERROR_INVALID_PARAMETER (no
// buffer or bufferMax below 1), ERROR_RESOURCE_TYPE_NOT_FOUND (the module has
// no string table, or no module) or ERROR_RESOURCE_NAME_NOT_FOUND (no such
// string); an empty string is copied as an empty text and also gives 0.
WIN32COMPAT_API int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int bufferMax);
// A resource of the module by numeric name (MAKEINTRESOURCEW) and type; null
// with ERROR_RESOURCE_TYPE_NOT_FOUND (no module or no resources) or
// ERROR_RESOURCE_NAME_NOT_FOUND (no such resource, or a name that is not a
// number).
WIN32COMPAT_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
WIN32COMPAT_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
WIN32COMPAT_API LPVOID LockResource(HGLOBAL resource);
WIN32COMPAT_API DWORD SizeofResource(HMODULE module, HRSRC resource);
}
