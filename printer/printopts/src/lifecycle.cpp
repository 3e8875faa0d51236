// The current printer, its level-2 record, its device context and the error
// pair.
#include <cstdlib>

#include "spooler/printdc.h"
#include "state.h"

namespace printopts {
namespace {

// Reads the level-2 record of an open printer into a malloc'ed block. With
// record false nothing is written to the error pair.
PRINTER_INFO_2W* ReadPrinterInfo(HANDLE printer, bool record) {
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    if (needed == 0) {
        if (record) RecordSystemError();
        return nullptr;
    }
    auto* info = static_cast<PRINTER_INFO_2W*>(std::malloc(needed));
    if (info == nullptr) {
        if (record) RecordError(KELVO_CATEGORY_LIBRARY, KELVO_ERROR_NO_MEMORY);
        return nullptr;
    }
    if (!GetPrinterW(printer, 2, reinterpret_cast<BYTE*>(info), needed, &needed)) {
        if (record) RecordSystemError();
        std::free(info);
        return nullptr;
    }
    return info;
}

}  // namespace
}  // namespace printopts

using namespace printopts;

extern "C" {

PRINTER_INFO_2W* Kelvo_Initialize(const WCHAR* printerName) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName, &printer, nullptr)) {
        RecordSystemError();
        return nullptr;
    }
    // The printer that was current is closed, not left open.
    if (HANDLE previous = CurrentPrinter()) ClosePrinter(previous);
    SetCurrentPrinter(printer);
    return ReadPrinterInfo(printer, true);
}

BOOL Kelvo_Finalize(PRINTER_INFO_2W* info) {
    std::free(info);
    HANDLE printer = CurrentPrinter();
    if (printer == nullptr) return FALSE;
    SetCurrentPrinter(nullptr);
    return ClosePrinter(printer);
}

PRINTER_INFO_2W* Kelvo_Reset(PRINTER_INFO_2W* info) {
    std::free(info);
    HANDLE printer = CurrentPrinter();
    return printer != nullptr ? ReadPrinterInfo(printer, false) : nullptr;
}

DEVMODEW* Kelvo_GetDevMode(PRINTER_INFO_2W* info) {
    return info != nullptr ? info->pDevMode : nullptr;
}

HDC Kelvo_CreateDC(PRINTER_INFO_2W* info) {
    if (info == nullptr) {
        RecordError(KELVO_CATEGORY_SYSTEM, ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HDC dc = CreateDCW(u"WINSPOOL", info->pPrinterName, nullptr, info->pDevMode);
    if (dc == nullptr) RecordSystemError();
    return dc;
}

bool Kelvo_DeleteDC(HDC dc) {
    if (!DeleteDC(dc)) {
        RecordSystemError();
        return false;
    }
    return true;
}

_KELVO_RESULTEX Kelvo_GetError(void) {
    return TakeError();
}

}  // extern "C"
