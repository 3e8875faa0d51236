// The spooler's exported printer functions.
#include <cstring>

#include "catalog.h"
#include "devmode_ops.h"
#include "driver.h"
#include "handles.h"
#include "port_monitor.h"
#include "printer_info.h"
#include "spooler/printer.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace {

using namespace spooler;

bool Aligned(const void* buffer) {
    return reinterpret_cast<std::uintptr_t>(buffer) % alignof(PRINTER_INFO_2W) == 0;
}

// The printer of a handle, read afresh; sets the last error when it is gone.
std::optional<PrinterRecord> PrinterOf(HANDLE handle, LPCWSTR fallbackName) {
    std::optional<std::u16string> name;
    if (handle != nullptr) {
        name = PrinterOfHandle(handle);
        if (!name) {
            SetLastError(ERROR_INVALID_HANDLE);
            return std::nullopt;
        }
    } else if (fallbackName != nullptr) {
        name = std::u16string(win32::WideView(fallbackName));
    } else {
        SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    return FindPrinter(*name);
}

// Writes printer records when they fit, else reports the size needed.
BOOL CopyOut(const std::vector<PrinterData>& printers, BYTE* buffer, DWORD size, DWORD* needed) {
    const std::size_t bytes = PrinterInfoSize(printers);
    if (needed != nullptr) *needed = static_cast<DWORD>(bytes);
    if (bytes > 0 && (buffer == nullptr || size < bytes)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (bytes > 0 && !Aligned(buffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (bytes > 0) WritePrinterInfo(printers, buffer);
    return TRUE;
}

bool ListsAll(DWORD flags, LPWSTR name) {
    if ((flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS)) != 0) return true;
    return (flags & PRINTER_ENUM_NAME) != 0 && (name == nullptr || name[0] == 0);
}

}  // namespace

extern "C" {

BOOL OpenPrinterW(LPCWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW*) {
    return win32::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (printer == nullptr || printerName == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *printer = nullptr;
        if (const auto port = XcvPortOfName(win32::WideView(printerName))) {
            return OpenPortMonitor(*port, printer);
        }
        const auto record = FindPrinter(win32::WideView(printerName));
        if (!record) {
            return FALSE;
        }
        *printer = RegisterPrinterHandle(record->name);
        return TRUE;
    });
}

BOOL ClosePrinter(HANDLE printer) {
    if (!ReleasePrinterHandle(printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetPrinterW(HANDLE printer, DWORD level, BYTE* buffer, DWORD size, DWORD* needed) {
    return win32::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (level != 2) {
            SetLastError(ERROR_INVALID_LEVEL);
            return FALSE;
        }
        const auto record = PrinterOf(printer, nullptr);
        if (!record) return FALSE;
        std::vector<PrinterData> printers(1);
        if (!ReadPrinterData(*record, printers.front())) return FALSE;
        return CopyOut(printers, buffer, size, needed);
    });
}

BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, BYTE* buffer, DWORD size, DWORD* needed,
                   DWORD* returned) {
    return win32::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (needed == nullptr || returned == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *returned = 0;
        if (level != 2) {
            SetLastError(ERROR_INVALID_LEVEL);
            return FALSE;
        }
        std::vector<PrinterData> printers;
        const bool onlyDefault = !ListsAll(flags, name);
        if (onlyDefault && (flags & PRINTER_ENUM_DEFAULT) == 0) {
            *needed = 0;
            return TRUE;  // no printer of the kinds asked for
        }
        for (const auto& record : ListPrinters()) {
            if (onlyDefault && (record.attributes & PRINTER_ATTRIBUTE_DEFAULT) == 0) continue;
            PrinterData data;
            if (ReadPrinterData(record, data)) printers.push_back(std::move(data));
        }
        if (!CopyOut(printers, buffer, size, needed)) return FALSE;
        *returned = static_cast<DWORD>(printers.size());
        return TRUE;
    });
}

LONG DocumentPropertiesW(HWND, HANDLE printer, LPCWSTR deviceName, DEVMODEW* output,
                         DEVMODEW* input, DWORD mode) {
    return win32::Guarded<LONG>(-1, [&]() -> LONG {
        const auto record = PrinterOf(printer, deviceName);
        if (!record) return -1;
        auto driver = OpenDriver(*record);
        DevModeBuffer current = PrinterDevMode(*record, *driver, driver->GetCapabilities());
        if (current.empty()) {
            SetLastError(ERROR_INVALID_DATA);
            return -1;
        }
        if (mode == 0) return static_cast<LONG>(current.size());
        if ((mode & DM_IN_BUFFER) != 0 && input != nullptr &&
            !MergeDevMode(*driver, current, *input)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        if ((mode & DM_OUT_BUFFER) != 0) {
            if (output == nullptr) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return -1;
            }
            std::memcpy(output, current.get(), current.size());
        }
        return IDOK;
    });
}

}  // extern "C"
