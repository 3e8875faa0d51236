// An open folder listing, closed when it goes out of scope.
#pragma once

#include <dirent.h>

#include <memory>

namespace setup {

struct DirClose {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirClose>;

}  // namespace setup
