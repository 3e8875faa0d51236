// Cases that need a process of their own (state that lives once per process,
// such as the managed runtime, or a second process beside the test's) run as
// tests of their own in a child process of the test program. A normal run
// does not list them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct FreshCase {
    const char* name;
    void (*body)();
};

// In a child started by RunFreshCase: registers its case as the test
// "FreshProcess.<name>". Call once, during static initialisation.
bool RegisterFreshCase(const FreshCase* cases, std::size_t count);

// Runs the named case in a child process, with environment entries
// ("NAME=value") set on top of this process's. True when the child ran that
// test and it passed; output receives what the child printed.
bool RunFreshCase(const char* name, std::string& output,
                  const std::vector<std::string>& environment = {});

}  // namespace testsupport
