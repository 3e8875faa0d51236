// setup-pack <out> <program> <id>=<file>...
// Copies the program to out and appends the files as its payload archive.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "payload/archive.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: setup-pack <out> <program> <id>=<file>...\n");
        return 2;
    }
    std::vector<std::pair<std::uint32_t, std::string>> files;
    for (int i = 3; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "setup-pack: %s is not <id>=<file>\n", argv[i]);
            return 2;
        }
        // Splits at the first '=', so a path may itself hold '='. strtoul reads the id in base 10,
        // so "12=a=b" gives id 12 and file a=b, and a non-numeric id such as "x=a" gives 0.
        files.emplace_back(std::strtoul(argument.substr(0, equals).c_str(), nullptr, 10),
                           argument.substr(equals + 1));
    }
    std::error_code ec;
    std::filesystem::copy_file(argv[2], argv[1], std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec || !payload::AppendArchive(argv[1], files)) {
        std::fprintf(stderr, "setup-pack: cannot write %s\n", argv[1]);
        std::filesystem::remove(argv[1], ec);
        return 1;
    }
    return 0;
}
