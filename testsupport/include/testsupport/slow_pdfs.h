// PDF files whose pages take seconds to draw from a file of a few kilobytes,
// for tests of what the application does while a page draws.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>

namespace testsupport {

// Writes count A4 pages, each filling a one-point square `thousands` x 1000
// times through a form it shows again and again; false when it cannot be
// written.
bool WriteSlowPdf(const std::filesystem::path& path, int count, int thousands);

// The processes this one started that still run (its page renderers among
// them), with the processor time each has used.
std::map<pid_t, std::chrono::milliseconds> ChildProcessorTimes();

}  // namespace testsupport
