// The built TolvaneSetup's payloads, installers and msiexec, run into the
// test's machine root as a new user would; only the dialogs are played.
#include <gtest/gtest.h>

#include <cstring>

#include "setup/install_sequence.h"
#include "setup/setup_flow.h"
#include "setup_fixture.h"
#include "win32/folders.h"
#include "win32/registry.h"
#include "win32/text.h"
#include "win32/unique_key.h"
#include "win32/version.h"

namespace {

namespace fs = std::filesystem;

std::u16string InstallValue(const WCHAR* name) {
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, setuptest::kInstallKey, 0, KEY_READ, key.out()) !=
        ERROR_SUCCESS)
        return u"<no key>";
    BYTE data[1024] = {};
    DWORD size = sizeof data - 2;
    DWORD type = 0;
    if (RegQueryValueExW(key.get(), name, nullptr, &type, data, &size) != ERROR_SUCCESS)
        return u"<none>";
    if (type == REG_DWORD)
        return win32::Utf8ToUtf16(std::to_string(*reinterpret_cast<DWORD*>(data)));
    return reinterpret_cast<const WCHAR*>(data);
}

// The language of a library's version record; 0 when it has none.
WORD LibraryLanguage(const fs::path& file) {
    const std::u16string name = win32::Utf8ToUtf16(file.string());
    DWORD handle = 0;
    // The size call also fills handle, which GetFileVersionInfoW takes next. A size of 0 means the
    // file has no version record.
    const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
    if (size == 0) return 0;
    std::string block(size, '\0');
    if (!GetFileVersionInfoW(name.c_str(), handle, size, block.data())) return 0;
    LPVOID value = nullptr;
    UINT length = 0;
    // Translation is an array of language and code-page word pairs. Only the first word, the
    // language, is copied, and a value shorter than one WORD gives 0.
    if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length) ||
        length < sizeof(WORD))
        return 0;
    WORD language = 0;
    std::memcpy(&language, value, sizeof language);
    return language;
}

// Runs the built setup three times on the same machine root: install, then repair after a file is
// deleted, then removal. Files and registry are checked after each run.
TEST(RealSetup, InstallsMaintainsAndRemovesTheApplication) {
    setuptest::BuiltSetup built;
    setup::SetupContext& context = built.context;
    ASSERT_TRUE(context.payloads);
    const fs::path program = win32::LocationPath(win32::Location::ProgramFolder);
    const fs::path appData = setuptest::CommonAppData();

    // First run: Japanese.
    setuptest::PlayedUi first(context, 0);
    setup::RunSetup(context, first, 0x0411);
    EXPECT_EQ(first.dialogs, 1);
    ASSERT_FALSE(first.progress.empty());
    // The played progress must end in a successful finish.
    EXPECT_EQ(first.progress.back(), "finish ok");
    for (const char* file : {"libcompat_clrhost.so", "libpdfdriver.so", "standard.ps4",
                             "libpiececore.so", "libasyncbridge.so", "libcompat_win32.so"}) {
        EXPECT_TRUE(fs::is_regular_file(program / file)) << file;
    }
    // The application with the language library of the chosen language.
    const fs::path application = program / "Fennoc";
    EXPECT_TRUE(fs::is_regular_file(application));
    // After install the application must be executable by its owner.
    EXPECT_EQ(fs::status(application).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // The language library's version record carries 0x0411, the language the first run was given.
    EXPECT_EQ(LibraryLanguage(program / "liblangpack.so"), 0x0411);
    EXPECT_TRUE(setuptest::KeyExists(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full"));
    // The install key stores the language in decimal: 0x0411 is 1041.
    EXPECT_EQ(InstallValue(u"Language"), u"1041");
    EXPECT_EQ(InstallValue(u"IniDir"),
              win32::FromLinuxPath((appData / "Orvex/Brisander Tool/").string()));
    const std::string code = "{3F6A1C2E-8B4D-4E7A-9C15-6D2B7E0F4A83}";
    const fs::path source = appData / "Orvex/Brisander Tool" / code;
    EXPECT_TRUE(fs::is_regular_file(source / "Install.dat"));
    // Only the package is cached in the product-code folder, with no transform beside it.
    EXPECT_FALSE(fs::exists(source / "lang.mst"));
    const std::u16string uninstall =
        u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + win32::Utf8ToUtf16(code);
    EXPECT_TRUE(setuptest::KeyExists(uninstall.c_str()));

    // Second run: the maintenance, a repair.
    fs::remove(program / "libpiececore.so");
    {
        // This run passes 0x0409, yet the maintenance dialog is offered row 0 and no other dialog
        // appears, so maintenance follows the installed language rather than the run's.
        setuptest::PlayedUi second(context, 0, setup::MaintenanceChoice::Repair);
        EXPECT_EQ(setup::RunSetup(context, second, 0x0409), setup::kSetupSucceeded);
        EXPECT_EQ(second.dialogs, 0);
        EXPECT_EQ(second.maintenanceRows, std::vector<int>{0});  // the installed language
    }
    // Repair puts back the file deleted before the run and keeps the cached package.
    EXPECT_TRUE(fs::is_regular_file(program / "libpiececore.so"));
    EXPECT_TRUE(fs::is_regular_file(source / "Install.dat"));

    // Third run: the removal.
    {
        setuptest::PlayedUi third(context, 0, setup::MaintenanceChoice::Remove);
        EXPECT_EQ(setup::RunSetup(context, third, 0x0411), setup::kSetupSucceeded);
    }
    // Removal must leave the program folder empty and take away every folder and key the first run
    // made, the runtime key included.
    EXPECT_TRUE(fs::is_empty(program)) << "left in the program folder";
    EXPECT_FALSE(fs::exists(appData / "Orvex"));
    EXPECT_FALSE(fs::exists(appData / "Installer"));
    EXPECT_FALSE(setuptest::KeyExists(u"Software\\ORVEX VANTIRO CORPORATION"));
    EXPECT_FALSE(setuptest::KeyExists(uninstall.c_str()));
    EXPECT_FALSE(setuptest::KeyExists(u"Software\\Microsoft\\NET Framework Setup"));
}

}  // namespace
