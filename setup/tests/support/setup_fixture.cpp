/*
 * Builds what the setup's tests share: a setup program file with test payloads appended (payload
 * 132 as a real package, one entry optionally corrupted), a SetupContext over that file or over
 * the built program, a launcher that records each start and answers from a status map, and a
 * played UI that runs the real install sequence into a recording progress sink. Registry helpers
 * write values under HKEY_LOCAL_MACHINE, and ClearMachine, run by both fixtures' destructors,
 * deletes the Software tree and empties the common app data and program folders, so the next test
 * finds a cleared machine.
 */
#include "setup_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "msi/package.h"
#include "payload/archive.h"
#include "win32/folders.h"
#include "win32/registry.h"
#include "win32/text.h"
#include "win32/unique_key.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// The key is created when missing, so callers never make parent keys first; a failed ASSERT leaves
// only this helper, and the test goes on with the failure recorded.
void SetValue(const WCHAR* keyPath, const WCHAR* name, DWORD type, const void* data, DWORD size) {
    win32::UniqueKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr,
                              key.out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
}

void SetFolder(const WCHAR* name, const fs::path& folder) {
    // The trailing slash is added before conversion so the stored folder ends in a separator; the
    // size counts the terminating null, so a 10-character path stores (10 + 1) * sizeof(WCHAR)
    // bytes.
    const std::u16string text = win32::FromLinuxPath(folder.string() + "/");
    SetValue(kInstallKey, name, REG_SZ, text.c_str(),
             static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

// Deletes depth first, since a key is removed after its subkeys; a key that cannot be opened is
// left alone without error.
void DeleteTree(const std::u16string& path) {
    win32::UniqueKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return;
    WCHAR name[256];
    DWORD size = 256;
    // Index 0 is read each time because deleting a subkey moves the next one down to it; size is
    // reset since the call overwrites it with the name's length.
    while (RegEnumKeyExW(key.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS) {
        DeleteTree(path + u"\\" + name);
        size = 256;
    }
    // The handle is closed before the key itself is deleted.
    key.Close();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
}

}  // namespace

std::optional<int> FakeLauncher::Run(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::string& folder) {
    // Only the file name is recorded, so tests match "msiexec" whatever folder it was started
    // from.
    const Started call{fs::path(program).filename().string(), args, folder};
    started.push_back(call);
    // The hook runs before the status is looked up, so it can change the machine before the
    // sequence checks it.
    if (call.program == "msiexec" && onMsiexec) onMsiexec(call);
    const auto found = statuses.find(call.program);
    // A program absent from statuses returns no status, which stands for one that could not start.
    if (found == statuses.end()) return std::nullopt;
    return found->second;
}

void WriteAppPackage(const fs::path& path) {
    msi::Package package;
    package.properties = {{"ProductCode", kProductCode}, {"ProductName", "Orvex Tolvane"}};
    ASSERT_EQ(msi::SavePackage(path.string(), package), ERROR_SUCCESS);
}

std::string MakeSetupProgram(const fs::path& folder, const std::vector<std::uint32_t>& ids,
                             std::optional<std::uint32_t> damaged) {
    std::vector<std::pair<std::uint32_t, std::string>> files;
    for (const std::uint32_t id : ids) {
        const fs::path file = folder / ("payload-" + std::to_string(id));
        // Every other id gets a short text naming it, so each payload's content differs.
        if (id == 132) {
            WriteAppPackage(file);
        } else {
            testsupport::WriteFile(file, "payload " + std::to_string(id));
        }
        files.emplace_back(id, file.string());
    }
    std::string program = (folder / "TolvaneSetup").string();
    // The placeholder program comes first; the archive is appended after its bytes.
    testsupport::WriteFile(program, "program");
    EXPECT_TRUE(payload::AppendArchive(program, files));
    if (damaged) {
        const auto archive = payload::Archive::Open(program);
        const payload::Entry* entry = archive ? archive->Find(*damaged) : nullptr;
        EXPECT_NE(entry, nullptr);
        if (entry != nullptr) {
            std::fstream file(program, std::ios::in | std::ios::out | std::ios::binary);
            // Overwrites the entry's last byte: an entry at offset 100 of size 20 gets '~' at byte
            // 119.
            file.seekp(static_cast<std::streamoff>(entry->offset + entry->size - 1));
            file.put('~');
        }
    }
    return program;
}

// context is declared after dir, log, launcher and restarts, so all of them are built before it;
// its restart callback only counts.
ContextFixture::ContextFixture(const std::vector<std::uint32_t>& ids,
                               std::optional<std::uint32_t> damaged)
    : context{log,
              payload::Archive::Open(MakeSetupProgram(dir.path(), ids, damaged)),
              launcher,
              (dir / "msiexec").string(),
              (dir / "setup").string(),
              dir.path().string(),
              setup::RunningOsVersion(),
              [this] { ++restarts; }} {
    fs::create_directories(dir / "setup");
    // The log file is opened in the fixture's own temporary folder.
    log.Open(u"TolvaneSetup.log", dir.path().string(), "");
}

ContextFixture::~ContextFixture() {
    ClearMachine();
}

std::string ContextFixture::LogText() const {
    std::string text;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().extension() != ".log") continue;
        const std::string bytes = testsupport::ReadFile(entry.path());
        // The log is UTF-16LE after its byte-order mark.
        std::u16string wide((bytes.size() - 2) / 2, u'\0');
        std::memcpy(wide.data(), bytes.data() + 2, wide.size() * 2);
        text += win32::Utf16ToUtf8(wide);
    }
    return text;
}

