// One setup at a time per machine root: a lock on a file in the common
// application-data folder, held while the object lives.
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
