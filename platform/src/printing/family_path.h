// The printer-family print paths: one path per family of the maker's
// printer controllers, chosen by PrintPackage from the driver name.
#pragma once

#include "piececore/callbacks.h"
#include "printing/printcontext.h"

namespace piececore {

bool PrintQsFamily(PrintContext& context, PrintProgressCallback callback);
bool PrintQtFamily(PrintContext& context, PrintProgressCallback callback);
bool PrintQrFamily(PrintContext& context, PrintProgressCallback callback);

}  // namespace piececore
