// The printers a test sees: the printers configuration of its machine root,
// and which CUPS server (none unless the test starts one).
#pragma once

#include <filesystem>
#include <string>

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

}  // namespace printertest
