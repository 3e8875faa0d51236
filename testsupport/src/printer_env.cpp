#include "testsupport/printer_env.h"

#include <cups/cups.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "win32/folders.h"

namespace printertest {
namespace {

std::filesystem::path ConfigPath() {
    return std::filesystem::path(win32::LocationPath(win32::Location::CommonAppData)) /
           "printers.conf";
}

}  // namespace

void WritePrintersConfig(const std::string& text) {
    const auto path = ConfigPath();
    const auto temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

void RemovePrintersConfig() {
    std::error_code ec;
    std::filesystem::remove(ConfigPath(), ec);
}

void UseCupsServer(const std::string& server) {
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // forget the server and connection in use
}

void UseNoCups(const std::filesystem::path& folder) {
    UseCupsServer((folder / "no-cups.sock").string());
}

}  // namespace printertest
