// OrvexGetPortW over the spooler's printers: the port's printers tell
// whether it is the maker's (a printer of the controller families uses it).
#include <cstring>
#include <vector>

#include "kelvodrv/families.h"
#include "port_text.h"
#include "portcfg2/portcfg2.h"
#include "spooler/printer.h"
#include "win32/text.h"

namespace {

// Whether a printer uses the port, and whether one of them is the maker's.
bool FindPort(std::u16string_view portName, bool& makers) {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<std::uint64_t> storage(needed / sizeof(std::uint64_t) + 1);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, reinterpret_cast<BYTE*>(storage.data()),
                       needed, &needed, &count)) {
        return false;
    }
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(storage.data());
    bool found = false;
    makers = false;
    for (DWORD i = 0; i < count; ++i) {
        if (win32::WideView(printers[i].pPortName) != portName) continue;
        found = true;
        makers = makers || kelvodrv::IsFamilyDriverName(win32::WideView(printers[i].pDriverName));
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
