/*
 * Prepares printer-related surroundings for tests. It writes or removes a printers.conf under the
 * common application data location and points the CUPS library at a chosen server or at a socket
 * path. It also parses job logs into key/value maps and reads little-endian fields from
 * hex-encoded page settings.
 */
#include "testsupport/printer_env.h"

#include <cups/cups.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testsupport/tempdir.h"
#include "win32/folders.h"

namespace printertest {
namespace {

std::filesystem::path ConfigPath() {
    return std::filesystem::path(win32::LocationPath(win32::Location::CommonAppData)) /
           "printers.conf";
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

}  // namespace

// Writes to a sibling ".new" file and then renames it over the target, so readers see either the
// old file or the complete new one. std::filesystem::rename throws if the rename fails.
void WritePrintersConfig(const std::string& text) {
    const auto path = ConfigPath();
    const auto temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream's state is checked after writing, and the file closes at the end of this
        // scope, before the rename.
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

// A missing file is not an error; any error code is ignored.
void RemovePrintersConfig() {
    std::error_code ec;
    std::filesystem::remove(ConfigPath(), ec);
}

void UseCupsServer(const std::string& server) {
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // forget the server and connection in use
}

void UseNoCups(const std::filesystem::path& folder) {
    // Names a socket inside folder as the server, so CUPS calls fail to connect when nothing
    // listens there.
    UseCupsServer((folder / "no-cups.sock").string());
}

// Each line becomes a map of its space-separated key=value words. A word without "=" maps to an
// empty value, and a repeated key keeps its last value. For example, "job=3 copies" gives job to
// "3" and copies to "".
std::vector<JobLogLine> ReadJobLog(const std::filesystem::path& path) {
    std::vector<JobLogLine> lines;
    for (const std::string& line : Split(testsupport::ReadFile(path), '\n')) {
        JobLogLine& fields = lines.emplace_back();
        for (const std::string& word : Split(line, ' ')) {
            const std::size_t equals = word.find('=');
            fields[word.substr(0, equals)] =
                equals == std::string::npos ? std::string() : word.substr(equals + 1);
        }
    }
    return lines;
}

// Reads a little-endian field of the given number of bytes at offset, from hex whose first byte is
// byte 14. Bytes are taken highest first, so each shift moves earlier bytes down. For example, hex
// "3412" with offset 14 and bytes 2 gives 0x1234. Returns 0xFFFFFFFF if the field runs past the
// hex.
std::uint32_t PageSettingsField(const std::string& hex, int offset, int bytes) {
    constexpr int kFirstLogged = 14;
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        const auto at = static_cast<std::size_t>(offset - kFirstLogged + i) * 2;
        if (at + 2 > hex.size()) return 0xFFFFFFFFU;
        value =
            (value << 8) | static_cast<std::uint32_t>(std::stoul(hex.substr(at, 2), nullptr, 16));
    }
    return value;
}

}  // namespace printertest
