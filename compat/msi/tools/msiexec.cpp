// msiexec /i <package> [PROPERTY=value ...]   install (TRANSFORMS=a.mst;b.mst)
// msiexec /I{ProductCode} [PROPERTY=value ...] maintenance: REINSTALL=ALL
//     repairs, REMOVE=ALL removes; without either the choice is asked on the
//     terminal (standard input; its end cancels).
// /norestart, /quiet, /qn and /passive are accepted; nothing is ever
// restarted. The exit status carries Windows Installer's code (msi/exitstatus.h).
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "command_line.h"
#include "msi/errors.h"
#include "msi/exitstatus.h"
#include "msi/installer.h"

namespace {

msi::Maintenance AskMaintenance(const std::string& productCode) {
    std::cerr << "The product " << productCode
              << " is installed. Repair (r), remove (x) or cancel (c)? " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return msi::Maintenance::Cancel;
    const char first = answer.empty() ? 'c' : static_cast<char>(std::tolower(answer[0]));
    if (first == 'r') return msi::Maintenance::Repair;
    if (first == 'x') return msi::Maintenance::Remove;
    return msi::Maintenance::Cancel;
}

}  // namespace

int main(int argc, char** argv) {
    const auto command = msi::tool::ParseCommandLine(argc, argv);
    if (!command) {
        std::cerr << "msiexec: usage: /i <package> | /I{ProductCode} [PROPERTY=value ...]\n";
        return msi::ExitStatusOf(ERROR_INVALID_COMMAND_LINE);
    }
    if (!command->productCode.empty()) {
        const msi::Maintenance choice =
            command->maintenance ? *command->maintenance : AskMaintenance(command->productCode);
        return msi::ExitStatusOf(msi::MaintainProduct(command->productCode, choice));
    }
    return msi::ExitStatusOf(msi::InstallPackage(command->install));
}
