/*
 * Tests setup::DeleteFolderContents, setup::IsFolderNotEmpty and setup::CTempFileMgr on real
 * folders inside a testsupport::TempDir. The deletion tests check four things: hidden entries,
 * nested folders and read-only folders are removed; a link inside the folder is removed without
 * touching its target; a folder reached through a link is refused however the path ends; and an
 * entry that cannot be deleted is reported. MakeUndeletable and MakeDeletable bracket that last
 * case so the TempDir can still be cleaned up.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "setup/temp_files.h"
#include "testsupport/tempdir.h"
#include "win32/unique_fd.h"

namespace {

namespace fs = std::filesystem;

// Makes a file that cannot be deleted: immutable for root, in a read-only
// folder for another user. False when neither can be had here.
bool MakeUndeletable(const fs::path& folder, const fs::path& file) {
    // For a user other than root, taking write permission from the folder stops the file in it
    // from being unlinked. Root ignores folder permissions, so for root the file gets the
    // immutable inode flag instead, which needs the file opened.
    if (::geteuid() != 0) return ::chmod(folder.c_str(), 0500) == 0;
    win32::UniqueFd fd(::open(file.c_str(), O_RDONLY));
    int flags = 0;
    if (!fd || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0) return false;
    // The current flags are read first so that only the immutable bit is added and the others are
    // kept.
    flags |= FS_IMMUTABLE_FL;
    return ::ioctl(fd.get(), FS_IOC_SETFLAGS, &flags) == 0;
}

// Undoes both ways MakeUndeletable may have used and ignores every failure, so TempDir's cleanup
// can remove the folder whichever way was taken.
void MakeDeletable(const fs::path& folder, const fs::path& file) {
    ::chmod(folder.c_str(), 0700);
    win32::UniqueFd fd(::open(file.c_str(), O_RDONLY));
    int flags = 0;
    if (fd && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd.get(), FS_IOC_SETFLAGS, &flags);
    }
}

TEST(DeleteFolderContents, DeletesEverythingButFollowsNoLink) {
    testsupport::TempDir dir;
    const fs::path folder = dir / "staging";
    fs::create_directories(folder / "sub/.hidden");
    testsupport::WriteFile(folder / ".dotfile", "x");
    testsupport::WriteFile(folder / "sub/.hidden/file", "x");
    fs::create_directories(folder / "readonly");
    testsupport::WriteFile(folder / "readonly/file", "x");
    // Only read and execute for the owner, so for a user other than root, readonly/file can be
    // unlinked only after the folder's mode changes. The call below must still succeed.
    fs::permissions(folder / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directories(dir / "outside");
    testsupport::WriteFile(dir / "outside/keep", "keep");
    // A link inside the folder that points outside it; following it would delete outside/keep.
    fs::create_directory_symlink(dir / "outside", folder / "link");

    EXPECT_TRUE(setup::DeleteFolderContents(folder.string()));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(testsupport::ReadFile(dir / "outside/keep"), "keep");
    EXPECT_FALSE(setup::IsFolderNotEmpty(folder.string()));
    // A missing folder counts as a failure for deletion, and IsFolderNotEmpty reports true for it,
    // so a missing folder never passes as empty.
    EXPECT_FALSE(setup::DeleteFolderContents((dir / "missing").string()));
    EXPECT_TRUE(setup::IsFolderNotEmpty((dir / "missing").string()));
}

TEST(DeleteFolderContents, RefusesAFolderThatIsALinkHoweverItIsWritten) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "outside");
    testsupport::WriteFile(dir / "outside/keep", "keep");
    fs::create_directory_symlink(dir / "outside", dir / "link");
    // The same link with no, one and two trailing slashes. A trailing slash makes path lookup
    // follow the link, so every form must still be refused.
    for (const char* tail : {"", "/", "//"}) {
        SCOPED_TRACE(tail);
        const std::string link = (dir / "link").string() + tail;
        EXPECT_FALSE(setup::DeleteFolderContents(link));
        EXPECT_TRUE(setup::IsFolderNotEmpty(link));
        EXPECT_EQ(testsupport::ReadFile(dir / "outside/keep"), "keep");
    }
}

TEST(DeleteFolderContents, ReportsAnEntryItCannotDelete) {
    testsupport::TempDir dir;
    const fs::path folder = dir / "staging";
    fs::create_directories(folder / "stuck");
    testsupport::WriteFile(folder / "stuck/file", "x");
    // The test is skipped, not failed, where neither the mode change nor the immutable flag can be
    // had, for example on a filesystem without inode flags.
    if (!MakeUndeletable(folder / "stuck", folder / "stuck/file"))
        GTEST_SKIP() << "no undeletable file can be made here";
    EXPECT_FALSE(setup::DeleteFolderContents(folder.string()));
    // Makes the file deletable again so TempDir can remove the folder.
    MakeDeletable(folder / "stuck", folder / "stuck/file");
}

TEST(TempFileMgr, MakesAFreshPrivateFolderAndRemovesIt) {
    testsupport::TempDir dir;
    std::string first;
    {
        setup::CTempFileMgr staging;
        ASSERT_TRUE(staging.Prepare(dir.path().string()));
        first = staging.Folder();
        // The folder must be private to its owner, with mode 0700.
        EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_all);
        setup::CTempFileMgr second;
        ASSERT_TRUE(second.Prepare(dir.path().string()));
        // Two managers prepared on the same parent must get different folders.
        EXPECT_NE(second.Folder(), first);
        // A file left inside must not stop the folder being removed when staging is destroyed at
        // the closing brace.
        testsupport::WriteFile(fs::path(first) / "app.msi", "x");
    }
    EXPECT_FALSE(fs::exists(first));
}

}  // namespace
