// The text of an address CSV file: read whole (bounded), decoded by its
// byte-order mark or else by its declared encoding, its line ends made line
// feeds.
#pragma once

#include <string>

#include "document/csvload.h"

// CSVERROR_NONE with the decoded text, or the error of a file that cannot be
// read or is not in the declared encoding.
CSVERROR ReadCsvText(const WCHAR* path, STRING_CODE code, std::u16string& text);
