#include "port_monitor.h"

#include <unistd.h>

#include <cstring>
#include <new>

#include "catalog.h"
#include "handles.h"
#include "spooler/network_port.h"
#include "spooler/printer.h"
#include "spooler/xcv.h"
#include "win32/text.h"

namespace spooler {
namespace {

constexpr std::u16string_view kXcvPort = u",XcvPort ";
constexpr std::u16string_view kIpAddress = u"IPAddress";

bool IsThisMachine(std::u16string_view server) {
    if (!server.starts_with(u"\\\\")) return false;
    server.remove_prefix(2);
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return win32::CompareNoCase(server, u"localhost") == 0 ||
           (host[0] != '\0' && win32::CompareNoCase(server, win32::Utf8ToUtf16(host)) == 0);
}

// The network address of the first printer on the port that has one.
std::u16string AddressOfPort(const std::u16string& port) {
    for (const PrinterRecord& printer : ListPrinters()) {
        if (printer.portName != port) continue;
        if (printer.kind == PrinterKind::Virtual && !printer.address.empty()) {
            return win32::Utf8ToUtf16(printer.address);
        }
        NetworkPort network;
        if (printer.kind == PrinterKind::Cups && SplitNetworkPort(port, network)) {
            return std::u16string(network.Address());
        }
    }
    return {};
}

bool PortInUse(const std::u16string& port) {
    for (const PrinterRecord& printer : ListPrinters()) {
        if (printer.portName == port) return true;
    }
    return false;
}

}  // namespace

std::optional<std::u16string> XcvPortOfName(std::u16string_view name) {
    const std::size_t at = name.find(kXcvPort);
    if (at == std::u16string_view::npos) return std::nullopt;
    const std::u16string_view server = name.substr(0, at);
    if (!server.empty() && !(server.ends_with(u'\\') && IsThisMachine(server.substr(0, at - 1)))) {
        return std::u16string();
    }
    return std::u16string(name.substr(at + kXcvPort.size()));
}

BOOL OpenPortMonitor(const std::u16string& portName, HANDLE* monitor) {
    if (portName.empty() || !PortInUse(portName)) {
        SetLastError(portName.empty() ? ERROR_INVALID_PRINTER_NAME : ERROR_UNKNOWN_PORT);
        return FALSE;
    }
    *monitor = RegisterPortHandle(portName);
    return TRUE;
}

}  // namespace spooler

extern "C" BOOL XcvDataW(HANDLE xcv, LPCWSTR dataName, BYTE*, DWORD, BYTE* output, DWORD outputSize,
                         DWORD* needed, DWORD* status) {
    const std::optional<std::u16string> port = spooler::PortOfHandle(xcv);
    if (!port) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (dataName == nullptr || needed == nullptr || status == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *needed = 0;
    std::u16string address;
    try {
        if (win32::WideView(dataName) == spooler::kIpAddress)
            address = spooler::AddressOfPort(*port);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (address.empty()) {
        *status = ERROR_NOT_SUPPORTED;
        return TRUE;
    }
    const DWORD bytes = static_cast<DWORD>((address.size() + 1) * sizeof(WCHAR));
    *needed = bytes;
    if (output == nullptr || outputSize < bytes) {
        *status = ERROR_INSUFFICIENT_BUFFER;
        return TRUE;
    }
    std::memcpy(output, address.c_str(), bytes);
    *status = ERROR_SUCCESS;
    return TRUE;
}
