// The language library's resources as the generated source lays them out.
#pragma once

#include <cstddef>

#include "win32/resource.h"

namespace langpack {

struct StringEntry {
    UINT id;
    const WCHAR* text;
};

// A resource by type (a number, or a name when typeNumber is 0) and id.
struct ResourceEntry {
    UINT typeNumber;
    const WCHAR* typeName;
    UINT id;
    TOLVANE_RESOURCE resource;
};

// Sorted by id.
extern const StringEntry kStrings[];
extern const std::size_t kStringCount;
extern const ResourceEntry kResources[];
extern const std::size_t kResourceCount;

}  // namespace langpack
