// TolvaneSetup: installs the system on a first run, maintains it on later
// runs. The log-level settings file is TolvaneSetup.ini in the local
// application-data folder ([log] level=Debug). The exit status is 0 on
// success, else as setup_flow.h says.
#include <unistd.h>
#include <wx/app.h>

#include <filesystem>

#include "gui/wx_setup_ui.h"
#include "setup/languages.h"
#include "setup/temp_files.h"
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

// The process's own temporary folder, removed with what it holds when the
// setup ends.
class OwnTempFolder {
public:
    OwnTempFolder() : m_path(win32::LocationPath(win32::Location::Temp)) {}
    ~OwnTempFolder() {
        if (m_path.empty()) return;
        DeleteFolderContents(m_path);
        ::rmdir(m_path.c_str());
    }
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

class CSetupApp : public wxApp {
public:
    bool OnInit() override { return true; }

    // The whole setup; its result is the program's exit status.
    int OnRun() override {
        const std::string program = ProgramPath();
        const fs::path folder = fs::path(program).parent_path();
        const OwnTempFolder temp;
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
                             temp.Path(),
                             RunningOsVersion(),
                             RestartSystem};
        WxSetupUi ui(context);
        const int status = RunSetup(context, ui, UserUILanguage());
        log.Printf(LogLevel::Info, u"exit status:%d", status);
        log.WriteLine(LogLevel::Info, u"-- log end --");
        return status;
    }
};

}  // namespace setup::gui

wxIMPLEMENT_APP(setup::gui::CSetupApp);
