// The installer program's command line.
#pragma once

#include <optional>
#include <string>

#include "msi/installer.h"

namespace msi::tool {

struct Command {
    InstallRequest install;   // for /i <package>
    std::string productCode;  // for /I{ProductCode}: the maintenance
    // Chosen on the command line (REINSTALL=ALL, REMOVE=ALL), else asked.
    std::optional<Maintenance> maintenance;
};

// Empty for an unknown option, a missing or second target, or more than 64 arguments.
std::optional<Command> ParseCommandLine(int argc, const char* const* argv);

}  // namespace msi::tool
