/*
 * Checks the decisions taken at startup: the argument count, whether to open a new document, the
 * Japanese locale check, and the toolkit language derived from a locale. It also checks the
 * single-instance lock and where it lies, the rules for a private lock folder, the data folder,
 * and how a start package is probed for sharing. The locale tests set and unset LC_ALL, LC_CTYPE
 * and LANG for the whole process, and the lock path test needs TOLVANE_ROOT in the environment.
 */
#include "fennocshell/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/unique_fd.h"

namespace {

TEST(Startup, AtMostOneArgument) {
    // The count includes the program itself, so 2 means one argument and 3 is the first refused
    // count.
    EXPECT_FALSE(shell::TooManyArguments(1));
    EXPECT_FALSE(shell::TooManyArguments(2));
    EXPECT_TRUE(shell::TooManyArguments(3));
    EXPECT_TRUE(shell::TooManyArguments(7));
}

TEST(Startup, NewDocumentOnlyWithoutMailNavigationAndAddresses) {
    // A new document is started only when the first flag is false and the count is zero.
    EXPECT_TRUE(shell::StartsWithNewDocument(false, 0));
    EXPECT_FALSE(shell::StartsWithNewDocument(false, 3));
    EXPECT_FALSE(shell::StartsWithNewDocument(true, 0));
}

TEST(Startup, JapaneseLocaleFromTheFirstVariableSet) {
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        bool japanese;
    };
    // The first of LC_ALL, LC_CTYPE and LANG that is set decides. LC_ALL "C" overrides a Japanese
    // LANG, and LC_CTYPE "ja" wins over LANG "en_GB". The language part must be exactly "ja", so
    // "jam_JM" is refused, and with nothing set the answer is false.
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", true}, {nullptr, nullptr, "en_US.UTF-8", false},
        {"C", nullptr, "ja_JP.UTF-8", false},    {nullptr, "ja", "en_GB", true},
        {nullptr, nullptr, "jam_JM", false},     {nullptr, nullptr, nullptr, false},
    };
    // setenv with overwrite 1 replaces the value left by the previous case, and a null value
    // unsets the variable so it no longer counts as set.
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-")
                                        << " " << (c.lang ? c.lang : "-"));
        set("LC_ALL", c.all);
        set("LC_CTYPE", c.ctype);
        set("LANG", c.lang);
        EXPECT_EQ(shell::IsJapaneseLocale(), c.japanese);
    }
}

// Language and territory are kept, and a codeset after '.' or a modifier after '@' is dropped. C,
// C.UTF-8, POSIX and an empty locale give an empty language.
TEST(Startup, ToolkitLanguageOfTheMessageLocale) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"ja_JP.UTF-8", "ja_JP"},
        {"ja_JP.eucJP@x", "ja_JP"},
        {"ja", "ja"},
        {"de_DE@euro", "de_DE"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::ToolkitLanguage(c.locale), c.language) << c.locale;
    }
}

// The lock is held while the returned object lives. Leaving the inner scope releases it, so the
// last Acquire succeeds.
TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstEnds) {
    const testsupport::TempDir dir;
    const std::string path = (dir / "instance.lock").string();
    {
        const auto first = shell::SingleInstanceLock::Acquire(path);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(shell::SingleInstanceLock::Acquire(path), nullptr);
    }
    EXPECT_NE(shell::SingleInstanceLock::Acquire(path), nullptr);
}

TEST(SingleInstanceLock, AFolderThatCannotHoldTheFileDoesNotStopTheStart) {
    const testsupport::TempDir dir;
    // The folder "missing" does not exist, yet Acquire still returns an object rather than null.
    EXPECT_NE(shell::SingleInstanceLock::Acquire((dir / "missing" / "x.lock").string()), nullptr);
}

// The lock file lies directly in the run folder under TOLVANE_ROOT, and that folder has mode 0700.
TEST(SingleInstanceLock, PathLiesInThePrivateRootsRunFolder) {
    const std::string path = shell::SingleInstanceLockPath();
    const std::filesystem::path root = std::getenv("TOLVANE_ROOT");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), root / "run");
    struct stat info {};
    ASSERT_EQ(::stat((root / "run").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The lock folder in a shared /tmp: used only when it is this user's own
// folder that nobody else can reach, never through a link.
TEST(SingleInstanceLock, SharedFolderIsUsedOnlyWhenPrivate) {
    const testsupport::TempDir dir;
    const std::filesystem::path privateOne = dir / "private";
    ASSERT_EQ(::mkdir(privateOne.c_str(), 0700), 0);
    // Each folder is made with 0700 and then chmod-ed, so its final mode is exactly the one asked
    // for whatever the umask is.
    const auto made = [&](const char* name, mode_t mode) {
        std::filesystem::path folder = dir / name;
        EXPECT_EQ(::mkdir(folder.c_str(), 0700), 0);
        EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
        return folder;
    };
    const std::filesystem::path link = dir / "link";
    std::filesystem::create_directory_symlink(privateOne, link);
    const std::filesystem::path file = dir / "file";
    testsupport::WriteFile(file, "x");
    struct Case {
        std::filesystem::path folder;
        bool usable;
    };
    // A missing folder is created and usable, and an existing 0700 folder is usable. Group or
    // other access (even with the sticky bit), a symlink to a private folder, a plain file and a
    // folder whose parent is missing are all refused.
    const Case cases[] = {
        {dir / "missing", true},
        {privateOne, true},
        {made("open", 0755), false},
        {made("group", 0770), false},
        {made("sticky", 01777), false},
        {link, false},
        {file, false},
        {dir / "none" / "deeper", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        EXPECT_EQ(shell::MakePrivateFolder(c.folder.string()), c.usable);
        if (!c.usable) continue;
        struct stat info {};
        // lstat reports a link as the link itself, and every folder accepted above must end with
        // mode 0700.
        ASSERT_EQ(::lstat(c.folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // Another user's folder, when this user may give one away.
    const std::filesystem::path foreign = made("foreign", 0700);
    // chown to another uid works only with enough privilege, so this check runs only where the
    // handover succeeds.
    if (::chown(foreign.c_str(), ::getuid() + 1, ::getgid()) == 0) {
        EXPECT_FALSE(shell::MakePrivateFolder(foreign.string()));
    }
}

// The folder ends with a slash and exists after the call, and a second call returns the same path.
TEST(Startup, DataFolderIsMadeInTheCommonApplicationData) {
    const std::string folder = shell::EnsureDataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.ends_with("Orvex/Brisander Tool/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(shell::EnsureDataFolder(), folder);
}

// The result carries the Windows form of the path. The share state is Readable for a free file,
// Unopenable for a missing one, and HeldElsewhere while another descriptor holds an exclusive
// flock.
TEST(Startup, PackageInUseOnlyWhileAnotherHolderLocksIt) {
    const testsupport::TempDir dir;
    const std::filesystem::path package = dir / "a.vqd";
    testsupport::WriteFile(package, "package");
    const shell::StartPackage free = shell::TestStartPackage(package.string());
    EXPECT_EQ(free.path, win32::FromLinuxPath(package.string()));
    EXPECT_EQ(free.share, win32::ReadShare::Readable);
    EXPECT_EQ(shell::TestStartPackage((dir / "none.vqd").string()).share,
              win32::ReadShare::Unopenable);
    // The UniqueFd keeps the descriptor, and with it the lock, open until the test ends.
    const win32::UniqueFd holder(::open(package.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    EXPECT_EQ(shell::TestStartPackage(package.string()).share, win32::ReadShare::HeldElsewhere);
}

}  // namespace
