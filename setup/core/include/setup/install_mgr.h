// The install manager: the install steps of the first install, the
// maintenance of an installed product and the clean-up after them. Each
// manager has a staging folder of its own, made fresh when it is made and
// removed with it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "setup/context.h"
#include "setup/resource_mgr.h"
#include "setup/temp_files.h"

namespace setup {

// Asks whether to restart now (caption, text); true for yes.
using RestartQuestion = std::function<bool(const std::u16string&, const std::u16string&)>;

enum class MaintenanceChoice { Repair, Remove };
// Asks which maintenance to run, in the language of a row; nothing for Cancel.
using MaintenanceQuestion = std::function<std::optional<MaintenanceChoice>(int row)>;

class CInstallMgr {
public:
    // Makes the staging folder and reads the product code from the
    // application package.
    explicit CInstallMgr(SetupContext& context);
    virtual ~CInstallMgr();
    CInstallMgr(const CInstallMgr&) = delete;
    CInstallMgr& operator=(const CInstallMgr&) = delete;

    // Empty when the application package is missing or cannot be read.
    const std::u16string& ProductCode() const { return m_guid; }

    // kRuntimePresent, a start failure (results.h) or the installer's exit code.
    int InstallDotNet(int row);
    // A start failure or the installer's exit code; the restart flag is set
    // only when the installer asks for a restart (3010, 1641).
    int InstallPdfDriver();
    // A start failure or msiexec's exit code; 3010 and 1641 set the restart flag.
    int InstallApplication(int row);
    // kMaintenanceRefused, kFolderFailed, kUserCancelled when the question
    // is cancelled, a start failure or msiexec's exit code. After a removal
    // the runtime and the PDF driver are removed too.
    int ExecuteMaintenance(const MaintenanceQuestion& choose);
    // Asks and restarts when the restart flag is set.
    void PromptRestart(int row, const RestartQuestion& ask);
    void RemoveMsiSourceDir();

    bool RestartWanted() const { return m_restart; }
    const std::string& StagingFolder() const { return m_temp.Folder(); }

private:
    struct AppDataFolders {
        std::string appData, iniDir, msiSourceDir;
    };

    void GetProductCode();
    int ExtractTo(WORD id, const std::string& path);
    bool CreateMsiSourceDir();
    bool CopyManual(int row);
    void DeleteManualCopy();
    static bool ReadAppDataReg(AppDataFolders& folders);
    static void DeleteAppDataFiles(const AppDataFolders& folders);
    void RemovePrerequisites();

    SetupContext& m_context;
    bool m_restart = false;
    std::u16string m_guid;
    std::string m_manualCopy;
    std::string m_msiSourceDir;  // ends with '/'
    std::string m_installDat;
    std::string m_commonAppData;
    CTempFileMgr m_temp;
    CResourceMgr m_resources;
};

}  // namespace setup
