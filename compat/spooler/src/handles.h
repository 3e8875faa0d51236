// Open printer handles: ids from a process-wide registry, never reused.
#pragma once

#include <optional>
#include <string>

#include "win32/base.h"

namespace spooler {

HANDLE RegisterPrinterHandle(std::u16string printerName);
// The printer name of an open handle.
std::optional<std::u16string> PrinterOfHandle(HANDLE handle);
bool ReleasePrinterHandle(HANDLE handle);

}  // namespace spooler
