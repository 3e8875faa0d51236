// The seed generators: each is a program given its corpus folder, writing
// one file per seed. Files of other names in the folder (inputs kept from
// fuzzing runs) stay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fuzzsupport {

class SeedFolder {
public:
    // The folder from the command line; exits with a usage message without one.
    SeedFolder(int argc, char** argv);

    void Add(const std::string& name, std::string_view bytes) const;
    void Add(const std::string& name, std::span<const std::uint8_t> bytes) const;

private:
    std::filesystem::path m_folder;
};

}  // namespace fuzzsupport
