// Runs a check that may hang (a call waiting in open(2), an endless read) in
// a child process that is killed after a minute, so that a fault that hangs
// fails the test instead of the whole run; a check that ends does so in a
// second or two, and in well under the minute on a busy machine.
// Header-only.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace testsupport {

// True when check finished in time and found nothing wrong (what it found
// goes to the child's error output).
inline bool InTime(const std::function<std::string()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        const std::string problem = check();
        if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
        ::_exit(problem.empty() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
