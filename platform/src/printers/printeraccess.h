// The controller driver's access levels, asked from the highest down.
#pragma once

#include <optional>

#include "win32/base.h"

namespace piececore {

// Sets the access kind at level 3, then 2, then 1, going down only while the
// driver refuses; the level it granted, or none. The print-setting library's
// error pair is read (and so cleared) after every refusal.
std::optional<short> GrantAccessLevel(const WCHAR* printerName, BYTE accessKind);

}  // namespace piececore
