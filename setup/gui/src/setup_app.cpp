// TolvaneSetup: installs the system on a first run, maintains it on later
// runs. The log-level settings file is TolvaneSetup.ini in the local
// application-data folder ([log] level=Debug).
#include <wx/app.h>

#include <filesystem>

#include "gui/wx_setup_ui.h"
#include "setup/languages.h"
#include "win32/folders.h"

namespace setup::gui {
namespace {

namespace fs = std::filesystem;

std::string ProgramPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

void RestartSystem() {
    ProcessLauncher launcher;
    launcher.Run("/usr/bin/systemctl", {"reboot"}, "");
}

}  // namespace

class CSetupApp : public wxApp {
public:
    bool OnInit() override {
        const std::string program = ProgramPath();
        const fs::path folder = fs::path(program).parent_path();
        CSetupLog log;
        const std::string appData = win32::LocationPath(win32::Location::LocalAppData);
        log.Open(u"TolvaneSetup.log", LogFolder(),
                 appData.empty() ? std::string() : appData + "/TolvaneSetup.ini");
        ProcessLauncher launcher;
        SetupContext context{log,
                             payload::Archive::Open(program),
                             launcher,
                             (folder / "msiexec").string(),
                             folder.string(),
                             win32::LocationPath(win32::Location::Temp),
                             RunningOsVersion(),
                             RestartSystem};
        WxSetupUi ui(context);
        RunSetup(context, ui, UserUILanguage());
        log.WriteLine(LogLevel::Info, u"-- log end --");
        return false;  // the setup has run: the program ends
    }
};

}  // namespace setup::gui

wxIMPLEMENT_APP(setup::gui::CSetupApp);
