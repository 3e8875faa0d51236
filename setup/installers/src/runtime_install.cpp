/*
 * Installs the runtime host from payload 1 into the program folder and writes the marker values
 * Release and Install under the marker key. With the single argument /uninstall it removes both
 * instead. Every result goes through msi::ExitStatusOf, so callers see installer-style exit
 * statuses.
 */
#include <sys/stat.h>

#include <filesystem>

#include "installers/installers.h"
#include "msi/errors.h"
#include "msi/exitstatus.h"
#include "win32/folders.h"
#include "win32/registry.h"
#include "win32/unique_key.h"

namespace installers {
namespace {

constexpr WCHAR kMarkerKey[] = u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";

// The marker's key and its parents, deepest first.
constexpr const WCHAR* kMarkerKeys[] = {
    kMarkerKey, u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4",
    u"Software\\Microsoft\\NET Framework Setup\\NDP", u"Software\\Microsoft\\NET Framework Setup",
    u"Software\\Microsoft"};

// Accepts /norestart, /q and /LCID followed by a non-empty run of digits, in any order. {"/LCID",
// "1041"} passes; a trailing /LCID or "/LCID 10a" fails; no arguments pass.
bool ValidArguments(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "/norestart" || args[i] == "/q") continue;
        if (args[i] != "/LCID" || i + 1 >= args.size() || args[i + 1].empty() ||
            args[i + 1].find_first_not_of("0123456789") != std::string::npos)
            return false;
        ++i;
    }
    return true;
}

bool WriteMarker() {
    win32::UniqueKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMarkerKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, key.out(), nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD release = kRuntimeRelease;
    const DWORD install = 1;
    // Both values must be written for success; && skips Install when Release fails.
    return RegSetValueExW(key.get(), u"Release", 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&release),
                          sizeof release) == ERROR_SUCCESS &&
           RegSetValueExW(key.get(), u"Install", 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&install), sizeof install) == ERROR_SUCCESS;
}

// Removes the host and the marker; a key that still holds another key stays,
// and with it its parents.
int RemoveRuntime() {
    const std::string folder = win32::LocationPath(win32::Location::ProgramFolder);
    std::error_code ec;
    // Removing a host that is already gone sets no error.
    if (!folder.empty()) std::filesystem::remove(folder + "/" + kRuntimeHostFile, ec);
    if (ec) return msi::ExitStatusOf(ERROR_INSTALL_FAILURE);
    for (const WCHAR* key : kMarkerKeys) {
        // The first key that cannot be deleted ends the loop, and the result is success
        // regardless.
        if (RegDeleteKeyW(HKEY_LOCAL_MACHINE, key) != ERROR_SUCCESS) break;
    }
    return msi::ExitStatusOf(ERROR_SUCCESS);
}

}  // namespace

int InstallRuntime(const payload::Archive& files, const std::vector<std::string>& args) {
    if (args == std::vector<std::string>{"/uninstall"}) return RemoveRuntime();
    if (!ValidArguments(args)) return msi::ExitStatusOf(ERROR_INVALID_COMMAND_LINE);
    const std::string folder = win32::LocationPath(win32::Location::ProgramFolder);
    // The host is extracted before the marker is written, so the marker is never written when
    // extraction failed.
    if (folder.empty() ||
        files.ExtractTo(1, folder + "/" + kRuntimeHostFile, 0755) != payload::Extracted::Ok ||
        !WriteMarker())
        return msi::ExitStatusOf(ERROR_INSTALL_FAILURE);
    return msi::ExitStatusOf(ERROR_SUCCESS);
}

}  // namespace installers
