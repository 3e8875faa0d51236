/*
 * Gives each fuzzing process its own root folder, made on the first PrivateRoot call and exported
 * as TOLVANE_ROOT. The folder is under /dev/shm when that is writable, otherwise under the system
 * temp folder, and it is named by the prefix, the process id and a random suffix. Before making a
 * new folder, MakeRoot removes older prefixed folders whose process is gone. An atexit handler
 * deletes the folder at a normal exit.
 */
#include "fuzzsupport/root.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzsupport {
namespace {

constexpr std::string_view kPrefix = "tolvane-fuzz-";

// Roots of processes that are gone: a crash or a time-out ends a fuzzing
// process without its exit handlers.
void RemoveLeftRoots(const std::filesystem::path& base) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kPrefix)) continue;
        // atoi stops at the dash after the id, so "tolvane-fuzz-1234-a1B2c3" gives 1234; a name
        // without digits gives 0 and is skipped.
        const pid_t pid = std::atoi(name.c_str() + kPrefix.size());
        // Signal 0 only probes. Only ESRCH (no such process) removes the folder, so EPERM for a
        // live process of another user keeps it.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }
}

std::filesystem::path MakeRoot() {
    const std::filesystem::path base = ::access("/dev/shm", W_OK) == 0
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    RemoveLeftRoots(base);
    std::string pattern =
        (base / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp fills the six X in place, so pattern then holds the created path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("tolvane fuzz: mkdtemp");
        std::abort();
    }
    ::setenv("TOLVANE_ROOT", pattern.c_str(), 1);
    return pattern;
}

void RemoveRoot() {
    std::error_code ec;
    // The error_code form keeps a failed removal during exit from throwing.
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
