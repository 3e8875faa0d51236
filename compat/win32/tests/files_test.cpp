/*
 * Exercises the file, folder and read-share calls against temporary folders. The file tests check
 * a write-then-read round trip, the error codes of failed opens and the refusal of closed, foreign
 * and null handles. The folder tests check that every location lies under TOLVANE_ROOT, and they
 * run the documents lookup in fresh child processes with a prepared environment. The last tests
 * check that directory creation makes one level only and that a file locked elsewhere is told
 * apart from a readable one and from one that does not open.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "testsupport/freshprocess.h"
#include "testsupport/tempdir.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/text.h"

namespace {

using testsupport::Wide;

TEST(Files, WriteThenReadBack) {
    testsupport::TempDir dir;
    const std::u16string path = Wide(dir / "a.bin");
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(out, "mail", 4, &written, nullptr));
    EXPECT_EQ(written, 4u);
    ASSERT_TRUE(CloseHandle(out));

    // The file is reopened for reading after the writer has closed it. The buffer is larger than
    // the file, so the read returns the 4 bytes written.
    HANDLE in = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    LONGLONG size = 0;
    ASSERT_TRUE(GetFileSizeEx(in, &size));
    EXPECT_EQ(size, 4);
    char buf[8] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(in, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(std::string(buf, read), "mail");
    EXPECT_TRUE(CloseHandle(in));
}

TEST(Files, OpenFailuresCarryWindowsCodes) {
    testsupport::TempDir dir;
    struct Case {
        std::u16string path;
        DWORD disposition;
        DWORD error;
    };
    testsupport::WriteFile(dir / "exists", "x");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The cases cover a missing file against a missing parent folder, CREATE_NEW on an existing
    // file, and a directory and a FIFO, both refused as access denied.
    const Case cases[] = {
        {Wide(dir / "missing"), OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {Wide(dir / "no" / "folder"), OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {Wide(dir / "no" / "folder"), CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {Wide(dir / "exists"), CREATE_NEW, ERROR_FILE_EXISTS},
        {Wide(dir.path()), OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {Wide(dir / "fifo"), OPEN_EXISTING, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::Utf16ToUtf8(c.path));
        EXPECT_EQ(CreateFileW(c.path.c_str(), GENERIC_READ, 0, nullptr, c.disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Files, ClosedAndForeignHandlesAreRefused) {
    testsupport::TempDir dir;
    const std::u16string path = Wide(dir / "a.bin");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    int foreign = 0;
    // The handles tried are a closed handle, a pointer to a local int that CreateFileW never
    // returned, and a null handle.
    for (HANDLE handle : {file, static_cast<HANDLE>(&foreign), HANDLE{}}) {
        DWORD written = 7;
        LONGLONG size = 0;
        // The error is cleared first, so the check below shows that the call itself set it.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(WriteFile(handle, "x", 1, &written, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(GetFileSizeEx(handle, &size));
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST(Folders, EveryLocationLiesUnderTheRoot) {
    const std::string root = std::getenv("TOLVANE_ROOT");
    for (auto location :
         {win32::Location::MachineRegistry, win32::Location::UserRegistry,
          win32::Location::CommonAppData, win32::Location::LocalAppData, win32::Location::Temp,
          win32::Location::Documents, win32::Location::Cache, win32::Location::Logs}) {
        const std::string path = win32::LocationPath(location);
        // rfind with position 0 tests for a prefix, so each path must start with the root and a
        // slash.
        EXPECT_EQ(path.rfind(root + "/", 0), 0u) << path;
    }
    WCHAR temp[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, temp);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(temp[n - 1], u'/');
    // With too small a buffer, the length needed including the terminator is returned, one more
    // than the length written before. A temp path of 8 units gives n 8 and then 9.
    EXPECT_EQ(GetTempPathW(2, temp), n + 1);
    // The temp folder must allow only its owner to read, write and search it.
    EXPECT_TRUE(std::filesystem::status(win32::ToLinuxPath(temp)).permissions() ==
                std::filesystem::perms::owner_all);
    WCHAR common[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, common), 0);
    EXPECT_EQ(win32::ToLinuxPath(common), root + "/common-appdata");
}

// Without a machine root the documents folder is the user's XDG documents
// folder, else the Documents folder of the home folder.
void DocumentsFolderWithoutRoot() {
    const std::string expected = std::getenv("EXPECTED_DOCUMENTS");
    EXPECT_EQ(win32::LocationPath(win32::Location::Documents), expected);
    // The test makes neither the home folder nor the documents folder, so the lookup must have
    // created it.
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

const testsupport::FreshCase kDocumentsFolderCases[] = {
    {"DocumentsWithoutRoot", &DocumentsFolderWithoutRoot}};
// Registers the child case by name so that a fresh process can run it.
[[maybe_unused]] const bool kInDocumentsFolderChild =
    testsupport::RegisterFreshCase(kDocumentsFolderCases, std::size(kDocumentsFolderCases));

TEST(Folders, DocumentsFolderWithoutRootFollowsTheUsersDirectories) {
    testsupport::TempDir dir;
    const std::string home = (dir / "home").string();
    std::filesystem::create_directories(dir / "config");
    const struct {
        const char* dirs;  // user-dirs.dirs, or none
        std::string expected;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", home + "/Papers"},
        {nullptr, home + "/Documents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Removing the file first clears what the previous case wrote.
        std::filesystem::remove(dir / "config" / "user-dirs.dirs");
        if (c.dirs != nullptr) testsupport::WriteFile(dir / "config" / "user-dirs.dirs", c.dirs);
        std::string output;
        // Each case runs in a fresh process with an empty TOLVANE_ROOT and with HOME and
        // XDG_CONFIG_HOME inside the temp folder. With a user-dirs file the folder is home/Papers;
        // without one it falls back to home/Documents.
        EXPECT_TRUE(testsupport::RunFreshCase(
            "DocumentsWithoutRoot", output,
            {"TOLVANE_ROOT=", "TOLVANE_TEST_KEEP_ROOT=1", "HOME=" + home,
             "XDG_CONFIG_HOME=" + (dir / "config").string(), "EXPECTED_DOCUMENTS=" + c.expected}))
            << output;
    }
}

TEST(Folders, CreateDirectoryMakesOneLevelOnly) {
    testsupport::TempDir dir;
    const std::u16string nested = Wide(dir / "a" / "b");
    // Fails because the parent a does not exist yet; a second create of the same folder reports
    // ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(CreateDirectoryW(nested.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    const std::u16string one = Wide(dir / "a");
    EXPECT_TRUE(CreateDirectoryW(one.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(one.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

}  // namespace

TEST(ReadShare, TellsAnOpenFileFromOneHeldElsewhereAndOneThatDoesNotOpen) {
    const testsupport::TempDir dir;
    const std::filesystem::path file = dir.path() / "package.vqd";
    std::ofstream(file) << "x";
    const auto share = [](const std::filesystem::path& path) {
        return win32::GetReadShare(Wide(path));
    };
    EXPECT_EQ(share(file), win32::ReadShare::Readable);
    EXPECT_EQ(share(dir.path() / "missing.vqd"), win32::ReadShare::Unopenable);
    // A directory and an empty path both count as unopenable.
    EXPECT_EQ(share(dir.path()), win32::ReadShare::Unopenable);
    EXPECT_EQ(win32::GetReadShare(u""), win32::ReadShare::Unopenable);

    const int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // An exclusive flock on a separate descriptor makes the file HeldElsewhere, and closing that
    // descriptor makes it Readable again.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_EQ(share(file), win32::ReadShare::HeldElsewhere);
    ::close(holder);
    EXPECT_EQ(share(file), win32::ReadShare::Readable);
}
