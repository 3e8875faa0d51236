// Stand-in for the printer-family print paths until they are built: each
// refuses with (1, 2), as a driver that matches no path.
#include "base/errorstate.h"
#include "piececore/errors.h"
#include "printing/family_path.h"

namespace piececore {
namespace {

bool NoFamilyPath() {
    SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_NOT_FOUND);
    return false;
}

}  // namespace

bool PrintQsFamily(PrintContext&, PrintProgressCallback) {
    return NoFamilyPath();
}

bool PrintQtFamily(PrintContext&, PrintProgressCallback) {
    return NoFamilyPath();
}

bool PrintQrFamily(PrintContext&, PrintProgressCallback) {
    return NoFamilyPath();
}

}  // namespace piececore
