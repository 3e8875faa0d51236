// Cases that need a process of their own (state that lives once per process,
// such as the managed runtime) run as tests of their own in a child process
// of the test program.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

struct FreshCase {
    const char* name;
    void (*body)();
};

// In a child started by RunFreshCase: registers its case as the test
// "FreshRuntime.<name>". Call once, during static initialisation.
bool RegisterFreshCase(const FreshCase* cases, std::size_t count);

// Runs the named case in a child process. True when the child ran that test
// and it passed; output receives what the child printed.
bool RunFreshCase(const char* name, std::string& output);

}  // namespace testsupport
