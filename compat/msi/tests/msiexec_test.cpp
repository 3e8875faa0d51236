/*
 * Tests msiexec at two levels: the command-line parser, fed argument lists through a helper, and
 * the built program, run as a child process against a package saved in a temporary folder. The
 * program test's steps depend on each other: the install creates the product's uninstall key, the
 * first removal deletes it, and the second removal finds no product.
 */
#include <gtest/gtest.h>

#include <vector>

#include "command_line.h"
#include "msi/errors.h"
#include "msi/exitstatus.h"
#include "msi/installer.h"
#include "package_fixture.h"
#include "testsupport/runprogram.h"
#include "testsupport/tempdir.h"

namespace {

// Callers pass only the options; argv[0] is inserted here, and the vector's storage serves as the
// argv handed to the parser.
std::optional<msi::tool::Command> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "msiexec");
    return msi::tool::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(MsiexecCommandLine, TakesInstallAndMaintenanceForms) {
    auto install = Parse({"/i", "app.msi", "/norestart", "TRANSFORMS=lang.mst;b.mst", "A=1"});
    ASSERT_TRUE(install);
    EXPECT_EQ(install->install.package, "app.msi");
    EXPECT_EQ(install->install.transforms, (std::vector<std::string>{"lang.mst", "b.mst"}));
    EXPECT_EQ(install->install.properties.at("A"), "1");
    EXPECT_TRUE(install->productCode.empty());

    // The product code attached to /I makes this maintenance; with neither REINSTALL=ALL nor
    // REMOVE=ALL the maintenance choice stays empty, and the program then asks.
    auto maintain = Parse({"/I{6C1D3A52-6F0B-4C55-9B7E-2D4A0F1E9C31}", "/norestart"});
    ASSERT_TRUE(maintain);
    EXPECT_EQ(maintain->productCode, "{6C1D3A52-6F0B-4C55-9B7E-2D4A0F1E9C31}");
    EXPECT_FALSE(maintain->maintenance);
    auto remove = Parse({"/I", "{6C1D3A52-6F0B-4C55-9B7E-2D4A0F1E9C31}", "REMOVE=ALL"});
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->maintenance, msi::Maintenance::Remove);

    // Rejected in turn: no target, /i with nothing after it, an unknown option, a second target
    // and a property with an empty name. The list sizes 0, 1, 2, 4 and 3 differ, so the trace
    // names the failing case.
    for (const auto& bad : std::vector<std::vector<const char*>>{{},
                                                                 {"/i"},
                                                                 {"/x", "app.msi"},
                                                                 {"/i", "a.msi", "/i", "b.msi"},
                                                                 {"/i", "a.msi", "=1"}}) {
        SCOPED_TRACE(bad.size());
        EXPECT_FALSE(Parse(bad));
    }
}

TEST(MsiexecProgram, InstallsAndRemovesWithItsExitCodes) {
    testsupport::TempDir dir;
    const std::string package = (dir / "app.msi").string();
    ASSERT_EQ(msi::SavePackage(package, msitest::SmallPackage()), ERROR_SUCCESS);
    const std::string program = (testsupport::ProgramDir() / "msiexec").string();
    EXPECT_EQ(testsupport::RunProgram({program, "/i", package, "/norestart"}), 0);
    EXPECT_TRUE(msitest::KeyExists(msi::UninstallKeyPath(msitest::kProductCode).c_str()));
    const std::string maintain = std::string("/I") + msitest::kProductCode;
    EXPECT_EQ(testsupport::RunProgram({program, maintain, "REMOVE=ALL"}), 0);
    EXPECT_FALSE(msitest::KeyExists(msi::UninstallKeyPath(msitest::kProductCode).c_str()));
    // Nothing is installed now, so removal fails; ExitCodeOf reads the installer code back from
    // the process status.
    EXPECT_EQ(msi::ExitCodeOf(testsupport::RunProgram({program, maintain, "REMOVE=ALL"})),
              ERROR_UNKNOWN_PRODUCT);
    EXPECT_EQ(msi::ExitCodeOf(testsupport::RunProgram({program, "/x"})),
              ERROR_INVALID_COMMAND_LINE);
}

}  // namespace
