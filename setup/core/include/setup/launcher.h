// Starting an installer and waiting for it, with an argument list (never a
// shell). The installer runs with the setup's own rights: a per-user setup
// installs as its user, a setup run as root as root.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace setup {

class Launcher {
public:
    virtual ~Launcher() = default;
    // The exit status, or nothing when the program could not be started (or
    // did not end by itself).
    virtual std::optional<int> Run(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& folder) = 0;
};

class ProcessLauncher final : public Launcher {
public:
    std::optional<int> Run(const std::string& program, const std::vector<std::string>& args,
                           const std::string& folder) override;
};

}  // namespace setup
