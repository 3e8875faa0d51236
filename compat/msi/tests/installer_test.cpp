/*
 * Drives the installer end to end with the fixture package: install, repair, cancel and remove,
 * transforms, failed installs, result codes, and a link planted at a target. Each test saves its
 * packages into its own temporary folder, then checks both root folders and the registry.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "msi/errors.h"
#include "msi/installer.h"
#include "package_fixture.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace {

namespace fs = std::filesystem;
using msitest::CommonAppData;
using msitest::kInstallKey;
using msitest::kProductCode;
using msitest::ProgramFolder;
using msitest::Tree;
using msitest::ValueText;

class Installer : public ::testing::Test {
protected:
    // Removes the product and empties both roots, so each test starts bare even if the one before
    // failed partway.
    void TearDown() override {
        msi::MaintainProduct(kProductCode, msi::Maintenance::Remove);
        std::error_code ec;
        for (const fs::path& folder : {ProgramFolder(), CommonAppData()}) {
            for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry, ec);
        }
    }

    std::string Save(const msi::Package& package, const std::string& name) {
        std::string path = (m_source / name).string();
        EXPECT_EQ(msi::SavePackage(path, package), ERROR_SUCCESS);
        return path;
    }
    // Reads a value from the product's uninstall key.
    std::u16string Uninstall(const char16_t* name) {
        return ValueText(msi::UninstallKeyPath(kProductCode).c_str(), name);
    }

    testsupport::TempDir m_source;
};

TEST_F(Installer, InstallsRepairsAndRemovesLeavingNothingBehind) {
    const std::string package = Save(msitest::SmallPackage(), "app.msi");
    ASSERT_EQ(msi::InstallPackage({package, {}, {}}), ERROR_SUCCESS);

    EXPECT_EQ(Tree(ProgramFolder()), "tool\n");
    EXPECT_EQ(testsupport::ReadFile(CommonAppData() / "Orvex/Test/data.txt"), "data");
    // X_OK confirms the file was given execute permission.
    EXPECT_EQ(::access((ProgramFolder() / "tool").c_str(), X_OK), 0);
    EXPECT_EQ(ValueText(kInstallKey, u"AppDir"),
              win32::Utf8ToUtf16(CommonAppData().string() + "/Orvex/"));
    EXPECT_EQ(ValueText(kInstallKey, u"Language"), u"1033");
    EXPECT_EQ(Uninstall(u"DisplayName"), u"Test Product");
    EXPECT_EQ(Uninstall(u"InstallSource"), win32::Utf8ToUtf16(m_source.path().string() + "/"));

    // A repair puts back a deleted file and keeps the source.
    fs::remove(CommonAppData() / "Orvex/Test/data.txt");
    // The package is deleted, so the repair has to work without it.
    fs::remove(package);
    ASSERT_EQ(msi::MaintainProduct(kProductCode, msi::Maintenance::Repair), ERROR_SUCCESS);
    EXPECT_EQ(testsupport::ReadFile(CommonAppData() / "Orvex/Test/data.txt"), "data");
    EXPECT_EQ(Uninstall(u"InstallSource"), win32::Utf8ToUtf16(m_source.path().string() + "/"));

    // Cancel returns the user-exit code and leaves the product installed for the remove that
    // follows.
    EXPECT_EQ(msi::MaintainProduct(kProductCode, msi::Maintenance::Cancel), ERROR_INSTALL_USEREXIT);
    ASSERT_EQ(msi::MaintainProduct(kProductCode, msi::Maintenance::Remove), ERROR_SUCCESS);
    EXPECT_EQ(Tree(ProgramFolder()), "");
    EXPECT_EQ(Tree(CommonAppData()), "");
    EXPECT_FALSE(msitest::KeyExists(u"Software\\ORVEX VANTIRO CORPORATION"));
    EXPECT_FALSE(msitest::KeyExists(msi::UninstallKeyPath(kProductCode).c_str()));
    // A second remove finds no product.
    EXPECT_EQ(msi::MaintainProduct(kProductCode, msi::Maintenance::Remove), ERROR_UNKNOWN_PRODUCT);
}

TEST_F(Installer, TransformAddsFilesAndReplacesRows) {
    const std::string package = Save(msitest::SmallPackage(), "app.msi");
    Save(msitest::JapaneseTransform(), "lang.mst");
    // The transform is named bare and saved beside the package.
    ASSERT_EQ(msi::InstallPackage({package, {"lang.mst"}, {}}), ERROR_SUCCESS);
    EXPECT_EQ(Tree(ProgramFolder()), "lang-ja.txt\ntool\n");
    EXPECT_EQ(ValueText(kInstallKey, u"Language"), u"1041");
    EXPECT_EQ(Uninstall(u"Language"), u"1041");

    // The maintenance works on the product as installed, transform included.
    ASSERT_EQ(msi::MaintainProduct(kProductCode, msi::Maintenance::Remove), ERROR_SUCCESS);
    EXPECT_EQ(Tree(ProgramFolder()), "");
}

TEST_F(Installer, AFailedInstallLeavesTheMachineAsItWas) {
    msi::Package broken = msitest::SmallPackage();
    // An added registry row with the value "#many" must make the install fail.
    broken.registry.push_back({"bad", msi::kRootLocalMachine,
                               "Software\\ORVEX VANTIRO CORPORATION\\Other", "Count", "#many"});
    ASSERT_EQ(msi::InstallPackage({Save(broken, "broken.msi"), {}, {}}), ERROR_INSTALL_FAILURE);

    msi::Package escaping = msitest::SmallPackage();
    // The directory ".." is refused, so this file cannot land above the root.
    escaping.files.push_back({"up", "ProgramFolder/..", "escaped", false, {}});
    ASSERT_EQ(msi::InstallPackage({Save(escaping, "escaping.msi"), {}, {}}), ERROR_INSTALL_FAILURE);

    // Neither failed attempt leaves folders, files or keys behind.
    EXPECT_EQ(Tree(ProgramFolder()), "");
    EXPECT_EQ(Tree(CommonAppData()), "");
    EXPECT_FALSE(msitest::KeyExists(u"Software\\ORVEX VANTIRO CORPORATION"));
    EXPECT_FALSE(msitest::KeyExists(msi::UninstallKeyPath(kProductCode).c_str()));
}

TEST_F(Installer, ReportsPackageTransformAndRestartOutcomes) {
    msi::Package noCode = msitest::SmallPackage();
    noCode.properties.erase("ProductCode");
    msi::Package reboot = msitest::SmallPackage();
    reboot.properties["REBOOT"] = "Force";
    testsupport::WriteFile(m_source / "text.msi", "not a package");
    // A missing file and a non-package both fail to open, a package without ProductCode is
    // invalid, a missing transform fails, and REBOOT=Force asks for a restart.
    const struct {
        msi::InstallRequest request;
        UINT result;
    } cases[] = {
        {{(m_source / "missing.msi").string(), {}, {}}, ERROR_INSTALL_PACKAGE_OPEN_FAILED},
        {{(m_source / "text.msi").string(), {}, {}}, ERROR_INSTALL_PACKAGE_OPEN_FAILED},
        {{Save(noCode, "nocode.msi"), {}, {}}, ERROR_INSTALL_PACKAGE_INVALID},
        {{Save(msitest::SmallPackage(), "app.msi"), {"missing.mst"}, {}},
         ERROR_INSTALL_TRANSFORM_FAILURE},
        {{Save(reboot, "reboot.msi"), {}, {}}, ERROR_SUCCESS_REBOOT_REQUIRED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.package);
        EXPECT_EQ(msi::InstallPackage(c.request), c.result);
    }
}

TEST_F(Installer, ReplacesALinkPlantedAtATargetWithoutFollowingIt) {
    testsupport::WriteFile(m_source / "outside", "keep");
    // The planted link points at a file outside the install.
    fs::create_symlink(m_source / "outside", ProgramFolder() / "tool");
    ASSERT_EQ(msi::InstallPackage({Save(msitest::SmallPackage(), "app.msi"), {}, {}}),
              ERROR_SUCCESS);
    // The install replaced the link with its own file, and the file the link pointed at kept its
    // content.
    EXPECT_FALSE(fs::is_symlink(ProgramFolder() / "tool"));
    EXPECT_EQ(testsupport::ReadFile(m_source / "outside"), "keep");
}

}  // namespace
