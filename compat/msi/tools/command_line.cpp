/*
 * Parses msiexec's arguments into a Command in one pass. /i or /I takes the single target, the
 * four quiet and no-restart options are dropped, and every other argument must be NAME=value.
 * After the pass the target is classified: a leading '{' makes it a product code for maintenance,
 * and anything else is a package path.
 */
#include "command_line.h"

#include <strings.h>

#include <string_view>

namespace msi::tool {
namespace {

// argc includes the program name, so at most 63 options are accepted.
constexpr int kMaxArguments = 64;

bool IsOption(std::string_view argument, const char* name) {
    // The comparison ignores case, so /QN and /NoRestart are dropped too; the copy gives
    // strcasecmp a terminated string.
    return ::strcasecmp(std::string(argument).c_str(), name) == 0;
}

bool IsIgnored(std::string_view argument) {
    for (const char* name : {"/norestart", "/quiet", "/qn", "/passive"}) {
        if (IsOption(argument, name)) return true;
    }
    return false;
}

void SplitTransforms(const std::string& list, std::vector<std::string>& transforms) {
    std::size_t start = 0;
    // Example: "lang.mst;b.mst" yields lang.mst and b.mst. Empty pieces, as in "a;;b" or after a
    // trailing ';', are skipped, and an empty list adds nothing. When end is npos, substr takes
    // the rest of the list.
    while (start <= list.size()) {
        const std::size_t end = list.find(';', start);
        const std::string name = list.substr(start, end - start);
        if (!name.empty()) transforms.push_back(name);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

bool AddProperty(std::string_view argument, Command& command) {
    const std::size_t equals = argument.find('=');
    // Rejects an argument with no '=' or with an empty name such as "=1"; an empty value, as in
    // "A=", is kept.
    if (equals == 0 || equals == std::string_view::npos) return false;
    const std::string name(argument.substr(0, equals));
    const std::string value(argument.substr(equals + 1));
    if (name == "TRANSFORMS") {
        SplitTransforms(value, command.install.transforms);
    } else if (name == "REMOVE" && value == "ALL") {
        command.maintenance = Maintenance::Remove;
    } else if (name == "REINSTALL" && value == "ALL") {
        command.maintenance = Maintenance::Repair;
    } else {
        command.install.properties[name] = value;
    }
    return true;
}

}  // namespace

std::optional<Command> ParseCommandLine(int argc, const char* const* argv) {
    if (argc > kMaxArguments) return std::nullopt;
    Command command;
    std::string target;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.size() >= 2 && argument[0] == '/' &&
            (argument[1] == 'i' || argument[1] == 'I')) {
            if (!target.empty()) return std::nullopt;
            if (argument.size() > 2) {
                target = argument.substr(2);
            } else if (i + 1 < argc) {
                target = argv[++i];
            }
            if (target.empty()) return std::nullopt;
        } else if (!IsIgnored(argument) && !AddProperty(argument, command)) {
            return std::nullopt;
        }
    }
    if (target.empty()) return std::nullopt;
    if (target.front() == '{') {
        command.productCode = target;
    } else {
        command.install.package = target;
    }
    return command;
}

}  // namespace msi::tool
