// What the application decides at start before any window is shown: the
// command line, the single running instance, the data folder, the package
// named on the command line, and whether the start ends in the new-document
// flow.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "win32/files.h"

namespace shell {

// Messages of the error table the start-up shows.
constexpr int ERR_ALREADY_RUNNING = 101;
constexpr int ERR_TOO_MANY_ARGUMENTS = 1205;
constexpr int ERR_PACKAGE_IN_USE = 10009;

// More than one argument after the program's name.
bool TooManyArguments(int argc) noexcept;

// The lock that keeps a second instance from starting: an exclusive lock
// on a file in the user's runtime folder, held while the object lives.
class SingleInstanceLock {
public:
    // Null when another process (or another holder) has the lock; a file
    // that cannot be made at all does not keep the application from starting,
    // and gives an object that holds nothing.
    static std::unique_ptr<SingleInstanceLock> Acquire(const std::string& path);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

private:
    explicit SingleInstanceLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// The lock file: in $TOLVANE_ROOT/run when that is set, else in
// $XDG_RUNTIME_DIR, else in a 0700 folder of the user under /tmp; empty
// when that last folder is not private (the start then holds no lock).
std::string SingleInstanceLockPath();

// Makes the folder (0700) when missing; true when it is a folder, not a
// link, of this user that nobody else can reach.
bool MakePrivateFolder(const std::string& folder);

// The application's folder in the common application-data folder, with a
// trailing '/', made with its parents when missing; empty when it cannot
// be found (the platform reports its own errors when it needs it).
std::string EnsureDataFolder();

// The package named on the command line, as the document spells it, and
// how it opens: held by another program, the start stops; readable, the
// document's open does not test it again; a file that does not open is the
// open's to report.
struct StartPackage {
    std::u16string path;
    win32::ReadShare share = win32::ReadShare::Unopenable;
};
StartPackage TestStartPackage(const std::string& linuxPath);

// The user's locale is Japanese: the first of LC_ALL, LC_CTYPE and LANG
// that is set names a Japanese locale ("ja", "ja_JP.UTF-8", ...).
bool IsJapaneseLocale();

// The language of the toolkit's own texts (the file chooser's) for the
// name of a message locale: its language and territory ("ja_JP.UTF-8@x"
// gives "ja_JP"); empty for the C and POSIX locales, whose texts are the
// toolkit's own.
std::string ToolkitLanguage(std::string_view messageLocale);

// The start ends in the new-document flow when the document shows no mail
// navigation and the address list has no rows.
bool StartsWithNewDocument(bool mailNavigation, std::size_t addressRows) noexcept;

}  // namespace shell
