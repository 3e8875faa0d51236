#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "file_copy.h"
#include "win32/unique_fd.h"

extern char** environ;

namespace PdfDrv::detail {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Killed processes take a moment to end; one that does not within this is
// left to the system.
constexpr milliseconds kGroupGoneWait{5000};

// A pipe whose ends close on exec.
struct Pipe {
    Pipe() {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = win32::UniqueFd(fds[0]);
            write = win32::UniqueFd(fds[1]);
        }
    }
    explicit operator bool() const { return read && write; }

    win32::UniqueFd read;
    win32::UniqueFd write;
};

// What the forked processes need, made before the fork: after it they only
// make system calls.
struct Launch {
    std::string program;
    std::vector<char*> argv;
    std::vector<char*> envp;
    const char* logPath = nullptr;
    int lifeRead = -1;    // end of file once the parent process is gone
    int errorWrite = -1;  // takes the errno of a failed exec
};

// The program's file: args[0] as given when it names a folder, else the
// first executable of that name in PATH; empty when there is none.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const std::string folder(folders.substr(0, colon));
        folders.remove_prefix(std::min(colon + 1, folders.size()));
        std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The application's environment without what was meant for the
// application's own process alone: libraries preloaded into it (a language
// library, a sanitizer's run-time) and the sanitizers' options.
std::vector<char*> ProgramEnvironment() {
    constexpr std::string_view kOwn[] = {
        "LD_PRELOAD=", "ASAN_OPTIONS=", "LSAN_OPTIONS=", "UBSAN_OPTIONS="};
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const bool own = std::any_of(std::begin(kOwn), std::end(kOwn), [&](std::string_view name) {
            return variable.substr(0, name.size()) == name;
        });
        if (!own) envp.push_back(*entry);
    }
    envp.push_back(nullptr);
    return envp;
}

// Hands the errno of a failed start to the parent and ends.
[[noreturn]] void FailStart(int errorWrite) {
    const int error = errno;
    const ssize_t written = ::write(errorWrite, &error, sizeof error);
    static_cast<void>(written);
    ::_exit(127);
}

// The program itself: its input from /dev/null, its output and errors into
// the log, default signal handling.
[[noreturn]] void RunProgram(const Launch& launch) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(launch.logPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
        FailStart(launch.errorWrite);
    ::close(in);
    ::close(out);
    ::execve(launch.program.c_str(), launch.argv.data(), launch.envp.data());
    FailStart(launch.errorWrite);
}

// Ends the watcher as the program ended: with its exit code, or by its
// signal.
[[noreturn]] void EndLike(int status) {
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        ::kill(::getpid(), WTERMSIG(status));
        ::_exit(128 + WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// The leader of the group: starts the program and watches both it and the
// parent process. When the parent is gone (however it ended) the whole
// group is killed, so no converter outlives the application.
[[noreturn]] void Watch(const Launch& launch) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP) ::signal(sig, SIG_DFL);
    }
    const pid_t program = ::fork();
    if (program < 0) FailStart(launch.errorWrite);
    if (program == 0) RunProgram(launch);
    ::close(launch.errorWrite);
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, program, 0));
    pollfd watched[2] = {{launch.lifeRead, POLLIN, 0}, {ended, POLLIN, 0}};
    for (;;) {
        // Without a process descriptor the program is looked at now and then.
        const int r = ::poll(watched, ended >= 0 ? 2 : 1, ended >= 0 ? -1 : 20);
        if (r > 0 && watched[0].revents != 0) ::kill(0, SIGKILL);
        int status = 0;
        const pid_t done = ::waitpid(program, &status, WNOHANG);
        if (done == program) EndLike(status);
        if (done < 0 && errno != EINTR) ::_exit(127);
    }
}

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

    Launch launch;
    launch.program = FindProgram(args[0]);
    if (launch.program.empty()) {
        outcome.status = ENOENT;
        return outcome;
    }
    launch.argv = std::move(argv);
    launch.envp = ProgramEnvironment();
    launch.logPath = logPath.c_str();
    Pipe life;
    Pipe error;
    if (!life || !error) {
        outcome.status = errno;
        return outcome;
    }
    launch.lifeRead = life.read.get();
    launch.errorWrite = error.write.get();
    const pid_t pid = ::fork();
    if (pid < 0) {
        outcome.status = errno;
        return outcome;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        ::close(life.write.get());
        ::close(error.read.get());
        Watch(launch);
    }
    // Both are in a group of the watcher's by the time either runs.
    ::setpgid(pid, pid);
    life.read = win32::UniqueFd();
    error.write = win32::UniqueFd();
    // Closed on exec: nothing to read once the program runs.
    int failed = 0;
    ssize_t got = 0;
    while ((got = ::read(error.read.get(), &failed, sizeof failed)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof failed)) {
        EndGroup(pid);
        outcome.status = failed;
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
