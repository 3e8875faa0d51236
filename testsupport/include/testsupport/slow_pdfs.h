// PDF files whose pages take seconds to draw from a file of a few kilobytes,
// for tests of what the application does while a page draws.
#pragma once

#include <filesystem>

namespace testsupport {

// Writes count A4 pages, each filling a one-point square `thousands` x 1000
// times through a form it shows again and again; false when it cannot be
// written.
bool WriteSlowPdf(const std::filesystem::path& path, int count, int thousands);

}  // namespace testsupport
