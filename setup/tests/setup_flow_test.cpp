/*
 * Drives RunSetup and CInstallMgr::ExecuteMaintenance against a fixture context. The fixture's
 * launcher records each program started and returns statuses set per program. RecordingUi logs
 * every dialog call as a line and hands out scripted answers, so a test compares the whole dialog
 * sequence at once. InstallProduct puts the machine into the installed state the maintenance path
 * looks for: the install key, the cached package, an ini file and the uninstall registration. The
 * table-driven Maintenance suite then checks the result, the log line, what is kept on disk and
 * which programs were started, for each outcome.
 */
#include <gtest/gtest.h>

#include "setup/install_mgr.h"
#include "setup/results.h"
#include "setup/setup_flow.h"
#include "setup/single_instance.h"
#include "setup_fixture.h"
#include "win32/folders.h"
#include "win32/registry.h"
#include "win32/text.h"
#include "win32/unique_key.h"

namespace {

namespace fs = std::filesystem;
using setuptest::ContextFixture;

// Ends in a backslash so a product code can be appended directly.
constexpr WCHAR kUninstall[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Creates the key with no values, since its existence alone counts as a registration here. An
// ASSERT inside a void helper returns only from the helper on failure; the calling test carries
// on.
void RegisterUninstall(const std::u16string& root, const std::u16string& code) {
    win32::UniqueKey key;
    const std::u16string path = root + code;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              key.out(), nullptr),
              ERROR_SUCCESS);
}

// The product as the package leaves it installed: files in its folders, its
// values, its uninstall registration.
void InstallProduct(DWORD language) {
    // Language is written as given, so maintenance reads it back as the installed language.
    setuptest::WriteInstallKey(language);
    fs::create_directories(setuptest::MsiSourceDir());
    testsupport::WriteFile(setuptest::MsiSourceDir() / "Install.dat", "package");
    testsupport::WriteFile(setuptest::CommonAppData() / "Orvex/Brisander Tool/Fennoc.ini", "[x]");
    RegisterUninstall(kUninstall, win32::Utf8ToUtf16(setuptest::kProductCode));
}

// Language and progress answers are used front first. When its queue is empty, the language dialog
// answers nullopt, which cancels, and the progress dialog answers 0. The maintenance dialog gives
// the same answer on every call, Repair unless a test changes it.
class RecordingUi final : public setup::SetupUi {
public:
    std::vector<std::string> calls;
    std::vector<std::optional<int>> languages;  // answers of the language dialog, in turn
    std::vector<std::optional<int>> progress;   // answers of the progress dialog, in turn
    // The answer of the maintenance dialog.
    std::optional<setup::MaintenanceChoice> maintenance = setup::MaintenanceChoice::Repair;

