/*
 * Asks a port's monitor for its IPAddress through XcvDataW, opening the monitor's handle by a name
 * built from the server and port.
 */
#include "monitor_address.h"

#include <algorithm>

#include "spooler/printer.h"
#include "spooler/unique_printer.h"
#include "spooler/xcv.h"
#include "win32/text.h"

namespace devquery {

namespace {

constexpr DWORD kAddressChars = 256;

}  // namespace

std::u16string MonitorAddress(const WCHAR* serverName, const std::u16string& portName) {
    const std::u16string_view server = win32::WideView(serverName);
    // With no server, port IP_1 gives ",XcvPort IP_1"; with server S it is "S\,XcvPort IP_1".
    const std::u16string name = server.empty() ? u",XcvPort " + portName
                                               : std::u16string(server) + u"\\,XcvPort " + portName;
    spooler::UniquePrinter monitor;
    if (!OpenPrinterW(name.c_str(), monitor.out(), nullptr)) return {};
    WCHAR address[kAddressChars] = {};
    DWORD needed = 0;
    DWORD status = ERROR_NOT_SUPPORTED;
    const BOOL asked = XcvDataW(monitor.get(), u"IPAddress", nullptr, 0,
                                reinterpret_cast<BYTE*>(address), sizeof address, &needed, &status);
    // A failed call or a non-success status both give an empty address.
    if (!asked || status != ERROR_SUCCESS) return {};
    // The address ends at its first zero, or at the buffer's end when there is none.
    const WCHAR* end = std::find(std::begin(address), std::end(address), u'\0');
    return std::u16string(static_cast<const WCHAR*>(address), end);
}

}  // namespace devquery