bool ContextFixture::LogHas(const std::string& line) const {
    // A comma before and CRLF after match a whole last field: "Done" finds ",Done\r\n" but not
    // ",Not Done\r\n".
    return LogText().find("," + line + "\r\n") != std::string::npos;
}

// Runs over the built program's payloads and msiexec; any restart the sequence asks for fails the
// test.
BuiltSetup::BuiltSetup()
    : context{log,
              payload::Archive::Open((testsupport::ProgramDir() / "TolvaneSetup").string()),
              launcher,
              (testsupport::ProgramDir() / "msiexec").string(),
              testsupport::ProgramDir().string(),
              dir.path().string(),
              setup::RunningOsVersion(),
              [] { ADD_FAILURE() << "no restart is answered yes"; }} {
    log.Open(u"TolvaneSetup.log", dir.path().string(), "");
}

BuiltSetup::~BuiltSetup() {
    ClearMachine();
}

// The offered default row is ignored; the fixed row answers every time.
std::optional<int> PlayedUi::ChooseLanguage(int) {
    ++dialogs;
    return m_row;
}

std::optional<int> PlayedUi::RunProgress(int row) {
    FakeProgress sink;
    // A fresh sink per run, so progress holds only the last run's calls.
    const int result = setup::RunInstallSequence(m_context, row, sink);
    progress = sink.calls;
    return result;
}

std::optional<setup::MaintenanceChoice> PlayedUi::ChooseMaintenance(int row) {
    maintenanceRows.push_back(row);
    return m_maintenance;
}

// Any error message the flow shows fails the test with its text.
void PlayedUi::ShowError(const std::u16string& text, const std::u16string&) {
    ADD_FAILURE() << win32::Utf16ToUtf8(text);
}

void WriteInstallKey(DWORD language) {
    const fs::path maker = CommonAppData() / "Orvex";
    SetFolder(u"OrvexAppDataDir", maker);
    SetFolder(u"IniDir", maker / "Brisander Tool");
    SetFolder(u"MsiSourceDir", MsiSourceDir());
    SetValue(kInstallKey, u"Language", REG_DWORD, &language, sizeof language);
}

void WriteRuntimeMarker(DWORD release) {
    SetValue(u"Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", u"Release", REG_DWORD,
             &release, sizeof release);
}

// The error code keeps missing folders and failed removals silent.
void ClearMachine() {
    DeleteTree(u"Software");
    std::error_code ec;
    for (const auto location : {win32::Location::CommonAppData, win32::Location::ProgramFolder}) {
        for (const auto& entry : fs::directory_iterator(win32::LocationPath(location), ec))
            fs::remove_all(entry, ec);
    }
}

bool KeyExists(const WCHAR* path) {
    win32::UniqueKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.out()) == ERROR_SUCCESS;
}

fs::path CommonAppData() {
    return win32::LocationPath(win32::Location::CommonAppData);
}

fs::path MsiSourceDir() {
    return CommonAppData() / "Orvex" / "Brisander Tool" / kProductCode;
}

}  // namespace setuptest
