// An owned registry key, closed when it goes out of scope.
#pragma once

#include "win32/registry.h"
#include "win32/unique_handle.h"

namespace win32 {

struct KeyTraits {
    using Handle = HKEY;
    static constexpr HKEY kEmpty = nullptr;
    static LSTATUS Close(HKEY key) { return RegCloseKey(key); }
};

using UniqueKey = UniqueHandle<KeyTraits>;

}  // namespace win32
