// One setup at a time per machine root: an abstract local socket named
// after the root's common application-data folder, bound while the object
// lives; it leaves no file behind.
#pragma once

#include "win32/unique_fd.h"

namespace setup {

class SingleInstance {
public:
    SingleInstance();
    // False when another setup holds the lock (or it cannot be taken).
    bool Acquired() const { return static_cast<bool>(m_lock); }

private:
    win32::UniqueFd m_lock;
};

}  // namespace setup
