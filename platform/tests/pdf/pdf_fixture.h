// PDF files made for the platform tests with cairo's PDF surface.
#pragma once

#include <filesystem>

namespace piececore_test {

// One page of width x height points: the left half red, the right half blue.
void WriteHalvesPdf(const std::filesystem::path& path, double width, double height);

}  // namespace piececore_test
