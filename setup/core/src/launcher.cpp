/*
 * Starts a program with posix_spawn, optionally in a given folder and with this process's
 * environment, and waits for it. Returns its exit status, or nothing when it could not be started
 * or was ended by a signal.
 */
#include "setup/launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <memory>

extern char** environ;

namespace setup {
namespace {

struct Actions {
    posix_spawn_file_actions_t actions{};
    // The destructor releases the file actions on every return path.
    Actions() { posix_spawn_file_actions_init(&actions); }
    ~Actions() { posix_spawn_file_actions_destroy(&actions); }
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
};

}  // namespace

std::optional<int> ProcessLauncher::Run(const std::string& program,
                                        const std::vector<std::string>& args,
                                        const std::string& folder) {
    std::vector<char*> argv;
    // argv[0] is the program path and the list ends with null. The pointers stay valid while
    // program and args live.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Actions actions;
    // The folder change applies only in the child, so the setup's own working folder is unchanged.
    if (!folder.empty() &&
        posix_spawn_file_actions_addchdir_np(&actions.actions, folder.c_str()) != 0)
        return std::nullopt;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions.actions, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    // A wait interrupted by a signal is retried.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return std::nullopt;
    }
    // posix_spawn reports a failed exec as exit status 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace setup
