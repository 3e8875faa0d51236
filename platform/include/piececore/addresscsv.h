// The address CSV of the package: one stored CSV file with its encoding. The
// application reads and parses CSV files itself; the platform stores the
// file, removes it, writes it back to a path and answers its encoding.
#pragma once

#include <cstdint>

#include "piececore/callbacks.h"
#include "piececore/export.h"
#include "win32/base.h"

// The encoding of an address CSV.
enum STRING_CODE : std::uint32_t {
    STRING_CODE_ANSI = 0xA0,  // the Japanese code page
    STRING_CODE_UTF16LE = 0xA1,
    STRING_CODE_UTF16BE = 0xA2,
    STRING_CODE_UTF8 = 0xA3,
};

extern "C" {
// Stores the CSV file of an import record (of CSV kind) as the package's
// address CSV with its encoding and makes it the document's address data.
// progress (may be null) is called with 0.0 first (1: stop, true without
// importing) and with 100.0 at the end. False with (1, 4) for a null record
// or a code outside STRING_CODE; false without an error for a record of
// another kind or without a path, or with no current document.
PIECECORE_API bool ImportAddressCsv(void* doc, STRING_CODE code, ProgressCallback progress);
// Removes the stored CSV; (1, 2) when none is stored.
PIECECORE_API bool DeleteAddressCsv();
// Writes the stored CSV to path, replacing a file there; (1, 2) when none
// is stored.
PIECECORE_API bool GetCsvData(WCHAR*& path);
// The stored CSV's encoding; an encoding the platform does not know leaves
// code unchanged. (1, 2) when none is stored.
PIECECORE_API bool GetCsvEncode(STRING_CODE& code);
}
