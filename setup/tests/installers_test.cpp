/*
 * Runs the runtime and PDF-driver installers against small archives built on the spot, then checks
 * what lands on disk, in the registry and in the returned status. Files writes one payload per id,
 * appends them to a short installer file and opens the result as the archive each installer reads.
 * Payload ids decide which installed file gets which content, so a test can tell them apart by
 * text. The runtime test clears the machine state at its end so its runtime key does not carry
 * into later tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "installers/installers.h"
#include "msi/errors.h"
#include "msi/exitstatus.h"
#include "setup/pdfdriver_setup.h"
#include "setup_fixture.h"
#include "win32/folders.h"

namespace {

namespace fs = std::filesystem;

// Each payload holds the text "file N" for its id, so a test can tell which payload ended up in
// which installed file. The installer file is rewritten on each call, and the opened archive is
// dereferenced without a check, so AppendArchive and Open must succeed for the test to go on.
payload::Archive Files(const testsupport::TempDir& dir, const std::vector<std::uint32_t>& ids) {
    std::vector<std::pair<std::uint32_t, std::string>> files;
    for (const std::uint32_t id : ids) {
        testsupport::WriteFile(dir / ("file" + std::to_string(id)), "file " + std::to_string(id));
        files.emplace_back(id, (dir / ("file" + std::to_string(id))).string());
    }
    testsupport::WriteFile(dir / "installer", "program");
    EXPECT_TRUE(payload::AppendArchive((dir / "installer").string(), files));
    return *payload::Archive::Open((dir / "installer").string());
}

TEST(RuntimeInstaller, InstallsTheHostAndWritesTheMarkerTheSetupReads) {
    testsupport::TempDir dir;
    const payload::Archive files = Files(dir, {1});
    // The LCID is given here as a decimal number. The same archive with the non-numeric LCID "ja"
    // below is refused as a bad command line.
    EXPECT_EQ(installers::InstallRuntime(files, {"/norestart", "/LCID", "1041"}), 0);
    const fs::path host = fs::path(win32::LocationPath(win32::Location::ProgramFolder)) /
                          installers::kRuntimeHostFile;
    EXPECT_EQ(testsupport::ReadFile(host), "file 1");
    EXPECT_TRUE(setuptest::KeyExists(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full"));
    EXPECT_EQ(msi::ExitCodeOf(installers::InstallRuntime(files, {"/LCID", "ja"})),
              ERROR_INVALID_COMMAND_LINE);
    // An archive with no payloads gives the installer nothing to install, which ends as an install
    // failure rather than a command-line error.
    EXPECT_EQ(msi::ExitCodeOf(installers::InstallRuntime(Files(dir, {}), {})),
              ERROR_INSTALL_FAILURE);
    // Removes what this test put on the machine, the runtime key included, so other tests do not
    // see it.
    setuptest::ClearMachine();
}

TEST(PdfDriverInstaller, InstallsIntoTheFolderAndSaysWhenLibreOfficeIsMissing) {
    testsupport::TempDir dir;
    const payload::Archive files = Files(dir, {1, 2});
    fs::create_directories(dir / "bin");
    // A script that exits at once, made executable for its owner, is what the converter search
    // finds in bin.
    testsupport::WriteFile(dir / "bin/soffice", "#!/bin/true\n");
    fs::permissions(dir / "bin/soffice", fs::perms::owner_all);
    const std::vector<std::string> args = {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART",
                                           "/DIR=" + (dir / "driver").string(),
                                           "/LOG=" + (dir / "install.log").string()};

    // The third argument is a search list with entries separated by colons, like PATH. The first
    // entry does not exist, so the converter is found only through the second.
    EXPECT_EQ(installers::InstallPdfDriver(files, args, "/nowhere:" + (dir / "bin").string()), 0);
    EXPECT_EQ(testsupport::ReadFile(dir / "driver" / installers::kPdfDriverFile), "file 1");
    EXPECT_EQ(testsupport::ReadFile(dir / "driver" / installers::kPdfDriverSettingsFile), "file 2");

    // With no converter on the list the driver still installs, but a distinct status comes back
    // and the missing-converter text goes to the /LOG file.
    EXPECT_EQ(installers::InstallPdfDriver(files, args, "/nowhere"),
              setup::kPdfDriverWithoutConverter);
    EXPECT_NE(testsupport::ReadFile(dir / "install.log").find(setup::kConverterMissingText),
              std::string::npos);
    // A relative /DIR, and an archive that lacks payload 2, both fail with 1.
    EXPECT_EQ(installers::InstallPdfDriver(files, {"/DIR=relative"}, ""), 1);
    EXPECT_EQ(installers::InstallPdfDriver(Files(dir, {1}), args, ""), 1);
}

}  // namespace
