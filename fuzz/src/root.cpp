#include "fuzzsupport/root.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fuzzsupport {
namespace {

std::filesystem::path MakeRoot() {
    const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tolvane-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("tolvane fuzz: mkdtemp");
        std::abort();
    }
    ::setenv("TOLVANE_ROOT", pattern.c_str(), 1);
    return pattern;
}

void RemoveRoot() {
    std::error_code ec;
    std::filesystem::remove_all(PrivateRoot(), ec);
}

}  // namespace

const std::filesystem::path& PrivateRoot() {
    static const std::filesystem::path root = MakeRoot();
    // Registered after root is made, so it runs before root is destroyed.
    [[maybe_unused]] static const bool removal = std::atexit(RemoveRoot) == 0;
    return root;
}

}  // namespace fuzzsupport