    std::optional<int> ChooseLanguage(int preselected) override {
        calls.push_back("language " + std::to_string(preselected));
        return Take(languages, std::optional<int>());
    }
    std::optional<int> RunProgress(int row) override {
        calls.push_back("progress " + std::to_string(row));
        return Take(progress, std::optional<int>(0));
    }
    std::optional<setup::MaintenanceChoice> ChooseMaintenance(int row) override {
        calls.push_back("maintenance " + std::to_string(row));
        return maintenance;
    }
    void ShowError(const std::u16string& caption, const std::u16string& text) override {
        calls.push_back("error " + win32::Utf16ToUtf8(caption) + ": " + win32::Utf16ToUtf8(text));
    }

private:
    // Returns otherwise when the queue is empty. Erasing the front keeps answers in the order
    // given.
    template <class T>
    static T Take(std::vector<T>& answers, T otherwise) {
        if (answers.empty()) return otherwise;
        T answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

constexpr WORD kJapanese = 0x0411;
constexpr WORD kGerman = 0x0407;

TEST(SetupFlow, AnUnreadablePackageIsAFatalShownErrorEvenWithProductsInstalled) {
    // The damaged pass writes a third payload and names it as damaged; the missing pass leaves it
    // out. Both passes must end the same way.
    for (const auto damaged : {std::optional<std::uint32_t>(132), std::optional<std::uint32_t>()}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        ContextFixture fixture(damaged ? std::vector<std::uint32_t>{129, 130, 132}
                                       : std::vector<std::uint32_t>{129, 130},
                               damaged);
        // Another product is registered: the bare uninstall key exists.
        RegisterUninstall(kUninstall, u"{00000000-0000-0000-0000-000000000001}");
        // Even with another product registered, the run stops at the package error and starts
        // nothing.
        RecordingUi ui;
        EXPECT_EQ(setup::RunSetup(fixture.context, ui, kJapanese), setup::kSetupFailed);
        // Only one call is made: the error box in Japanese, the run's language, with no language
        // dialog before it.
        EXPECT_EQ(ui.calls, (std::vector<std::string>{
                                "error Orvexトルベイン セットアップ: エラーが発生しました。"}));
        EXPECT_TRUE(fixture.launcher.started.empty());
        EXPECT_TRUE(fixture.LogHas(
            "Error,CInstallMgr::m_guid is empty: the application package cannot be read"));
    }
}

TEST(SetupFlow, LoopsOverTheDialogsUntilOneEnds) {
    ContextFixture fixture;
    RecordingUi ui;
    // Rows 2 and 3 are chosen in turn. The first progress answers nullopt, which brings the
    // language dialog back. The second progress takes the default 0 and ends the loop, so the
    // third language answer is never used. Each progress call gets the row just chosen, and the
    // language dialog is offered row 0 both times, German's preselection.
    ui.languages = {2, 3, std::nullopt};
    ui.progress = {std::nullopt};
    EXPECT_EQ(setup::RunSetup(fixture.context, ui, kGerman), setup::kSetupSucceeded);
    EXPECT_EQ(ui.calls,
              (std::vector<std::string>{"language 0", "progress 2", "language 0", "progress 3"}));
    EXPECT_TRUE(fixture.LogHas("Info,CInstallMgr::m_guid is [" +
                               std::string(setuptest::kProductCode) + "]"));

    // A UI with no answers: English preselects row 1, and its first dialog's nullopt cancels the
    // run.
    RecordingUi cancelled;
    EXPECT_EQ(setup::RunSetup(fixture.context, cancelled, 0x0409), setup::kSetupCancelled);
    EXPECT_EQ(cancelled.calls, (std::vector<std::string>{"language 1"}));
}

// The exit status says how the install sequence ended.
TEST(SetupFlow, ExitsWithTheInstallsOutcome) {
    // Each progress result and the exit status it must give: 0 and 3010 succeed, 1602 is
    // cancelled, and 1603 and kCannotStart fail.
    const std::pair<int, int> rows[] = {{0, setup::kSetupSucceeded},
                                        {3010, setup::kSetupSucceeded},
                                        {1602, setup::kSetupCancelled},
                                        {1603, setup::kSetupFailed},
                                        {setup::kCannotStart, setup::kSetupFailed}};
    for (const auto& [result, status] : rows) {
        SCOPED_TRACE(result);
        ContextFixture fixture;
        RecordingUi ui;
        ui.languages = {1};
        ui.progress = {result};
        EXPECT_EQ(setup::RunSetup(fixture.context, ui, 0x0409), status);
    }
}

TEST(SetupFlow, ASecondSetupShowsNothing) {
    ContextFixture fixture;
    // The test holds the single-instance guard itself, so RunSetup finds another setup running and
    // returns before any dialog or launch.
    const setup::SingleInstance running;
    ASSERT_TRUE(running.Acquired());
    RecordingUi ui;
    EXPECT_EQ(setup::RunSetup(fixture.context, ui, kJapanese), setup::kSetupAlreadyRunning);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_TRUE(fixture.launcher.started.empty());
}

TEST(SetupFlow, AnInstalledProductIsMaintainedInEitherUninstallLocation) {
    // Each pass leaves the product registered under one root only. The standard key made by
    // InstallProduct is deleted, then the key is made under the loop's root, the second root being
    // the WOW6432Node view.
    for (const char16_t* root :
         {kUninstall, u"Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"}) {
        ContextFixture fixture;
        InstallProduct(1036);
        // Registered under this root only.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE,
                      (kUninstall + win32::Utf8ToUtf16(setuptest::kProductCode)).c_str());
        RegisterUninstall(root, win32::Utf8ToUtf16(setuptest::kProductCode));
        // msiexec exits 0. The product is installed, so only the maintenance dialog is shown, and
        // Repair is RecordingUi's default answer.
        fixture.launcher.statuses = {{"msiexec", 0}};
        RecordingUi ui;
        EXPECT_EQ(setup::RunSetup(fixture.context, ui, kJapanese), setup::kSetupSucceeded);
        // The choice is asked in the installed language (French, row 2).
        EXPECT_EQ(ui.calls, (std::vector<std::string>{"maintenance 2"}));
        ASSERT_EQ(fixture.launcher.started.size(), 1u);
        // Repair runs msiexec with /I on the product code and REINSTALL=ALL.
        EXPECT_EQ(fixture.launcher.started[0].args,
                  (std::vector<std::string>{"/I" + std::string(setuptest::kProductCode),
                                            "/norestart", "REINSTALL=ALL"}));
        EXPECT_TRUE(fixture.LogHas("Info,CInstallMgr::GetMsiLCID() returned [1036]"));
    }
}

TEST(SetupFlow, AMaintenanceCancelledStartsNothingAndExitsCancelled) {
    ContextFixture fixture;
    InstallProduct(1041);
    fixture.launcher.statuses = {{"msiexec", 0}};
    RecordingUi ui;
    // A nullopt choice from the maintenance dialog cancels: nothing starts and the cached package
    // stays.
    ui.maintenance = std::nullopt;
    EXPECT_EQ(setup::RunSetup(fixture.context, ui, 0x0409), setup::kSetupCancelled);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"maintenance 0"}));
    EXPECT_TRUE(fixture.launcher.started.empty());
    EXPECT_TRUE(fixture.LogHas("Info,CInstallMgr::ExecuteMaintenance() cancelled by the user"));
    EXPECT_TRUE(fs::exists(setuptest::MsiSourceDir() / "Install.dat"));
}

