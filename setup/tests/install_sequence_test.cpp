/*
 * Runs setup::RunInstallSequence against a ContextFixture whose launcher returns scripted exit
 * statuses. It checks the result, the FakeProgress calls, one log line and what is left of the
 * source folder. A parameterised table covers the ways the sequence can end. Separate tests check
 * the arguments given to each started program, the language transform and the skip of a present
 * runtime. They also check that links planted in the source folder are replaced rather than
 * written through.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "setup/install_sequence.h"
#include "setup/results.h"
#include "setup_fixture.h"

namespace {

namespace fs = std::filesystem;
using setuptest::ContextFixture;
using setuptest::FakeProgress;
using Calls = std::vector<std::string>;

// When the runtime step ends the run, only step 0 is reported before the failure finish, whatever
// the cause in the rows.
const Calls kStopped = {"step 0", "finish failed+error"};
// The four steps and "aside" that are reported once the runtime step passes; rows that end later
// append their finish calls with With.
const Calls kAllSteps = {"step 0", "step 1", "step 2", "step 3", "aside"};

Calls With(Calls calls, const std::vector<std::string>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

// One way the sequence can end: payloads lists the ids packed into the fixture, and damaged names
// one whose bytes are spoiled. sourceFolderKept says whether Install.dat remains in the MSI source
// folder afterwards.
struct Row {
    const char* what;
    std::vector<std::uint32_t> payloads;
    std::optional<std::uint32_t> damaged;
    std::map<std::string, int> statuses;  // a program left out cannot start
    int result;
    Calls calls;
    const char* logLine;  // a line the log must hold
    bool sourceFolderKept;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.what;
}

// The rows' log lines tie id 129 to the runtime and id 134 to the transform; kAll packs all six
// ids.
const std::vector<std::uint32_t> kAll = {129, 130, 132, 134, 136, 137};
// Status 1 from pdfdrv.exe counts as success here: the rows built on this map end with result 0
// and ask no restart question because of it.
const std::map<std::string, int> kAllSucceed = {{"net4.exe", 0}, {"pdfdrv.exe", 1}, {"msiexec", 0}};

// An empty status removes the program from the map, so the fake launcher cannot start it, as the
// "cannot start" rows need.
std::map<std::string, int> Except(const std::string& program, std::optional<int> status) {
    auto statuses = kAllSucceed;
    if (status) {
        statuses[program] = *status;
    } else {
        statuses.erase(program);
    }
    return statuses;
}

// Exit statuses as the installers give them (msi/exitstatus.h).
constexpr int kStatus1602 = 64;
constexpr int kStatus1603 = 65;
constexpr int kStatus1641 = 71;
constexpr int kStatus3010 = 72;

class InstallSequence : public ::testing::TestWithParam<Row> {};

TEST_P(InstallSequence, EndsEachWayWithItsMessageAndLog) {
    const Row& row = GetParam();
    ContextFixture fixture(row.payloads, row.damaged);
    fixture.launcher.statuses = row.statuses;
    FakeProgress progress;
    // Restart questions are answered yes, so rows with a restart status show "restart?" followed
    // by "finish ok".
    progress.answerRestart = true;

    EXPECT_EQ(setup::RunInstallSequence(fixture.context, 0, progress), row.result);
    EXPECT_EQ(progress.calls, row.calls);
    EXPECT_TRUE(fixture.LogHas(row.logLine)) << fixture.LogText();
    // In the rows, the folder survives exactly when the result is 0 or a restart status; otherwise
    // the whole Orvex folder under common app data must be gone as well.
    EXPECT_EQ(fs::exists(setuptest::MsiSourceDir() / "Install.dat"), row.sourceFolderKept);
    if (!row.sourceFolderKept) {
        EXPECT_FALSE(fs::exists(setuptest::CommonAppData() / "Orvex"));
    }
}

// The application's status comes back as the result, but the driver's 3010 only raises the restart
// question: its row still gives result 0 while the log keeps result:3010. The driver's status 2
// also gives 0 and logs the missing-converter error.
INSTANTIATE_TEST_SUITE_P(
    Rows, InstallSequence,
    ::testing::Values(
        Row{"runtime cancelled",
            kAll,
            {},
            Except("net4.exe", kStatus1602),
            1602,
            kStopped,
            "Info,result:1602",
            false},
        Row{"runtime failed",
            kAll,
            {},
            Except("net4.exe", kStatus1603),
            1603,
            kStopped,
            "Info,result:1603",
            false},
        Row{"runtime cannot start",
            kAll,
            {},
            Except("net4.exe", {}),
            setup::kCannotStart,
            kStopped,
            "Info,result:-5",
            false},
        Row{"runtime payload missing",
            {130, 132, 134},
            {},
            kAllSucceed,
            setup::kPayloadMissing,
            kStopped,
            "Error,CResourceMgr::ExtractResource(129) returned error:[-2]",
            false},
        Row{"runtime payload damaged", kAll, 129, kAllSucceed, setup::kPayloadDamaged, kStopped,
            "Error,CResourceMgr::ExtractResource(129) returned error:[-3]", false},
        Row{"application cancelled",
            kAll,
            {},
            Except("msiexec", kStatus1602),
            1602,
            With(kAllSteps, {"finish failed"}),
            "Info,result:1602",
            false},
        Row{"application failed",
            kAll,
            {},
            Except("msiexec", kStatus1603),
            1603,
            With(kAllSteps, {"finish failed"}),
            "Info,result:1603",
            false},
        Row{"installer cannot start",
            kAll,
            {},
            Except("msiexec", {}),
            setup::kCannotStart,
            With(kAllSteps, {"finish failed+error"}),
            "Info,result:-5",
            false},
        Row{"transform missing",
            {129, 130, 132},
            {},
            kAllSucceed,
            setup::kPayloadMissing,
            With(kAllSteps, {"finish failed+error"}),
            "Error,CResourceMgr::ExtractResource(134) returned error:[-2]",
            false},
        Row{"restart required",
            kAll,
            {},
            Except("msiexec", kStatus3010),
            3010,
            With(kAllSteps, {"restart?", "finish ok"}),
            "Info,result:3010",
            true},
        Row{"restart initiated",
            kAll,
            {},
            Except("msiexec", kStatus1641),
            1641,
            With(kAllSteps, {"restart?", "finish ok"}),
            "Info,result:1641",
            true},
        // Nothing the driver installs needs a restart: only its asking does.
        Row{"driver installed",
            kAll,
            {},
            Except("pdfdrv.exe", 0),
            0,
            With(kAllSteps, {"finish ok"}),
            "Info,result:0",
            true},
        Row{"driver asks for restart",
            kAll,
            {},
            Except("pdfdrv.exe", kStatus3010),
            0,
            With(kAllSteps, {"restart?", "finish ok"}),
            "Info,result:3010",
            true},
        Row{"driver without converter",
            kAll,
            {},
            Except("pdfdrv.exe", 2),
            0,
            With(kAllSteps, {"finish ok"}),
            "Error,LibreOffice is missing: the PDF driver cannot convert office documents until "
            "it is installed (Debian packages: libreoffice-writer-nogui libreoffice-calc-nogui "
            "libreoffice-impress-nogui).",
            true}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the spaces in what become
        // underscores, as in runtime_cancelled.
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

TEST(InstallSequenceSteps, PassesTheLanguageAndSkipsAPresentRuntime) {
    ContextFixture fixture;
    fixture.launcher.statuses = kAllSucceed;
    // Release 393295 marks the runtime as present, so it is not started, and only pdfdrv.exe and
    // msiexec run.
    setuptest::WriteRuntimeMarker(393295);
    FakeProgress progress;
    EXPECT_EQ(setup::RunInstallSequence(fixture.context, 1, progress), 0);
    EXPECT_TRUE(fixture.LogHas(
        "Info,\"Microsoft .NET Framework 4.6\" is already Installed. Release:[393295]."));
    EXPECT_TRUE(fixture.LogHas("Info,result:-1"));
    ASSERT_EQ(fixture.launcher.started.size(), 2u);
    EXPECT_EQ(fixture.launcher.started[0].program, "pdfdrv.exe");
    // English: no transform.
    const auto& msiexec = fixture.launcher.started[1];
    EXPECT_EQ(msiexec.args, (std::vector<std::string>{"/i", "Install.dat", "/norestart"}));
    // A trailing slash on both sides lets the folder compare equal whether or not the path ends in
    // a separator.
    EXPECT_EQ(msiexec.folder + "/", (setuptest::MsiSourceDir() / "").string());
    EXPECT_FALSE(fs::exists(setuptest::MsiSourceDir() / "lang.mst"));
    // answerRestart is left false here, and no status in kAllSucceed asks for a restart, so none
    // happens.
    EXPECT_EQ(fixture.restarts, 0);
}

TEST(InstallSequenceSteps, InstallsTheRuntimeBelowItsReleaseWithTheRowsLanguage) {
    ContextFixture fixture;
    fixture.launcher.statuses = kAllSucceed;
    // One release below the present marker, so the runtime is installed first, with row 3's
    // language code 1034.
    setuptest::WriteRuntimeMarker(393294);
    bool transformBeside = false;
    // The hook runs while msiexec counts as running, which is when lang.mst must sit beside the
    // package; afterwards the file is checked to be gone.
    fixture.launcher.onMsiexec = [&](const setuptest::Started& call) {
        transformBeside = fs::exists(fs::path(call.folder) / "lang.mst");
    };
    FakeProgress progress;
    progress.answerRestart = true;
    EXPECT_EQ(setup::RunInstallSequence(fixture.context, 3, progress), 0);
    ASSERT_EQ(fixture.launcher.started.size(), 3u);
    EXPECT_EQ(fixture.launcher.started[0].args,
              (std::vector<std::string>{"/norestart", "/LCID", "1034"}));
    EXPECT_EQ(fixture.launcher.started[2].args,
              (std::vector<std::string>{"/i", "Install.dat", "/norestart", "TRANSFORMS=lang.mst"}));
    EXPECT_TRUE(transformBeside);
    EXPECT_FALSE(fs::exists(setuptest::MsiSourceDir() / "lang.mst"));  // deleted after
    EXPECT_EQ(fixture.restarts, 0);  // the driver's status 1 asks for none
}

// Links planted in the installer's source folder, or in its place, lead the
// setup nowhere outside it.
TEST(InstallSequenceSteps, AFailedInstallFollowsNoLinkWhereTheSourceFolderWas) {
    ContextFixture fixture;
    fixture.launcher.statuses = Except("msiexec", kStatus1603);
    fs::create_directories(fixture.dir / "outside");
    testsupport::WriteFile(fixture.dir / "outside/keep", "keep");
    // During the install the hook moves the source folder away and puts a link to outside in its
    // place. The failure cleanup must then remove the link, not the files it points to.
    fixture.launcher.onMsiexec = [&](const setuptest::Started& call) {
        fs::rename(call.folder, fixture.dir / "moved");
        fs::create_directory_symlink(fixture.dir / "outside", call.folder);
    };
    FakeProgress progress;
    EXPECT_EQ(setup::RunInstallSequence(fixture.context, 1, progress), 1603);
    EXPECT_EQ(testsupport::ReadFile(fixture.dir / "outside/keep"), "keep");
}

TEST(InstallSequenceSteps, TheManualCopyReplacesALinkWithoutWritingThroughIt) {
    ContextFixture fixture;
    fixture.launcher.statuses = kAllSucceed;
    const std::string manual = "Orvex Tolvane Manual(English).pdf";
    fs::create_directories(fixture.dir / "Manual");
    testsupport::WriteFile(fixture.dir / "Manual" / manual, "manual");
    testsupport::WriteFile(fixture.dir / "outside", "keep");
    fs::create_directories(setuptest::MsiSourceDir());
    // A link stands where the manual is copied. The copy must replace it, so the hook reads the
    // manual's text and outside still holds "keep".
    fs::create_symlink(fixture.dir / "outside", setuptest::MsiSourceDir() / manual);
    std::string copied;
    fixture.launcher.onMsiexec = [&](const setuptest::Started& call) {
        copied = testsupport::ReadFile(fs::path(call.folder) / manual);
    };
    FakeProgress progress;
    EXPECT_EQ(setup::RunInstallSequence(fixture.context, 1, progress), 0);
    EXPECT_EQ(copied, "manual");
    EXPECT_EQ(testsupport::ReadFile(fixture.dir / "outside"), "keep");
}

// The staging folder on another file system than the source folder (as a
// runtime folder in memory is): the package is copied, not renamed, there.
TEST(InstallSequenceSteps, ThePackageCopyReplacesALinkWithoutWritingThroughIt) {
    ContextFixture fixture;
    std::string staging = "/dev/shm/setup-test-XXXXXX";
    struct stat shm {};
    struct stat root {};
    // mkdtemp fills in the XXXXXX in place. The test skips when /dev/shm is missing or shares a
    // device with the fixture folder, since then the package could be renamed rather than copied.
    if (::mkdtemp(staging.data()) == nullptr || ::stat(staging.c_str(), &shm) != 0 ||
        ::stat(fixture.dir.path().c_str(), &root) != 0 || shm.st_dev == root.st_dev) {
        ::rmdir(staging.c_str());
        GTEST_SKIP() << "no second file system for the staging folder";
    }
    // Points the staging folder at the second file system, so the package must be copied across.
    fixture.context.tempBase = staging;
    fixture.launcher.statuses = kAllSucceed;
    testsupport::WriteFile(fixture.dir / "outside", "keep");
    fs::create_directories(setuptest::MsiSourceDir());
    fs::create_symlink(fixture.dir / "outside", setuptest::MsiSourceDir() / "Install.dat");
    bool packageInPlace = false;
    fixture.launcher.onMsiexec = [&](const setuptest::Started& call) {
        // symlink_status does not follow a link, so this is true only for a real file at the
        // package's name, args[1], which the English test shows to be Install.dat.
        packageInPlace =
            fs::is_regular_file(fs::symlink_status(fs::path(call.folder) / call.args[1]));
    };
    FakeProgress progress;
    EXPECT_EQ(setup::RunInstallSequence(fixture.context, 1, progress), 0);
    ::rmdir(staging.c_str());
    EXPECT_TRUE(packageInPlace);
    EXPECT_TRUE(testsupport::ReadFile(fixture.dir / "outside") == "keep")
        << "the package was written through the link";
}

}  // namespace
