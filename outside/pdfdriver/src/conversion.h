// One conversion of a document to PDF: the source copied into a private work
// folder, converted there by the office converter (or taken from the cache),
// and the PDF moved to the output path once complete.
#pragma once

#include <string>

#include "driver_values.h"

namespace PdfDrv::detail {

// 0 or a PtlDrvErrorCode. Paths are UTF-8; a relative source is taken from
// the current folder.
int ConvertDocument(const std::string& source, const std::string& output,
                    const DriverValues& values);

}  // namespace PdfDrv::detail