struct MaintenanceRow {
    const char* what;
    std::optional<DWORD> language;  // nothing: no Language value
    std::optional<int> status;      // msiexec's exit status; nothing: cannot start
    bool removes;                   // msiexec removes the product's values
    // ExecuteMaintenance's expected return value.
    int result;
    // A line that must appear in the log.
    const char* logLine;
    // Whether the cached package and the Orvex app data folder both remain afterwards.
    bool filesKept;
};

// Lets gtest print a row by its what text in failure messages instead of as raw bytes.
void PrintTo(const MaintenanceRow& row, std::ostream* out) {
    *out << row.what;
}

class Maintenance : public ::testing::TestWithParam<MaintenanceRow> {};

TEST_P(Maintenance, ResultsLogLinesAndCleanUp) {
    const MaintenanceRow& row = GetParam();
    ContextFixture fixture;
    // A row without a language still installs with 1033, then deletes the Language value so the
    // key exists without it.
    InstallProduct(row.language.value_or(1033));
    if (!row.language) {
        win32::UniqueKey key;
        ASSERT_EQ(
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, setuptest::kInstallKey, 0, KEY_SET_VALUE, key.out()),
            ERROR_SUCCESS);
        RegDeleteValueW(key.get(), u"Language");
    }
    // Only rows with a status give msiexec one; the cannot start row depends on leaving it unset.
    if (row.status) fixture.launcher.statuses["msiexec"] = *row.status;
    if (row.removes) {
        // On removal rows the hook deletes the install key when msiexec is launched, so the
        // product's values are gone once msiexec returns.
        fixture.launcher.onMsiexec = [](const setuptest::Started&) {
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, setuptest::kInstallKey);
        };
    }
    setup::CInstallMgr manager(fixture.context);
    const auto choice =
        row.removes ? setup::MaintenanceChoice::Remove : setup::MaintenanceChoice::Repair;
    // The dialog callback ignores the row it is given and answers the row's choice.
    EXPECT_EQ(manager.ExecuteMaintenance([choice](int) { return choice; }), row.result);
    EXPECT_TRUE(fixture.LogHas(row.logLine)) << fixture.LogText();
    EXPECT_EQ(fs::exists(setuptest::MsiSourceDir() / "Install.dat"), row.filesKept);
    EXPECT_EQ(fs::exists(setuptest::CommonAppData() / "Orvex"), row.filesKept);
    // msiexec is told the choice; after a removal the driver and the runtime
    // are removed by their own installers.
    std::vector<std::string> started;
    for (const setuptest::Started& call : fixture.launcher.started) {
        // Only the last argument of each start is compared. That is enough to tell REINSTALL from
        // REMOVE and to check the driver's folder.
        started.push_back(call.program + " " + call.args.back());
    }
    std::vector<std::string> expected;
    // msiexec is expected when it has a status, and also in the cannot start row, where the
    // attempt is still recorded.
    if (row.status || row.result == setup::kCannotStart)
        expected.push_back("msiexec " + std::string(row.removes ? "REMOVE=ALL" : "REINSTALL=ALL"));
    if (row.removes) {
        expected.push_back("pdfdrv.exe /DIR=" +
                           win32::LocationPath(win32::Location::ProgramFolder));
        expected.emplace_back("net4.exe /uninstall");
    }
    // A refused maintenance starts nothing at all, whatever the lines above added.
    if (row.result == setup::kMaintenanceRefused) expected.clear();
    EXPECT_EQ(started, expected);
}

