// No exception leaves a library: calls run through these guards, which turn
// an exception into a system error code.
#pragma once

#include <new>

#include "win32/base.h"

namespace win32 {

// The system error code for the exception being handled.
inline DWORD ErrorOfCurrentException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_INVALID_FUNCTION;
    }
}

// Runs call; on an exception sets the last error and returns failed.
template <class Result, class Call>
Result Guarded(Result failed, Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        SetLastError(ErrorOfCurrentException());
    }
    return failed;
}

// Runs a call that returns a system error code; an exception becomes its code.
template <class Call>
DWORD GuardedStatus(Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return ErrorOfCurrentException();
    }
}

}  // namespace win32
