#include "printer_address.h"

#include <vector>

#include "port_text.h"
#include "portcfg2/portcfg2.h"
#include "spooler/printer.h"
#include "win32/text.h"

namespace devquery {

namespace {

constexpr std::size_t kMaxAddressBytes = 255;

struct PrinterCloser {
    HANDLE printer = nullptr;
    ~PrinterCloser() {
        if (printer != nullptr) ClosePrinter(printer);
    }
};

std::u16string PortName(const WCHAR* printerName) {
    PrinterCloser open;
    if (printerName == nullptr || !OpenPrinterW(printerName, &open.printer, nullptr)) return {};
    DWORD needed = 0;
    GetPrinterW(open.printer, 2, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_2W)) return {};
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterW(open.printer, 2, buffer.data(), needed, &needed)) return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    return std::u16string(win32::WideView(info->pPortName));
}

}  // namespace

std::string PrinterAddress(const WCHAR* printerName) {
    const std::u16string port = PortName(printerName);
    if (port.empty()) return {};
    const std::u16string host = PortHost(port, &OrvexGetPortW);
    if (host.empty()) return {};
    std::string address = win32::Utf16ToUtf8(host);
    return address.size() > kMaxAddressBytes ? std::string() : address;
}

}  // namespace devquery
