/*
 * Decides the setup's path. A second concurrent setup stops at once, and an unreadable application
 * package ends with an error box. An installed product goes to maintenance; otherwise the user
 * picks a language and the progress dialog runs until it yields a result. Installer results become
 * setup exit statuses through ExitStatusOf.
 */
#include "setup/setup_flow.h"

#include "setup/install_mgr.h"
#include "setup/languages.h"
#include "setup/results.h"
#include "setup/single_instance.h"
#include "setup/strings.h"
#include "win32/registry.h"
#include "win32/unique_key.h"

namespace setup {

bool IsProductInstalled(const std::u16string& productCode) {
    // The product counts as installed when its uninstall key opens under either the native or the
    // WOW6432Node path of HKEY_LOCAL_MACHINE. A key that exists but cannot be opened for reading
    // counts as absent.
    for (const char16_t* root :
         {u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\",
          u"Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"}) {
        win32::UniqueKey key;
        const std::u16string path = root + productCode;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.out()) ==
            ERROR_SUCCESS)
            return true;
    }
    return false;
}

namespace {

// The exit status of an installer's result.
int ExitStatusOf(int result) {
    if (IsInstallerSuccess(result)) return kSetupSucceeded;
    return result == kUserCancelled ? kSetupCancelled : kSetupFailed;
}

}  // namespace

int RunSetup(SetupContext& context, SetupUi& ui, WORD uiLanguage) {
    // The instance is kept for the whole of RunSetup, so the check covers maintenance and the
    // progress run alike.
    const SingleInstance instance;
    if (!instance.Acquired()) {
        context.log.WriteLine(LogLevel::Info, u"another setup is running");
        return kSetupAlreadyRunning;
    }
    const int preselected = PreselectedRow(GetUILanguageCode(uiLanguage));
    CInstallMgr manager(context);
    if (manager.ProductCode().empty()) {
        context.log.WriteLine(LogLevel::Error,
                              u"CInstallMgr::m_guid is empty: the application "
                              u"package cannot be read");
        ui.ShowError(LoadSetupString(IDS_SETUP_CAPTION, preselected),
                     LoadSetupString(IDS_ERROR, preselected));
        return kSetupFailed;
    }
    if (IsProductInstalled(manager.ProductCode())) {
        const int result =
            manager.ExecuteMaintenance([&ui](int row) { return ui.ChooseMaintenance(row); });
        if (!IsInstallerSuccess(result)) {
            context.log.Printf(LogLevel::Error,
                               u"CInstallMgr::ExecuteMaintenance() returned error:[%d]", result);
        }
        return ExitStatusOf(result);
    }
    // Cancelling the language choice ends the setup with kSetupCancelled. A progress run that
    // yields no result returns to the language choice with the same preselected row.
    for (;;) {
        const auto row = ui.ChooseLanguage(preselected);
        if (!row) return kSetupCancelled;
        if (const auto result = ui.RunProgress(*row)) return ExitStatusOf(*result);
    }
}

}  // namespace setup
