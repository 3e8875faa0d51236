// Keeps exceptions inside the layer: an exported function runs its body
// through Guarded and fails with the last error set instead of throwing.
#pragma once

#include <new>

#include "win32/base.h"

namespace gdi::detail {

template <class Result, class Body>
Result Guarded(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        SetLastError(ERROR_INVALID_FUNCTION);
    }
    return failure;
}

// Sets the last error and gives the failure value, for early returns.
template <class Result>
Result Fail(DWORD error, Result failure) {
    SetLastError(error);
    return failure;
}

}  // namespace gdi::detail
