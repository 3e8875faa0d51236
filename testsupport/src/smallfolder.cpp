/*
 * Makes a folder that holds at most a given number of bytes, or nothing when read-only, for tests
 * of full or unwritable disks. It first tries to mount a size-limited tmpfs there inside a private
 * mount namespace. Failing that, a read-only folder loses its write permissions, and a writable
 * one is bounded by lowering the process's file-size limit and ignoring SIGXFSZ. The destructor
 * undoes whichever of these was done, guided by m_mounted, m_readOnly and m_limited.
 */
#include "testsupport/smallfolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace testsupport {
namespace {

bool WriteText(const char* path, const std::string& text) {
    // Opened without O_CREAT, so the file must already exist. A failed open, a short write or a
    // failed close all return false.
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

// A mount namespace of the calling thread in which it may mount: a plain
// one for a process that may mount, else one in a user namespace of its own
// (which a process with threads cannot enter).
bool EnterMountNamespace() {
    // The plain unshare needs mount privilege; without it, the code falls back to a new user
    // namespace.
    if (::unshare(CLONE_NEWNS) != 0) {
        // The ids are taken before the new user namespace is entered, because they are needed to
        // write the outside ids into the maps.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // setgroups must be denied before an unprivileged process may write gid_map. Each map
        // makes the caller root inside the namespace, mapped to its own outside id.
        if (!WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return false;
        }
    }
    // Nothing mounted here reaches the namespace the test came from.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

SmallFolder::SmallFolder(const std::filesystem::path& folder, std::size_t bytes, bool readOnly)
    : m_folder(folder), m_readOnly(readOnly) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    // The mount is attempted only when a namespace was entered, so a failure leaves the folder a
    // plain directory.
    m_mounted = EnterMountNamespace() &&
                ::mount("smallfolder", folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
    if (m_mounted) return;
    if (readOnly) {
        fs::permissions(folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        return;
    }
    // The file-size limit applies to every file the process writes, not only to those in this
    // folder.
    m_limited = true;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The previous soft limit is saved so the destructor can restore it.
    m_limit = limit.rlim_cur;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of terminating the
    // process. The previous handler is kept for the destructor.
    m_xfsz = std::signal(SIGXFSZ, SIG_IGN);
}

SmallFolder::~SmallFolder() {
    if (m_mounted) {
        ::umount2(m_folder.c_str(), MNT_DETACH);
        return;
    }
    if (m_readOnly) {
        std::error_code ec;
        // Only the owner's write permission is given back.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
    }
    if (!m_limited) return;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_limit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_xfsz);
}

}  // namespace testsupport
