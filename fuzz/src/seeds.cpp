/*
 * Writes seed files into the corpus folder named by the only command-line argument, creating the
 * folder when it is missing. Each Add writes one file, and the byte-span form forwards to the
 * string form.
 */
#include "fuzzsupport/seeds.h"

#include <cstdio>
#include <cstdlib>

#include "testsupport/tempdir.h"

namespace fuzzsupport {

SeedFolder::SeedFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argc > 0 ? argv[0] : "seeds");
        std::exit(2);
    }
    m_folder = argv[1];
    // Leaves an existing folder and its other files as they are.
    std::filesystem::create_directories(m_folder);
}

void SeedFolder::Add(const std::string& name, std::string_view bytes) const {
    testsupport::WriteFile(m_folder / name, std::string(bytes));
}

void SeedFolder::Add(const std::string& name, std::span<const std::uint8_t> bytes) const {
    Add(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace fuzzsupport
