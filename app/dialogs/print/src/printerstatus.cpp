/*
 * Turns a printer into a status word and a text id. The word comes from the spooler's level-2
 * record for the printer, unless the profile's debug entry holds a value other than kAskSpooler;
 * that value is then used as the status itself. PrinterStatusTextId maps the word to a text id
 * through a fixed table.
 */
#include "dialogs/printerstatus.h"

#include <vector>

#include "spooler/printer.h"
#include "spooler/unique_printer.h"
#include "win32/profile.h"

namespace dialogs {

namespace {

struct StatusText {
    DWORD bit;
    UINT textId;
};

// In the alphabetical order of the constants' names, not by bit value: a
// word with several bits shows the earliest row.
constexpr StatusText kStatusTexts[] = {
    {PRINTER_STATUS_BUSY, 30001},
    {PRINTER_STATUS_DOOR_OPEN, 30002},
    {PRINTER_STATUS_ERROR, 30003},
    {PRINTER_STATUS_INITIALIZING, 30004},
    {PRINTER_STATUS_IO_ACTIVE, 30005},
    {PRINTER_STATUS_MANUAL_FEED, 30006},
    {PRINTER_STATUS_NO_TONER, 30007},
    {PRINTER_STATUS_NOT_AVAILABLE, 30008},
    {PRINTER_STATUS_OFFLINE, 30009},
    {PRINTER_STATUS_OUT_OF_MEMORY, 30010},
    {PRINTER_STATUS_OUTPUT_BIN_FULL, 30011},
    {PRINTER_STATUS_PAGE_PUNT, 30012},
    {PRINTER_STATUS_PAPER_JAM, 30013},
    {PRINTER_STATUS_PAPER_OUT, 30014},
    {PRINTER_STATUS_PAPER_PROBLEM, 30015},
    {PRINTER_STATUS_PAUSED, 30016},
    {PRINTER_STATUS_PENDING_DELETION, 30017},
    {PRINTER_STATUS_POWER_SAVE, 30018},
    {PRINTER_STATUS_PRINTING, 30019},
    {PRINTER_STATUS_PROCESSING, 30020},
    {PRINTER_STATUS_SERVER_UNKNOWN, 30021},
    {PRINTER_STATUS_TONER_LOW, 30022},
    {PRINTER_STATUS_USER_INTERVENTION, 30023},
    {PRINTER_STATUS_WAITING, 30024},
    {PRINTER_STATUS_WARMING_UP, 30025},
};

constexpr UINT kStatusReady = 30000;

}  // namespace

UINT PrinterStatusTextId(DWORD status) {
    // A zero word has no bits to look up and shows the ready text. A word with none of the table's
    // bits gives 0, meaning no text.
    if (status == 0) return kStatusReady;
    for (const StatusText& row : kStatusTexts) {
        if ((status & row.bit) != 0) return row.textId;
    }
    return 0;
}

DWORD QuerySpoolerStatus(const std::u16string& printer) {
    spooler::UniquePrinter handle;
    // Each failure to open the printer or read its record reports the unknown-server status
    // instead of an error.
    if (OpenPrinterW(printer.c_str(), handle.out(), nullptr) == FALSE) {
        return PRINTER_STATUS_SERVER_UNKNOWN;
    }
    DWORD needed = 0;
    // The first call, made without a buffer, only reports how many bytes the record needs, strings
    // included.
    GetPrinterW(handle.get(), 2, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_2W)) return PRINTER_STATUS_SERVER_UNKNOWN;
    // The record is read out of a buffer of pointers, so it is aligned as one.
    std::vector<PRINTER_INFO_2W> buffer(needed / sizeof(PRINTER_INFO_2W) + 1);
    auto* bytes = reinterpret_cast<BYTE*>(buffer.data());
    const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(PRINTER_INFO_2W));
    if (GetPrinterW(handle.get(), 2, bytes, size, &needed) == FALSE) {
        return PRINTER_STATUS_SERVER_UNKNOWN;
    }
    return buffer.front().Status;
}

DWORD ReadPrinterStatus(const std::u16string& printer, const PrinterStatusQuery& query) {
    const DWORD profile =
        GetProfileIntW(u"debug", u"printer status", static_cast<INT>(kAskSpooler));
    return profile == kAskSpooler ? query(printer) : profile;
}

}  // namespace dialogs
