// Failures that the platform's callers meet themselves (an exception out of
// a job or a read of the package), recorded in the platform's error pair so
// that they take the way of the platform's own failures.
#pragma once

#include <cerrno>
#include <new>
#include <stdexcept>

#include "piececore/errors.h"
#include "piececore/export.h"

// Internal code (category 1) of a failure whose cause is not known.
inline constexpr std::uint32_t ERRINT_UNEXPECTED = 1;

extern "C" {
// Records a failure that the platform's caller met itself, for whoever reads
// the pair next; inside the invoker's run lock, as every platform call.
PIECECORE_API void SetLastZT7Error(unsigned int category, unsigned int detail);
}

// Inside a catch block: the error pair of what was caught, a failed
// allocation (6, ENOMEM), any other failure (1, ERRINT_UNEXPECTED).
inline PLATFORMERROR CaughtZT7Error() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return {ERRCAT_SYSTEM, ENOMEM};
    } catch (const std::length_error&) {
        return {ERRCAT_SYSTEM, ENOMEM};
    } catch (...) {
        return {ERRCAT_INTERNAL, ERRINT_UNEXPECTED};
    }
}

// Inside a catch block: records what was caught as the error pair.
inline void SetLastZT7ErrorOfCaught() noexcept {
    const PLATFORMERROR error = CaughtZT7Error();
    SetLastZT7Error(error.category, error.detail);
}
