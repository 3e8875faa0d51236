/*
 * Builds the packages the installer tests install, and reads back what an install leaves: the
 * sorted file tree under a folder, and registry keys and values under HKEY_LOCAL_MACHINE.
 * SmallPackage is the base. JapaneseTransform reuses the base's registry row key "lang", its key
 * path and its value name, so both rows address the same registry value.
 */
#include "package_fixture.h"

#include <algorithm>
#include <set>

#include "win32/folders.h"
#include "win32/registry.h"
#include "win32/text.h"
#include "win32/unique_key.h"

namespace msitest {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

msi::Package SmallPackage() {
    msi::Package package;
    package.properties = {{"ProductCode", kProductCode},
                          {"ProductName", "Test Product"},
                          {"ProductVersion", "1.0.0.1"},
                          {"Manufacturer", "ORVEX VANTIRO CORPORATION"},
                          {"ProductLanguage", "1033"}};
    package.files = {{"tool", "ProgramFolder", "tool", true, Bytes("#!/bin/true\n")},
                     {"data", "CommonAppData/Orvex/Test", "data.txt", false, Bytes("data")}};
    const std::string key = "Software\\ORVEX VANTIRO CORPORATION\\Test\\Install";
    package.registry = {{"dir", msi::kRootLocalMachine, key, "AppDir", "[CommonAppData]Orvex/"},
                        {"lang", msi::kRootLocalMachine, key, "Language", "#1033"}};
    return package;
}

msi::Package JapaneseTransform() {
    msi::Package transform;
    transform.properties = {{"ProductLanguage", "1041"}};
    transform.files = {{"langja", "ProgramFolder", "lang-ja.txt", false, Bytes("ja")}};
    transform.registry = {{"lang", msi::kRootLocalMachine,
                           "Software\\ORVEX VANTIRO CORPORATION\\Test\\Install", "Language",
                           "#1041"}};
    return transform;
}

std::filesystem::path ProgramFolder() {
    return win32::LocationPath(win32::Location::ProgramFolder);
}
std::filesystem::path CommonAppData() {
    return win32::LocationPath(win32::Location::CommonAppData);
}

std::string Tree(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder sets ec, which ends the loop at once and gives an empty
    // string. The set sorts and deduplicates the relative paths, so the result does not depend on
    // directory order.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        names.insert(std::filesystem::relative(it->path(), folder).string());
    }
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

bool KeyExists(const WCHAR* path) {
    win32::UniqueKey key;
    // Only HKEY_LOCAL_MACHINE is searched, and any open failure, not only a missing key, reads as
    // false.
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.out()) == ERROR_SUCCESS;
}

std::u16string ValueText(const WCHAR* keyPath, const WCHAR* name) {
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return u"<none>";
    // Zero-filled so that a string value shorter than the buffer ends in a terminator for
    // WideView.
    BYTE data[1024] = {};
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key.get(), name, nullptr, &type, data, &size) != ERROR_SUCCESS)
        return u"<none>";
    if (type == REG_DWORD) {
        DWORD value = 0;
        // Copies the first four bytes instead of casting the pointer, so the byte buffer's
        // alignment does not matter.
        std::copy(data, data + sizeof value, reinterpret_cast<BYTE*>(&value));
        return win32::Utf8ToUtf16(std::to_string(value));
    }
    return std::u16string(win32::WideView(reinterpret_cast<const WCHAR*>(data)));
}

}  // namespace msitest
