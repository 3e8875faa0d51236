// OrvexGetPortW over the spooler's printers: the port's printers tell
// whether it is the maker's (a printer of the controller families uses it).
#include <cstring>

#include "kelvodrv/families.h"
#include "port_text.h"
#include "portcfg2/portcfg2.h"
#include "spooler/local_printers.h"
#include "spooler/printer.h"
#include "win32/text.h"

namespace {

// Whether a printer uses the port, and whether one of them is the maker's.
bool FindPort(std::u16string_view portName, bool& makers) {
    spooler::LocalPrinters printers;
    if (!printers.Read()) return false;
    bool found = false;
    makers = false;
    for (const PRINTER_INFO_2W& printer : printers.Records()) {
        if (win32::WideView(printer.pPortName) != portName) continue;
        found = true;
        makers = makers || kelvodrv::IsFamilyDriverName(win32::WideView(printer.pDriverName));
    }
    return found;
}

}  // namespace

extern "C" BOOL OrvexGetPortW(const WCHAR* portName, DWORD* status, BYTE* buffer, DWORD size,
                              DWORD* needed) {
    if (needed != nullptr) *needed = 0;
    bool makers = false;
    if (portName == nullptr || needed == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!FindPort(win32::WideView(portName), makers)) {
        SetLastError(ERROR_UNKNOWN_PORT);
        return FALSE;
    }
    const std::u16string text = portcfg2::PortText(win32::WideView(portName));
    // The record: its own size, then the text with its terminator.
    const DWORD bytes = static_cast<DWORD>(sizeof(DWORD) + (text.size() + 1) * sizeof(WCHAR));
    *needed = bytes;
    if (status != nullptr) *status = makers ? 1 : 0;
    if (buffer == nullptr || size < bytes) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, &bytes, sizeof(bytes));
    std::memcpy(buffer + sizeof(DWORD), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return TRUE;
}
