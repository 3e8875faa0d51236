// What an install step returns besides an installer's exit code. Each
// failure to run an installer has a value of its own, apart from every exit
// code and from success.
#pragma once

namespace setup {

inline constexpr int kRuntimePresent = -1;      // the runtime step found the runtime installed
inline constexpr int kPayloadMissing = -2;      // the program carries no such payload
inline constexpr int kPayloadDamaged = -3;      // the payload's bytes do not match its hash
inline constexpr int kPayloadUnwritable = -4;   // the payload could not be written out
inline constexpr int kCannotStart = -5;         // the installer could not be started
inline constexpr int kFolderFailed = -6;        // the installer source folder could not be made
inline constexpr int kMaintenanceRefused = -7;  // the installed product's records are incomplete

inline constexpr int kUserCancelled = 1602;  // ERROR_INSTALL_USEREXIT
inline constexpr int kFatalError = 1603;     // ERROR_INSTALL_FAILURE
inline constexpr int kRestartInitiated = 1641;
inline constexpr int kRestartRequired = 3010;

// The installer could not be run at all.
constexpr bool IsStartFailure(int result) {
    return result <= kPayloadMissing && result >= kFolderFailed;
}
// An installer's exit code that means success.
constexpr bool IsInstallerSuccess(int result) {
    return result == 0 || result == kRestartRequired || result == kRestartInitiated;
}
constexpr bool AsksForRestart(int result) {
    return result == kRestartRequired || result == kRestartInitiated;
}

}  // namespace setup
