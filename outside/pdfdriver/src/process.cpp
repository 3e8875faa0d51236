#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "file_copy.h"

extern char** environ;

namespace PdfDrv::detail {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Killed processes take a moment to end; one that does not within this is
// left to the system.
constexpr milliseconds kGroupGoneWait{5000};

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&m_attr);
        posix_spawn_file_actions_init(&m_actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // A new group led by the child, default signal handling, nothing blocked.
    bool Prepare(const std::string& logPath) {
        sigset_t none;
        sigset_t defaults;
        sigemptyset(&none);
        sigfillset(&defaults);
        const short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        return posix_spawnattr_setflags(&m_attr, flags) == 0 &&
               posix_spawnattr_setpgroup(&m_attr, 0) == 0 &&
               posix_spawnattr_setsigmask(&m_attr, &none) == 0 &&
               posix_spawnattr_setsigdefault(&m_attr, &defaults) == 0 &&
               posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&m_actions, 1, logPath.c_str(),
                                                O_WRONLY | O_CREAT | O_TRUNC, 0600) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, 1, 2) == 0;
    }
    const posix_spawnattr_t* attr() const { return &m_attr; }
    const posix_spawn_file_actions_t* actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attr{};
    posix_spawn_file_actions_t m_actions{};
};

// Waits until the child has ended, leaving it unreaped so that its process
// group id stays taken; false when it still runs at the deadline.
bool WaitUntil(pid_t pid, Clock::time_point deadline) {
    milliseconds pause{1};
    for (;;) {
        siginfo_t info{};
        const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if ((r == 0 && info.si_pid == pid) || (r < 0 && errno != EINTR)) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, milliseconds{20});
    }
}

// Whether a process of the group still runs. Killed members whose parent
// died stay zombies until the system reaps them, which can take seconds;
// a zombie holds nothing, so it does not count.
bool GroupRuns(pid_t group) {
    if (::kill(-group, 0) != 0) return false;
    bool runs = false;
    ForEachEntry("/proc", [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        if (runs || name.find_first_not_of("0123456789") != std::string::npos) return;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // "pid (command) state ppid pgrp ...": the command may hold anything.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) return;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        long parent = 0;
        long processGroup = 0;
        runs = fields >> state >> parent >> processGroup && processGroup == group && state != 'Z';
    });
    return runs;
}

// Kills every process of the group, reaps its leader, and waits (bounded)
// for the others to be gone.
int EndGroup(pid_t leader) {
    ::kill(-leader, SIGKILL);
    int status = 0;
    while (::waitpid(leader, &status, 0) < 0 && errno == EINTR) {
    }
    const Clock::time_point deadline = Clock::now() + kGroupGoneWait;
    while (GroupRuns(leader) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds{5});
    return status;
}

}  // namespace

ProcessOutcome RunInOwnGroup(const std::vector<std::string>& args, const std::string& logPath,
                             milliseconds timeout) {
    ProcessOutcome outcome;
    if (args.empty()) return outcome;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!setup.Prepare(logPath)) {
        outcome.status = ENOMEM;
        return outcome;
    }
    pid_t pid = 0;
    const int started =
        posix_spawnp(&pid, argv[0], setup.actions(), setup.attr(), argv.data(), environ);
    if (started != 0) {
        outcome.status = started;
        return outcome;
    }
    const bool ended = WaitUntil(pid, Clock::now() + timeout);
    // Helpers the program left behind go with it.
    const int status = EndGroup(pid);
    if (!ended) {
        outcome.end = ProcessOutcome::End::TimedOut;
    } else if (WIFEXITED(status)) {
        outcome.end = ProcessOutcome::End::Exited;
        outcome.status = WEXITSTATUS(status);
    } else {
        outcome.end = ProcessOutcome::End::Signalled;
        outcome.status = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return outcome;
}

}  // namespace PdfDrv::detail
