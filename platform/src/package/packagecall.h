// Results of the package library as the platform records them: any result
// other than zero is a failure, (7, result); an object missing where one is
// needed is (7, E_POINTER).
#pragma once

#include <cstdint>

#include "base/errorstate.h"
#include "com/ptr.h"
#include "piececore/errors.h"

namespace piececore {

// True on success; otherwise records (7, result).
inline bool PackageOk(HRESULT result) {
    if (result == S_OK) return true;
    SetLastPlatformError(ERRCAT_PACKAGE, static_cast<std::uint32_t>(result));
    return false;
}

// True when the call succeeded and gave its object.
template <typename T>
bool PackageGave(HRESULT result, const com::ptr<T>& object) {
    if (!PackageOk(result)) return false;
    return object ? true : PackageOk(E_POINTER);
}

// Records (1, 4) and gives false.
inline bool RefuseArgument() {
    SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT);
    return false;
}

}  // namespace piececore
