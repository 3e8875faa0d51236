// Open printer handles: ids from a process-wide registry, never reused. A
// handle names a printer, or a port whose monitor it opened (",XcvPort").
#pragma once

#include <optional>
#include <string>

#include "win32/base.h"

namespace spooler {

HANDLE RegisterPrinterHandle(std::u16string printerName);
HANDLE RegisterPortHandle(std::u16string portName);
// The printer name of an open printer handle.
std::optional<std::u16string> PrinterOfHandle(HANDLE handle);
// The port name of an open port-monitor handle.
std::optional<std::u16string> PortOfHandle(HANDLE handle);
bool ReleasePrinterHandle(HANDLE handle);

}  // namespace spooler
