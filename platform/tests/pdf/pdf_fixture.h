// PDF files made for the platform tests with cairo's PDF surface.
#pragma once

#include <filesystem>

namespace piececore_test {

// One page of width x height points: the left half red, the right half blue.
void WriteHalvesPdf(const std::filesystem::path& path, double width, double height);
// A copy that forbids printing (made with qpdf).
void ForbidPrinting(const std::filesystem::path& in, const std::filesystem::path& out);

}  // namespace piececore_test
