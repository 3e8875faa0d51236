// The start of one stream of a compound file (the container of legacy
// office documents), read within bounds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace PdfDrv::detail {

// The first bytes (at most count, which is at most 64) of the stream called
// name (UTF-16LE, without terminator) in the compound file open at fd;
// nothing when the file is no well-formed compound file or has no such
// stream.
std::optional<std::string> ReadCompoundStreamHead(int fd, std::u16string_view name,
                                                  std::size_t count);

}  // namespace PdfDrv::detail
