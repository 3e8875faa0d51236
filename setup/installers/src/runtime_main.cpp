// The runtime installer (the setup's payload 129, run as net4.exe).
#include <cstdio>

#include "installers/installers.h"
#include "msi/errors.h"
#include "msi/exitstatus.h"

// A missing archive gives the same install-failure status as a failed install, so the caller reads
// one status either way.
int main(int argc, char** argv) {
    const auto files = payload::Archive::Open("/proc/self/exe");
    if (!files) {
        std::fprintf(stderr, "runtime installer: its files are missing\n");
        return msi::ExitStatusOf(ERROR_INSTALL_FAILURE);
    }
    return installers::InstallRuntime(*files, std::vector<std::string>(argv + 1, argv + argc));
}
