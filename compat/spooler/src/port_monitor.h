// Opening the port monitor of a port (OpenPrinterW on ",XcvPort PORT").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32/base.h"

namespace spooler {

// The port of a port monitor's name, or none when the name is a printer's.
// A server part must name this machine (else the name is refused with an
// empty port).
std::optional<std::u16string> XcvPortOfName(std::u16string_view name);

// A handle on the monitor of a port some printer uses; FALSE with the last
// error otherwise.
BOOL OpenPortMonitor(const std::u16string& portName, HANDLE* monitor);

}  // namespace spooler
