// The text of an address CSV file: read whole (bounded), decoded by its
// declared encoding, with Windows text-mode line ends.
#pragma once

#include <string>

#include "document/csvload.h"

// CSVERROR_NONE with the decoded text, or the error of a file that cannot be
// read (1) or has the wrong byte-order mark (1 or 7).
CSVERROR ReadCsvText(const WCHAR* path, STRING_CODE code, std::u16string& text);
