// Reading a controller printer's composition inside the platform.
#pragma once

#include "piececore/printers.h"

namespace piececore {

// Reads the printer's composition and one of its bytes (kinds 0 to 2) as
// GetPrinterCompositionDetail does; false when the composition cannot be read
// (nothing recorded) or the byte is 2 or more ((1, 13)).
bool ReadCompositionByte(const WCHAR* printerName, PrinterComposition kind, int& value);

}  // namespace piececore
