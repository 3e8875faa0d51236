/*
 * Runs the registration against the machine's HKEY_LOCAL_MACHINE and checks three things: the
 * stored bytes, that unregistering removes only keys it leaves empty, and the command's exit
 * codes. The tests share the real registry, so each one unregisters or deletes what it added.
 * Value reads a value back raw, including its stored terminator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register/packagelib.h"
#include "testsupport/runprogram.h"
#include "testsupport/tempdir.h"
#include "win32/registry.h"
#include "win32/unique_key.h"

namespace {

// Two levels below kClassKey: the unregister walk deletes this key, then InprocServer32, then the
// class key.
constexpr WCHAR kVersionKey[] =
    u"SOFTWARE\\Classes\\CLSID\\{22FE5761-1131-49B3-B1E5-39A0001C4197}\\InprocServer32\\1.0.0.0";
constexpr WCHAR kClassKey[] = u"SOFTWARE\\Classes\\CLSID\\{22FE5761-1131-49B3-B1E5-39A0001C4197}";

bool KeyExists(const WCHAR* path) {
    win32::UniqueKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.out()) == ERROR_SUCCESS;
}

// The value as stored: its type and its bytes as UTF-16 units.
std::pair<DWORD, std::u16string> Value(const WCHAR* name) {
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVersionKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) {
        // Sentinel pairs that never match a stored value, so a missing key or value fails the
        // comparison with a readable message.
        return {REG_NONE, u"<no key>"};
    }
    WCHAR data[256] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof data;
    const LSTATUS status =
        RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    if (status != ERROR_SUCCESS) return {REG_NONE, u"<no value>"};
    // size is in bytes and includes the terminator. "v4.0.30319" (10 units) therefore reads back
    // as 11 units ending in a null, which is why the expected strings carry explicit lengths.
    return {type, std::u16string(data, size / sizeof(WCHAR))};
}

TEST(PackageLibrary, RegistersWhatThePackageHostReads) {
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
    using Stored = std::pair<DWORD, std::u16string>;
    EXPECT_EQ(Value(u"RuntimeVersion"), (Stored{REG_SZ, std::u16string(u"v4.0.30319\0", 11)}));
    EXPECT_EQ(Value(u"Assembly"),
              (Stored{REG_SZ, std::u16string(u"OrvexPackageVqdLib, Version=1.0.0.0, "
                                             u"Culture=neutral, PublicKeyToken=null\0",
                                             74)}));

    // A second registration overwrites the values in place.
    ASSERT_EQ(tolvane::RegisterPackageLibrary({u"v4.5", u"Other"}), ERROR_SUCCESS);
    EXPECT_EQ(Value(u"Assembly"), (Stored{REG_SZ, std::u16string(u"Other\0", 6)}));

    EXPECT_EQ(tolvane::UnregisterPackageLibrary(), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(kClassKey));
    // CLSID must survive, because the walk stops at the class key.
    EXPECT_TRUE(KeyExists(u"SOFTWARE\\Classes\\CLSID"));
    // The second call finds no key and still succeeds.
    EXPECT_EQ(tolvane::UnregisterPackageLibrary(), ERROR_SUCCESS);  // nothing left to remove
}

TEST(PackageLibrary, UnregisterLeavesWhatOthersWrote) {
    ASSERT_EQ(tolvane::RegisterPackageLibrary(), ERROR_SUCCESS);
    win32::UniqueKey classKey;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kClassKey, 0, KEY_ALL_ACCESS, classKey.out()),
              ERROR_SUCCESS);
    const WCHAR name[] = u"Orvex.Packaging.Vqd.Package";
    // A default value on the class key makes it non-empty. Unregistration must then remove the
    // version and InprocServer32 keys but stop at this key.
    ASSERT_EQ(RegSetValueExW(classKey.get(), nullptr, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(name), sizeof name),
              ERROR_SUCCESS);
    classKey.Close();

    EXPECT_EQ(tolvane::UnregisterPackageLibrary(), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(kVersionKey));
    EXPECT_TRUE(KeyExists(kClassKey));
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kClassKey, 0, KEY_ALL_ACCESS, classKey.out()),
              ERROR_SUCCESS);
    // Removes the class key by hand so later tests start without it. The call succeeds only
    // because no subkeys remain.
    EXPECT_EQ(RegDeleteKeyW(classKey.get(), u""), ERROR_SUCCESS);
}

int RunTool(const std::vector<std::string>& args) {
    // The tool is found through TOLVANE_TEST_BIN, and ProgramDir throws when that is unset.
    std::vector<std::string> command{(testsupport::ProgramDir() / "tolvane-register").string()};
    command.insert(command.end(), args.begin(), args.end());
    return testsupport::RunProgram(command);
}

TEST(PackageLibrary, CommandRegistersAndUnregisters) {
    EXPECT_EQ(RunTool({"register"}), 0);
    EXPECT_EQ(Value(u"RuntimeVersion").first, REG_SZ);
    EXPECT_EQ(RunTool({"unregister"}), 0);
    EXPECT_FALSE(KeyExists(kClassKey));
    // No argument and an unknown argument both give the usage exit code 2 and leave the registry
    // untouched.
    EXPECT_EQ(RunTool({}), 2);
    EXPECT_EQ(RunTool({"install"}), 2);
    EXPECT_FALSE(KeyExists(kClassKey));
}

}  // namespace
