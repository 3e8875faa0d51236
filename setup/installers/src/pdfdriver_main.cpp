// The PDF driver installer (the setup's payload 130, run as pdfdrv.exe).
#include <cstdio>
#include <cstdlib>

#include "installers/installers.h"

// Reads its payloads from its own executable. With PATH unset the search path is empty, so soffice
// is never found and a finished install returns the converter-missing status.
int main(int argc, char** argv) {
    const auto files = payload::Archive::Open("/proc/self/exe");
    if (!files) {
        std::fprintf(stderr, "PDF driver installer: its files are missing\n");
        return 1;
    }
    const char* path = std::getenv("PATH");
    return installers::InstallPdfDriver(*files, std::vector<std::string>(argv + 1, argv + argc),
                                        path == nullptr ? "" : path);
}
