// A program run in a process group of its own, under a time-out.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace PdfDrv::detail {

struct ProcessOutcome {
    enum class End { Exited, Signalled, TimedOut, NotStarted };
    End end = End::NotStarted;
    // The exit code, the signal, or the errno of the failed start.
    int status = 0;
};

// Runs args[0] (looked up in PATH) with args and no shell, in a new process
// group, its input from /dev/null and its output and errors into logPath.
// Past the time-out the whole group is killed. Whatever the end, no process
// of the group is left running on return. The group's leader watches the
// calling process: when it ends, even killed, the group is killed with it.
ProcessOutcome RunInOwnGroup(const std::vector<std::string>& args, const std::string& logPath,
                             std::chrono::milliseconds timeout);

}  // namespace PdfDrv::detail
