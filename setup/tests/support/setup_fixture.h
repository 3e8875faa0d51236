// What the setup's tests share: a setup program file carrying test payloads,
// a launcher that records what it is asked to start, a progress dialog that
// records what the sequence tells it, and the log as text.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "setup/context.h"
#include "setup/install_sequence.h"
#include "setup/launcher.h"
#include "setup/setup_flow.h"
#include "setup/setup_log.h"
#include "testsupport/tempdir.h"

namespace setuptest {

// The installed application's main window's least size; the splash is smaller.
inline constexpr int kFrameMinSize = 400;

inline constexpr char kProductCode[] = "{9A4B2C6D-1E3F-4A5B-8C7D-0E1F2A3B4C5D}";
inline constexpr WCHAR kInstallKey[] =
    u"Software\\ORVEX VANTIRO CORPORATION\\Orvex Tolvane\\Install";

struct Started {
    std::string program;  // file name only
    std::vector<std::string> args;
    std::string folder;
};

class FakeLauncher final : public setup::Launcher {
public:
    // Exit status per program file name; a name without one cannot start.
    std::map<std::string, int> statuses;
    std::vector<Started> started;
    // Runs when msiexec is started (to play what it does to the machine).
    std::function<void(const Started&)> onMsiexec;

    std::optional<int> Run(const std::string& program, const std::vector<std::string>& args,
                           const std::string& folder) override;
};

class FakeProgress final : public setup::ProgressSink {
public:
    std::vector<std::string>
        calls;  // "step 0", "aside", "restart?", "finish ok", "finish failed+error"
    bool answerRestart = false;

    void Step(int step) override { calls.push_back("step " + std::to_string(step)); }
    void StepAside() override { calls.emplace_back("aside"); }
    bool AskRestart(const std::u16string&, const std::u16string&) override {
        calls.emplace_back("restart?");
        return answerRestart;
    }
    void Finish(bool success, bool showError) override {
        calls.push_back(std::string("finish ") + (success ? "ok" : "failed") +
                        (showError ? "+error" : ""));
    }
};

// The package of payload 132: the product code and the install key's values.
void WriteAppPackage(const std::filesystem::path& path);
// A copy of a small program with the payloads appended; ids without a file
// are left out, a damaged id gets one byte changed after packing.
std::string MakeSetupProgram(const std::filesystem::path& folder,
                             const std::vector<std::uint32_t>& ids,
                             std::optional<std::uint32_t> damaged = std::nullopt);

// A context over a log in folder, with the given launcher and payloads.
struct ContextFixture {
    explicit ContextFixture(const std::vector<std::uint32_t>& ids = {129, 130, 132, 134, 136, 137},
                            std::optional<std::uint32_t> damaged = std::nullopt);
    ~ContextFixture();

    std::string LogText() const;
    bool LogHas(const std::string& line) const;

    testsupport::TempDir dir;
    setup::CSetupLog log;
    FakeLauncher launcher;
    int restarts = 0;
    setup::SetupContext context;
};

// The setup program as built (its payloads, the installers and msiexec of the
// build), logging into a folder of its own.
struct BuiltSetup {
    BuiltSetup();
    ~BuiltSetup();

    testsupport::TempDir dir;
    setup::CSetupLog log;
    setup::ProcessLauncher launcher;
    setup::SetupContext context;
};

// The dialogs played: the language row chosen, the progress recorded while
// the install sequence runs for real, the maintenance answered.
class PlayedUi final : public setup::SetupUi {
public:
    PlayedUi(setup::SetupContext& context, int row,
             std::optional<setup::MaintenanceChoice> maintenance = std::nullopt)
        : m_context(context), m_row(row), m_maintenance(maintenance) {}
    std::vector<std::string> progress;
    int dialogs = 0;
    std::vector<int> maintenanceRows;  // the rows the maintenance dialog was shown in

    std::optional<int> ChooseLanguage(int) override;
    std::optional<int> RunProgress(int row) override;
    std::optional<setup::MaintenanceChoice> ChooseMaintenance(int row) override;
    void ShowError(const std::u16string& text, const std::u16string& caption) override;

private:
    setup::SetupContext& m_context;
    int m_row;
    std::optional<setup::MaintenanceChoice> m_maintenance;
};

// The install key as the package writes it, and the runtime's marker.
void WriteInstallKey(DWORD language);
void WriteRuntimeMarker(DWORD release);
// Removes what the tests wrote to the registry and the machine folders.
void ClearMachine();
bool KeyExists(const WCHAR* path);
std::filesystem::path CommonAppData();
std::filesystem::path MsiSourceDir();

}  // namespace setuptest
