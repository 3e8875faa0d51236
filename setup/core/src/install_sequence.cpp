/*
 * Runs the first install under one CInstallMgr: the runtime, then the PDF driver, then the
 * application, moving the progress dialog through steps 0 to 3. It returns the application
 * installer's result, or an earlier result that stopped the sequence. An unreadable product code
 * stops it before anything runs.
 */
#include "setup/install_sequence.h"

#include "setup/install_mgr.h"
#include "setup/results.h"
#include "setup/strings.h"

namespace setup {
namespace {

void LogInstall(CSetupLog& log, UINT productName, int row) {
    log.Printf(LogLevel::Info, u"Install %s...", LoadSetupString(productName, row).c_str());
}

// 1602, 1603 and -2 to -6 stop the sequence. kRuntimePresent, 0, 3010 and any other exit code let
// it continue.
bool StopsInstallation(int runtimeResult) {
    return runtimeResult == kUserCancelled || runtimeResult == kFatalError ||
           IsStartFailure(runtimeResult);
}

}  // namespace

int RunInstallSequence(SetupContext& context, int row, ProgressSink& progress) {
    CSetupLog& log = context.log;
    const int osType = GetOSType(context.os);
    log.Printf(LogLevel::Info, u"GetOSType result:%d", osType);
    CInstallMgr manager(context);

    progress.Step(0);
    if (manager.ProductCode().empty()) {
        log.WriteLine(LogLevel::Error,
                      u"CInstallMgr::m_guid is empty: the application package "
                      u"cannot be read");
        progress.Finish(false, true);
        return kPayloadDamaged;
    }
    LogInstall(log, IDS_RUNTIME_NAME, row);
    const int runtime = manager.InstallDotNet(row);
    log.Printf(LogLevel::Info, u"result:%d", runtime);
    if (StopsInstallation(runtime)) {
        manager.RemoveMsiSourceDir();
        progress.Finish(false, true);
        return runtime;
    }

    progress.Step(1);
    progress.Step(2);
    LogInstall(log, IDS_PDFDRIVER_NAME, row);
    // The driver's result is only logged; no driver result stops the sequence.
    log.Printf(LogLevel::Info, u"result:%d", manager.InstallPdfDriver());

    progress.Step(3);
    progress.StepAside();
    LogInstall(log, IDS_APPLICATION_NAME, row);
    const int application = manager.InstallApplication(row);
    log.Printf(LogLevel::Info, u"result:%d", application);
    // 3010 and 1641 count as success. A failure removes the source folder the application install
    // made.
    const bool success = IsInstallerSuccess(application);
    if (!success) manager.RemoveMsiSourceDir();
    // Asked whatever the outcome, since the restart request may come from the driver alone.
    manager.PromptRestart(row, [&](const std::u16string& caption, const std::u16string& text) {
        return progress.AskRestart(caption, text);
    });
    progress.Finish(success, IsStartFailure(application));
    return application;
}

}  // namespace setup