// Repair and removal both return 0. The removal whose msiexec exits 72 returns 3010. No status
// returns kCannotStart, logged as -5. A missing Language value, or 3082, which has no row and is
// logged as lang 10, refuses maintenance. Only the three removal rows drop the files.
INSTANTIATE_TEST_SUITE_P(
    Rows, Maintenance,
    ::testing::Values(
        MaintenanceRow{"repair", 1041, 0, false, 0,
                       "Error,CResourceMgr::ExecuteMantenance() returned error:[0]", true},
        MaintenanceRow{"removal", 1041, 0, true, 0,
                       "Info,CInstallMgr::GetMsiLCID() returned [1041]", false},
        MaintenanceRow{"removal asking for restart", 1034, 72, true, 3010,
                       "Error,CResourceMgr::ExecuteMantenance() returned error:[3010]", false},
        MaintenanceRow{"cannot start",
                       1033,
                       {},
                       false,
                       setup::kCannotStart,
                       "Error,CResourceMgr::ExecuteMantenance() returned error:[-5]",
                       true},
        MaintenanceRow{"no language",
                       {},
                       0,
                       false,
                       setup::kMaintenanceRefused,
                       "Error,CInstallMgr::GetMsiLCID() returned error:[-1]",
                       true},
        MaintenanceRow{"language without row", 3082, 0, false, setup::kMaintenanceRefused,
                       "Info,CInstallMgr::GetMsiLCID() lang:[10]", true}),
    [](const auto& info) {
        // gtest parameter names allow only letters, digits and underscores, so spaces in what
        // become underscores.
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

TEST(MaintenanceFolders, ReadsValuesOfUpTo259Characters) {
    // The folder value is "/" plus length - 2 letters plus "/", exactly length characters: for 259
    // that is 257 letters. 259 fits, while 260 is refused and logged.
    for (const std::size_t length : {259u, 260u}) {
        SCOPED_TRACE(length);
        ContextFixture fixture;
        InstallProduct(1033);
        const std::u16string folder = u"/" + std::u16string(length - 2, u'a') + u"/";
        win32::UniqueKey key;
        ASSERT_EQ(
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, setuptest::kInstallKey, 0, KEY_SET_VALUE, key.out()),
            ERROR_SUCCESS);
        // The byte count includes the terminator, so the 259 case stores 260 wide characters.
        ASSERT_EQ(RegSetValueExW(key.get(), u"OrvexAppDataDir", 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(folder.c_str()),
                                 static_cast<DWORD>((folder.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
        fixture.launcher.statuses = {{"msiexec", 0}};
        setup::CInstallMgr manager(fixture.context);
        const bool fits = length <= 259;
        EXPECT_EQ(manager.ExecuteMaintenance([](int) { return setup::MaintenanceChoice::Repair; }),
                  fits ? 0 : setup::kMaintenanceRefused);
        EXPECT_EQ(fixture.LogHas("Error,CInstallMgr::ReadAppDataReg() returned false"), !fits);
    }
}

}  // namespace
