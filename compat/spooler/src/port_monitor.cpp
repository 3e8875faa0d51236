#include "port_monitor.h"

#include <cups/http.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "catalog.h"
#include "handles.h"
#include "spooler/printer.h"
#include "spooler/xcv.h"
#include "win32/text.h"

namespace spooler {
namespace {

constexpr std::u16string_view kXcvPort = u",XcvPort ";
constexpr std::u16string_view kIpAddress = u"IPAddress";

// Device URI schemes whose host is the printer's network address.
constexpr std::string_view kNetworkSchemes[] = {"socket", "ipp", "ipps", "http", "https", "lpd"};

bool IsThisMachine(std::u16string_view server) {
    if (!server.starts_with(u"\\\\")) return false;
    server.remove_prefix(2);
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return win32::CompareNoCase(server, u"localhost") == 0 ||
           (host[0] != '\0' && win32::CompareNoCase(server, win32::Utf8ToUtf16(host)) == 0);
}

std::string HostOfDeviceUri(const std::u16string& port) {
    const std::string uri = win32::Utf16ToUtf8(port);
    char scheme[32];
    char user[256];
    char host[HTTP_MAX_HOST];
    char resource[1024];
    int portNumber = 0;
    if (httpSeparateURI(HTTP_URI_CODING_NONE, uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                        host, sizeof host, &portNumber, resource,
                        sizeof resource) < HTTP_URI_STATUS_OK) {
        return {};
    }
    for (std::string_view known : kNetworkSchemes) {
        if (known == scheme) return host;
    }
    return {};
}

// The network address of the first printer on the port that has one.
std::u16string AddressOfPort(const std::u16string& port) {
    for (const PrinterRecord& printer : ListPrinters()) {
        if (printer.portName != port) continue;
        std::string address;
        if (printer.kind == PrinterKind::Virtual) address = printer.address;
        if (printer.kind == PrinterKind::Cups) address = HostOfDeviceUri(port);
        if (!address.empty()) return win32::Utf8ToUtf16(address);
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
