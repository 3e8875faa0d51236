// The printers a test sees: the printers configuration of its machine root,
// and which CUPS server (none unless the test starts one); what a virtual
// printer's job log says.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace printertest {

// Replaces the printers configuration (written whole under a new name and
// renamed into place, as an editor saves it).
void WritePrintersConfig(const std::string& text);
void RemovePrintersConfig();

// Points CUPS at a server (a socket path or host:port). A path that does
// not exist makes CUPS unreachable, so the host's queues stay out.
void UseCupsServer(const std::string& server);

// A CUPS server nobody listens on, inside folder.
void UseNoCups(const std::filesystem::path& folder);

// A job log's lines, each as its fields (key to value; a word without '='
// has an empty value): the job's line, then a line per page.
using JobLogLine = std::map<std::string, std::string>;
std::vector<JobLogLine> ReadJobLog(const std::filesystem::path& path);

// A little-endian field of a page line's page settings, which the log shows
// in hex from offset 14 of the private block on; all ones when it is not
// there.
std::uint32_t PageSettingsField(const std::string& hex, int offset, int bytes);

}  // namespace printertest
