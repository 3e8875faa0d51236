// Reading a package file through the descriptor that its lock holds, so that
// SQLite reads exactly the locked file (never another one that has taken its
// path since). The file is read-only and unchanging for SQLite: no journal,
// no locks of its own.
#pragma once

#include "store/sqlite.h"

namespace vqd::store {

// A read-only connection on the file that fd has open. fd must stay open
// as long as the connection.
Db OpenDescriptor(int fd, int flags);

}  // namespace vqd::store
