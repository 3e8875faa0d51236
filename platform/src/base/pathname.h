// The file name of a path, split from its folder and extension.
#pragma once

#include <string>

#include "win32/base.h"

namespace piececore {

struct PathName {
    std::u16string base;       // the file name without its extension
    std::u16string extension;  // with its dot; empty when none
};

// Splits path (either separator); false with (6, run-time error) when it
// cannot be split.
bool SplitPathName(const WCHAR* path, PathName& name);

}  // namespace piececore
