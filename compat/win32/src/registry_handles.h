// Key handles of this process. A handle is a number from a process-wide
// table (never reused), so a closed or foreign handle is refused instead of
// followed; the predefined keys resolve to the root of their store.
#pragma once

#include <memory>

#include "registry_store.h"

namespace win32::registry {

struct KeyRef {
    std::shared_ptr<Store> store;
    KeyId id = 0;
    REGSAM access = 0;
    bool predefined = false;
};

// ERROR_INVALID_HANDLE for a handle that is not open; a store failure for a
// predefined key whose store cannot be opened.
LSTATUS ResolveHandle(HKEY key, KeyRef& ref);
HKEY AddHandle(KeyRef ref);
bool RemoveHandle(HKEY key);

}  // namespace win32::registry
