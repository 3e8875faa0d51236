// Printers: open, read, enumerate, DEVMODE exchange and device capabilities.
// On Linux the printers are the CUPS destinations of the machine plus the
// built-in virtual printers (the PDF driver's printer, always present, and the
// controller-family printers of the printers configuration file). A CUPS
// queue's driver name is its make-and-model; its port name is its device URI
// without any user information.
#pragma once

#include "spooler/devmode.h"
#include "spooler/export.h"
#include "win32/base.h"
#include "win32/msgbox.h"

struct PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    DEVMODEW* pDevMode;
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    void* pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};
using PPRINTER_INFO_2W = PRINTER_INFO_2W*;

struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    DEVMODEW* pDevMode;
    DWORD DesiredAccess;
};

constexpr DWORD PRINTER_ACCESS_ADMINISTER = 0x00000004;
constexpr DWORD PRINTER_ACCESS_USE = 0x00000008;

// EnumPrintersW flags. LOCAL, CONNECTIONS and NAME (with no name) list every
// printer; DEFAULT lists the default printer.
constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
constexpr DWORD PRINTER_ENUM_NAME = 0x00000008;

constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
constexpr DWORD PRINTER_ATTRIBUTE_SHARED = 0x00000008;
constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;
constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

// The printer status word.
constexpr DWORD PRINTER_STATUS_PAUSED = 0x00000001;
constexpr DWORD PRINTER_STATUS_ERROR = 0x00000002;
constexpr DWORD PRINTER_STATUS_PENDING_DELETION = 0x00000004;
constexpr DWORD PRINTER_STATUS_PAPER_JAM = 0x00000008;
constexpr DWORD PRINTER_STATUS_PAPER_OUT = 0x00000010;
constexpr DWORD PRINTER_STATUS_MANUAL_FEED = 0x00000020;
constexpr DWORD PRINTER_STATUS_PAPER_PROBLEM = 0x00000040;
constexpr DWORD PRINTER_STATUS_OFFLINE = 0x00000080;
constexpr DWORD PRINTER_STATUS_IO_ACTIVE = 0x00000100;
constexpr DWORD PRINTER_STATUS_BUSY = 0x00000200;
constexpr DWORD PRINTER_STATUS_PRINTING = 0x00000400;
constexpr DWORD PRINTER_STATUS_OUTPUT_BIN_FULL = 0x00000800;
constexpr DWORD PRINTER_STATUS_NOT_AVAILABLE = 0x00001000;
constexpr DWORD PRINTER_STATUS_WAITING = 0x00002000;
constexpr DWORD PRINTER_STATUS_PROCESSING = 0x00004000;
constexpr DWORD PRINTER_STATUS_INITIALIZING = 0x00008000;
constexpr DWORD PRINTER_STATUS_WARMING_UP = 0x00010000;
constexpr DWORD PRINTER_STATUS_TONER_LOW = 0x00020000;
constexpr DWORD PRINTER_STATUS_NO_TONER = 0x00040000;
constexpr DWORD PRINTER_STATUS_PAGE_PUNT = 0x00080000;
constexpr DWORD PRINTER_STATUS_USER_INTERVENTION = 0x00100000;
constexpr DWORD PRINTER_STATUS_OUT_OF_MEMORY = 0x00200000;
constexpr DWORD PRINTER_STATUS_DOOR_OPEN = 0x00400000;
constexpr DWORD PRINTER_STATUS_SERVER_UNKNOWN = 0x00800000;
constexpr DWORD PRINTER_STATUS_POWER_SAVE = 0x01000000;

// DocumentPropertiesW modes and results.
constexpr DWORD DM_OUT_BUFFER = 2;
constexpr DWORD DM_IN_PROMPT = 4;
constexpr DWORD DM_IN_BUFFER = 8;  // results: IDOK (win32/msgbox.h) or below 0

// DeviceCapabilitiesW capabilities.
constexpr WORD DC_PAPERS = 2;
constexpr WORD DC_PAPERSIZE = 3;
constexpr WORD DC_BINS = 6;
constexpr WORD DC_BINNAMES = 12;
constexpr WORD DC_PAPERNAMES = 16;
constexpr int BINNAME_LENGTH = 24;    // characters per DC_BINNAMES entry
constexpr int PAPERNAME_LENGTH = 64;  // characters per DC_PAPERNAMES entry

constexpr DWORD ERROR_INVALID_LEVEL = 124;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_UNKNOWN_PORT = 1796;

// The PDF driver's printer, always present; its driver carries the same name.
inline constexpr const WCHAR* PDF_DRIVER_PRINTER_NAME = u"Antenna House PDF Driver 7.5";

extern "C" {
// ERROR_INVALID_PRINTER_NAME when no printer has the name. Defaults are
// accepted and not used (every open gives use access).
SPOOLER_API BOOL OpenPrinterW(LPCWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW* defaults);
SPOOLER_API BOOL ClosePrinter(HANDLE printer);
// Level 2 only. The record, its strings and its DEVMODE are written into the
// one buffer; a short buffer fails with ERROR_INSUFFICIENT_BUFFER and *needed.
SPOOLER_API BOOL GetPrinterW(HANDLE printer, DWORD level, BYTE* buffer, DWORD size, DWORD* needed);
// Level 2 only; an array of records followed by their strings and DEVMODEs.
SPOOLER_API BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, BYTE* buffer, DWORD size,
                               DWORD* needed, DWORD* returned);
// Mode 0: the size of the printer's DEVMODE. DM_IN_BUFFER merges the input
// (the fields whose dmFields bits are set, and the driver's private part when
// the driver accepts it) into the printer's settings; the driver then carries
// out a command of its private block. DM_OUT_BUFFER writes the result to
// output (which may be the input). DM_IN_PROMPT shows nothing (there is no
// settings dialog). IDOK, or -1 with the last error.
// The printer is the handle's; deviceName is used only without a handle.
SPOOLER_API LONG DocumentPropertiesW(HWND window, HANDLE printer, LPCWSTR deviceName,
                                     DEVMODEW* output, DEVMODEW* input, DWORD mode);
// Count of entries, written to output when it is not null; -1 on failure.
// DC_PAPERS and DC_BINS give WORDs, DC_PAPERSIZE POINTs in 0.1 mm,
// DC_PAPERNAMES 64 and DC_BINNAMES 24 characters per entry (zero-padded).
SPOOLER_API int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output,
                                    const DEVMODEW* devMode);
}
