// What a source's bytes tell before the converter sees it: the converter
// cannot tell a document that wants a password from a damaged one, and reads
// a zip-based document of any other kind as plain text.
#pragma once

#include <string>
#include <string_view>

namespace PdfDrv::detail {

// 0, PTLDRV_ERR_PASSWORD (an encrypted office document: a compound file
// holding an encrypted package, a legacy document or workbook marked
// encrypted, or an OpenDocument package whose manifest declares encryption),
// or PTLDRV_ERR_UNREADABLE (a .pdf without the PDF header near its start, or
// the extension names a zip-based document but the bytes are neither a zip
// package nor a compound file). extension: lower case, without the dot.
int CheckSource(const std::string& path, std::string_view extension);

}  // namespace PdfDrv::detail
