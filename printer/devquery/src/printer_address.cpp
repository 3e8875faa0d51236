/*
 * Finds a printer's host: opens the printer and reads its level-2 info for the server and port
 * names. It hands the port to PortHost, whose fallback asks the port's monitor on the same server,
 * and returns the host as UTF-8.
 */
#include "printer_address.h"

#include <vector>

#include "monitor_address.h"
#include "port_text.h"
#include "portcfg2/portcfg2.h"
#include "spooler/printer.h"
#include "spooler/unique_printer.h"
#include "win32/text.h"

namespace devquery {

namespace {

constexpr std::size_t kMaxAddressBytes = 255;

// The printer's server and port names.
struct PrinterPort {
    std::u16string server;
    std::u16string port;
};

PrinterPort PortOf(const WCHAR* printerName) {
    spooler::UniquePrinter open;
    if (printerName == nullptr || !OpenPrinterW(printerName, open.out(), nullptr)) return {};
    DWORD needed = 0;
    GetPrinterW(open.get(), 2, nullptr, 0, &needed);
    // A size below PRINTER_INFO_2W cannot hold the record, so nothing is read.
    if (needed < sizeof(PRINTER_INFO_2W)) return {};
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterW(open.get(), 2, buffer.data(), needed, &needed)) return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    return {std::u16string(win32::WideView(info->pServerName)),
            std::u16string(win32::WideView(info->pPortName))};
}

}  // namespace

std::string PrinterAddress(const WCHAR* printerName) {
    const PrinterPort printer = PortOf(printerName);
    if (printer.port.empty()) return {};
    // The lambda holds printer by reference and runs only inside PortHost; an empty server becomes
    // null, so the monitor is opened without a server prefix.
    const std::u16string host = PortHost(printer.port, &OrvexGetPortW, [&printer] {
        return MonitorAddress(printer.server.empty() ? nullptr : printer.server.c_str(),
                              printer.port);
    });
    if (host.empty()) return {};
    std::string address = win32::Utf16ToUtf8(host);
    // A host over 255 bytes gives empty rather than a cut-off address.
    return address.size() > kMaxAddressBytes ? std::string() : address;
}

}  // namespace devquery
