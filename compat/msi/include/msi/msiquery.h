// The installer database calls. A package is a SQLite database with the
// tables Property (Property, Value), File (File, Directory, FileName,
// Attributes, Data) and Registry (Registry, Root, Key, Name, Value). Views
// take the query forms SELECT * FROM <table> [WHERE <column> = '<text>'];
// anything else is ERROR_BAD_QUERY_SYNTAX. Binary fields read as empty text.
#pragma once

#include <cstdint>

#include "msi/errors.h"
#include "msi/export.h"
#include "win32/base.h"

using MSIHANDLE = std::uint32_t;

// The persist argument of MsiOpenDatabaseW: only read-only opening is served.
inline const LPCWSTR MSIDBOPEN_READONLY = nullptr;

extern "C" {
// ERROR_OPEN_FAILED when the file is missing or is not a package;
// ERROR_INVALID_PARAMETER for another persist mode or a null argument.
MSICOMPAT_API UINT MsiOpenDatabaseW(LPCWSTR path, LPCWSTR persist, MSIHANDLE* database);
MSICOMPAT_API UINT MsiDatabaseOpenViewW(MSIHANDLE database, LPCWSTR query, MSIHANDLE* view);
// The record argument (query parameters) must be 0.
MSICOMPAT_API UINT MsiViewExecute(MSIHANDLE view, MSIHANDLE record);
// ERROR_NO_MORE_ITEMS after the last row.
MSICOMPAT_API UINT MsiViewFetch(MSIHANDLE view, MSIHANDLE* record);
// 0xFFFFFFFF for a handle that is not a record.
MSICOMPAT_API UINT MsiRecordGetFieldCount(MSIHANDLE record);
// Fields count from 1. *size holds the buffer's size in characters and
// receives the text's length; a text that does not fit is cut to size - 1
// characters and gives ERROR_MORE_DATA.
MSICOMPAT_API UINT MsiRecordGetStringW(MSIHANDLE record, UINT field, LPWSTR buffer, DWORD* size);
MSICOMPAT_API UINT MsiCloseHandle(MSIHANDLE handle);
}
