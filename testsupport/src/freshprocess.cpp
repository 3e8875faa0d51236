/*
 * Runs one test case alone in a new copy of the test program. RunFreshCase starts /proc/self/exe
 * with a gtest filter and with the environment variable naming the case. In that child,
 * RegisterFreshCase finds the variable and registers the matching case under the suite
 * FreshProcess, so the case exists only there. The parent collects the child's stdout and stderr
 * through a pipe and waits for it to end.
 */
#include "testsupport/freshprocess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace testsupport {
namespace {

constexpr char kCaseVariable[] = "TOLVANE_FRESH_CASE";

class FreshTest : public testing::Test {
public:
    explicit FreshTest(void (*body)()) : m_body(body) {}
    void TestBody() override { m_body(); }

private:
    void (*m_body)();
};

}  // namespace

// Must run before the tests run; returns false in the parent, where the variable is unset, and
// when no case bears the wanted name.
bool RegisterFreshCase(const FreshCase* cases, std::size_t count) {
    const char* wanted = std::getenv(kCaseVariable);
    if (wanted == nullptr) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(cases[i].name, wanted) != 0) continue;
        void (*body)() = cases[i].body;
        testing::RegisterTest("FreshProcess", cases[i].name, nullptr, nullptr, __FILE__, __LINE__,
                              [body]() -> testing::Test* { return new FreshTest(body); });
        return true;
    }
    return false;
}

bool RunFreshCase(const char* name, std::string& output,
                  const std::vector<std::string>& environment) {
    const std::string filter = std::string("--gtest_filter=FreshProcess.") + name;
    const std::string variable = std::string(kCaseVariable) + "=" + name;
    char* argv[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()),
                    nullptr};
    // The given entries come first: a name's first entry is the one read.
    std::vector<char*> env;
    env.push_back(const_cast<char*>(variable.c_str()));
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    env.push_back(nullptr);

    // Closed on exec, so that a child started at once from another thread
    // holds no end of this pipe.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return false;
    }
    char buffer[4096];
    // End of file comes only once every write end is closed, which is why the parent's copy was
    // closed right after the spawn.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    // Exit status 0 alone is not enough, since a filter that matches no test can also exit with 0;
    // the case's own pass line must be in the output.
    const std::string passed = std::string("[       OK ] FreshProcess.") + name;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           output.find(passed) != std::string::npos;
}

}  // namespace testsupport
