#pragma once
#include "piececore/callbacks.h"
#include "printing/printcontext.h"
namespace piececore {
// The printer-family print paths: the whole print of the context's record on a QS, QT or QR
// printer.
bool PrintQsFamily(PrintContext& context, PrintProgressCallback callback);
bool PrintQtFamily(PrintContext& context, PrintProgressCallback callback);
bool PrintQrFamily(PrintContext& context, PrintProgressCallback callback);
}  // namespace piececore
