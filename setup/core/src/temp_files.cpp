/*
 * Creates a private temporary folder and removes folder trees without following symbolic links.
 * Deletion opens each folder relative to its parent's descriptor, deletes entries one at a time
 * and removes folders once they are empty. CTempFileMgr makes a uniquely named folder under a base
 * path in Prepare and, if one was made, empties and removes it on destruction.
 */
#include "setup/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "unique_dir.h"
#include "win32/unique_fd.h"

namespace setup {
namespace {

UniqueDir OpenFolder(int parent, const char* name) {
    // O_NOFOLLOW refuses the name if it has become a link since DeleteEntry checked it, so a link
    // is never entered as a folder.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    // fdopendir takes over the descriptor only when it succeeds, so the descriptor is closed here
    // on failure.
    if (dir == nullptr) ::close(fd);
    return UniqueDir(dir);
}

// A trailing '/' would make the last name resolve through a link.
std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

bool DeleteContents(DIR* dir);

bool DeleteEntry(int parent, const char* name) {
    struct stat st {};
    // An entry that is already gone counts as deleted.
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(parent, name, 0) == 0 || errno == ENOENT;
    // A read-only folder is made writable, so that its entries can go.
    if ((st.st_mode & S_IWUSR) == 0) ::fchmodat(parent, name, st.st_mode | S_IRWXU, 0);
    const UniqueDir child = OpenFolder(parent, name);
    // A folder that cannot be opened or emptied is left in place, and the false result passes up
    // to DeleteFolderContents.
    return child && DeleteContents(child.get()) && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

bool DeleteContents(DIR* dir) {
    // Entries are taken from the start again after each deletion, so that
    // the walk does not depend on the order of a changing folder.
    for (;;) {
        ::rewinddir(dir);
        const dirent* entry = nullptr;
        errno = 0;
        while ((entry = ::readdir(dir)) != nullptr && IsDotOrDotDot(entry->d_name)) {
        }
        if (entry == nullptr) return errno == 0;
        if (!DeleteEntry(::dirfd(dir), entry->d_name)) return false;
    }
}

}  // namespace

bool DeleteFolderContents(const std::string& folder) {
    const UniqueDir dir = OpenFolder(AT_FDCWD, WithoutTrailingSlashes(folder).c_str());
    return dir && DeleteContents(dir.get());
}

bool IsFolderNotEmpty(const std::string& folder) {
    const UniqueDir dir = OpenFolder(AT_FDCWD, WithoutTrailingSlashes(folder).c_str());
    // A folder that cannot be opened is reported as not empty.
    if (!dir) return true;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsDotOrDotDot(entry->d_name)) return true;
    }
    return false;
}

bool CTempFileMgr::Prepare(const std::string& base) {
    std::string pattern = base + "/Brisander Tool-XXXXXX";
    // mkdtemp replaces the six X characters in place and creates the folder with owner-only
    // access. m_folder stays empty on failure, so the destructor then does nothing.
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    m_folder = pattern;
    return true;
}

CTempFileMgr::~CTempFileMgr() {
    if (m_folder.empty()) return;
    DeleteFolderContents(m_folder);
    ::rmdir(m_folder.c_str());
}

}  // namespace setup
