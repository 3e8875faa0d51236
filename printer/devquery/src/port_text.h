// The printer's host, from the text the port library gives for its port.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "win32/base.h"

namespace devquery {

// The host that follows the first "//" (and an opening square bracket),
// up to the first delimiter; empty when there is no "//".
std::u16string HostOfPortText(std::u16string_view text);

// The port library's look-up, OrvexGetPortW.
using GetPortFunction = BOOL (*)(const WCHAR* portName, DWORD* status, BYTE* buffer, DWORD size,
                                 DWORD* needed);

// The port monitor's address of the port (MonitorAddress).
using MonitorAddressFunction = std::function<std::u16string()>;

// Asks getPort for the size, then for the text; the host of the text when the
// port is the maker's (status 1), else empty. A port the port library gives no
// size for is asked of its monitor.
std::u16string PortHost(const std::u16string& portName, GetPortFunction getPort,
                        const MonitorAddressFunction& monitorAddress);

}  // namespace devquery
