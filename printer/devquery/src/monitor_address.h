// The port monitor's answer for a port the port library does not know.
#pragma once

#include <string>

#include "win32/base.h"

namespace devquery {

// "IPAddress" of the port's monitor, opened as "SERVER\,XcvPort PORT" or,
// without a server name, ",XcvPort PORT"; empty when it has none.
std::u16string MonitorAddress(const WCHAR* serverName, const std::u16string& portName);

}  // namespace devquery
