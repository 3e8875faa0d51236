#include "setup/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>

#include "win32/folders.h"
#include "win32/regular_file.h"

namespace setup {

SingleInstance::SingleInstance() {
    const std::string folder = win32::LocationPath(win32::Location::CommonAppData);
    if (folder.empty()) return;
    win32::UniqueFd lock =
        win32::OpenRegularFile(folder + "/TolvaneSetup.lock", O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (lock && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) m_lock = std::move(lock);
}

}  // namespace setup
