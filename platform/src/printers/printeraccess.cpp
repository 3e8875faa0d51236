/*
 * Tries each access level from the highest down until the driver grants one. DriverRefused
 * separates a refusal, which moves on to the next level, from any other error, which ends the
 * search with no level.
 */
#include "printers/printeraccess.h"

#include "printopts/printopts.h"

namespace piececore {

namespace {

bool DriverRefused(const _KELVO_RESULTEX& error) {
    return error.category == KELVO_CATEGORY_LIBRARY && error.code == KELVO_ERROR_REFUSED;
}

}  // namespace

std::optional<short> GrantAccessLevel(const WCHAR* printerName, BYTE accessKind) {
    for (short level = 3; level >= 1; --level) {
        if (Kelvo_SetAccessType(printerName, accessKind, level)) return level;
        if (!DriverRefused(Kelvo_GetError())) break;
    }
    return std::nullopt;
}

}  // namespace piececore
