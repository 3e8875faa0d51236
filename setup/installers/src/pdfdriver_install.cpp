/*
 * Installs or removes the PDF driver's two files, taken by payload ids 1 and 2, in the folder
 * given by /DIR=, appending each step to the optional /LOG= file. Arguments are parsed first, and
 * any unknown one fails the run. After installing, the search path is checked for soffice; without
 * it the files stay but a distinct status is returned.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "installers/installers.h"
#include "setup/pdfdriver_setup.h"

namespace installers {
namespace {

namespace fs = std::filesystem;

constexpr int kInstallFailed = 1;

struct Options {
    std::string folder;
    std::string log;
    bool uninstall = false;
};

// Takes the rest of arg after prefix: with /DIR=/opt/x the value is /opt/x, and a repeated option
// keeps the last value.
bool TakeValue(const std::string& arg, const char* prefix, std::string& value) {
    const std::string start = prefix;
    if (arg.compare(0, start.size(), start) != 0) return false;
    value = arg.substr(start.size());
    return true;
}

std::optional<Options> ParseArguments(const std::vector<std::string>& args) {
    Options options;
    for (const std::string& arg : args) {
        if (arg == "/VERYSILENT" || arg == "/SUPPRESSMSGBOXES" || arg == "/NORESTART") continue;
        if (arg == "/UNINSTALL") {
            options.uninstall = true;
            continue;
        }
        if (!TakeValue(arg, "/DIR=", options.folder) && !TakeValue(arg, "/LOG=", options.log))
            return std::nullopt;
    }
    // The folder is required and must be absolute, so a relative /DIR= fails.
    if (options.folder.empty() || options.folder.front() != '/') return std::nullopt;
    return options;
}

constexpr std::pair<std::uint32_t, const char*> kParts[] = {{1, kPdfDriverFile},
                                                            {2, kPdfDriverSettingsFile}};

int Uninstall(const Options& options, std::ofstream& log) {
    for (const auto& [id, name] : kParts) {
        const std::string target = options.folder + "/" + name;
        std::error_code ec;
        // A part that is already absent removes nothing and sets no error, so uninstalling twice
        // succeeds. The first real error stops the loop, leaving earlier removals done.
        if (fs::remove(target, ec)) log << "removed " << target << "\n";
        if (ec) return kInstallFailed;
    }
    return 0;
}

}  // namespace

bool IsOnSearchPath(const std::string& program, const std::string& searchPath) {
    std::size_t start = 0;
    // The <= lets a trailing ':' yield a last, empty folder that is skipped. With "/usr/bin:" only
    // /usr/bin is tried, and an empty path finds nothing.
    while (start <= searchPath.size()) {
        const std::size_t end = searchPath.find(':', start);
        const std::string folder = searchPath.substr(start, end - start);
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

int InstallPdfDriver(const payload::Archive& files, const std::vector<std::string>& args,
                     const std::string& searchPath) {
    const auto options = ParseArguments(args);
    if (!options) return kInstallFailed;
    std::ofstream log;
    // Without /LOG= the stream stays closed and writes to it are dropped.
    if (!options->log.empty()) log.open(options->log, std::ios::app);
    if (options->uninstall) return Uninstall(*options, log);
    std::error_code ec;
    // A folder that cannot be made shows up as a failed extraction below.
    fs::create_directories(options->folder, ec);
    for (const auto& [id, name] : kParts) {
        const std::string target = options->folder + "/" + name;
        if (files.ExtractTo(id, target, 0755) != payload::Extracted::Ok) {
            log << "cannot install " << target << "\n";
            return kInstallFailed;
        }
        log << "installed " << target << "\n";
    }
    if (!IsOnSearchPath("soffice", searchPath)) {
        log << setup::kConverterMissingText << "\n";
        std::fprintf(stderr, "%s\n", setup::kConverterMissingText);
        return setup::kPdfDriverWithoutConverter;
    }
    return 0;
}

}  // namespace installers
