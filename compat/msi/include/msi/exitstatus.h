// A Linux process exit status has eight bits, a Windows Installer exit code
// does not fit: installer programs exit with a status from this table and
// their starter reads the code back through it.
#pragma once

#include "msi/errors.h"

namespace msi {

struct ExitStatusEntry {
    UINT code;
    int status;
};

inline constexpr ExitStatusEntry kExitStatuses[] = {
    {ERROR_SUCCESS, 0},
    {ERROR_INSTALL_USEREXIT, 64},
    {ERROR_INSTALL_FAILURE, 65},
    {ERROR_UNKNOWN_PRODUCT, 66},
    {ERROR_INSTALL_PACKAGE_OPEN_FAILED, 67},
    {ERROR_INSTALL_PACKAGE_INVALID, 68},
    {ERROR_INSTALL_TRANSFORM_FAILURE, 69},
    {ERROR_INVALID_COMMAND_LINE, 70},
    {ERROR_SUCCESS_REBOOT_INITIATED, 71},
    {ERROR_SUCCESS_REBOOT_REQUIRED, 72},
};

// A code the table does not hold exits as ERROR_INSTALL_FAILURE.
constexpr int ExitStatusOf(UINT code) {
    for (const ExitStatusEntry& entry : kExitStatuses) {
        if (entry.code == code) return entry.status;
    }
    return ExitStatusOf(ERROR_INSTALL_FAILURE);
}

// A status the table does not hold is read as the code of that number.
constexpr UINT ExitCodeOf(int status) {
    for (const ExitStatusEntry& entry : kExitStatuses) {
        if (entry.status == status) return entry.code;
    }
    return static_cast<UINT>(status);
}

}  // namespace msi
