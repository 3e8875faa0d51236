// The network address of a printer, found through its spooler port.
#pragma once

#include <string>

#include "win32/base.h"

namespace devquery {

// The host of the printer's port as UTF-8 (at most 255 bytes); empty when the
// printer, its port or the port's host cannot be found.
std::string PrinterAddress(const WCHAR* printerName);

}  // namespace devquery
