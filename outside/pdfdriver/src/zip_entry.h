// One entry of a zip package read out, within bounds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace PdfDrv::detail {

// The bytes of the entry called name (stored or deflated), when the file is
// a zip package that has it and it holds at most maxSize bytes.
std::optional<std::string> ReadZipEntry(const std::string& path, std::string_view name,
                                        std::size_t maxSize);

}  // namespace PdfDrv::detail
