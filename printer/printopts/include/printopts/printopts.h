// The print-setting library: one printer current at a time, its level-2
// record, one setting per call applied to that record's DEVMODE after a
// value check and an availability check against the driver's private
// settings, a printer device context on that DEVMODE, the command channel
// to the controller driver through the DEVMODE's private block, and a
// last-error pair read with Kelvo_GetError.
#pragma once

#include <cstddef>

#include "kelvoblock/pageinfo.h"
#include "spooler/printer.h"
#include "win32/base.h"

#define PRINTOPTS_API __attribute__((visibility("default")))

// The library's error pair: category 6 with a system error code, or
// category 9 with one of the KELVO_ERROR_ codes. Both 0: no failure.
struct _KELVO_RESULTEX {
    DWORD category;
    DWORD code;
};
static_assert(sizeof(_KELVO_RESULTEX) == 8 && offsetof(_KELVO_RESULTEX, code) == 4);

constexpr DWORD KELVO_CATEGORY_SYSTEM = 6;
constexpr DWORD KELVO_CATEGORY_LIBRARY = 9;
constexpr DWORD KELVO_ERROR_NOT_AVAILABLE = 1;  // refused by the printer's configuration
constexpr DWORD KELVO_ERROR_NO_DEVMODE = 2;     // no DEVMODE, or no private block
constexpr DWORD KELVO_ERROR_BAD_VALUE = 4;      // value or parameter id not accepted
constexpr DWORD KELVO_ERROR_NO_MEMORY = 7;      // no record, or no private block for page data
constexpr DWORD KELVO_ERROR_REFUSED = 8;        // the driver refused the command
constexpr DWORD KELVO_ERROR_NOT_APPLIED = 99;   // the setting could not be applied

// Parameter ids of Kelvo_SetInt and Kelvo_SetString.
enum KELVOPARAMTYPE : UINT {
    KELVOPARAM_ORIENTATION = 0,
    KELVOPARAM_SCALE = 1,
    KELVOPARAM_COPIES = 2,
    KELVOPARAM_PAPERSIZE_BY_NUMBER = 3,
    KELVOPARAM_PAPERSIZE_BY_STRING = 4,
    KELVOPARAM_PAPERLENGTH = 5,
    KELVOPARAM_PAPERWIDTH = 6,
    KELVOPARAM_DUPLEX = 7,
    KELVOPARAM_DEFAULTSOURCE = 8,
    KELVOPARAM_MEDIATYPE = 9,
    KELVOPARAM_COLLATE = 10,
};

// The settings Kelvo_Get copies out of a DEVMODE.
struct KELVOSETTINGS {
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPaperLength;
    SHORT dmPaperWidth;
    SHORT dmScale;
    SHORT dmCopies;
    SHORT dmDefaultSource;
    SHORT dmDuplex;
    SHORT dmCollate;
    BYTE padding[2];
    DWORD dmMediaType;
};
static_assert(sizeof(KELVOSETTINGS) == 24);
static_assert(offsetof(KELVOSETTINGS, dmCollate) == 16);
static_assert(offsetof(KELVOSETTINGS, dmMediaType) == 20);

extern "C" {
// Makes the printer current and reads its level-2 record into a malloc'ed
// block that the caller gives back to Kelvo_Finalize or Kelvo_Reset. A
// printer that was current is closed.
PRINTOPTS_API PRINTER_INFO_2W* Kelvo_Initialize(const WCHAR* printerName);
// Frees info and closes the current printer: the result of ClosePrinter, or
// 0 when no printer was current.
PRINTOPTS_API BOOL Kelvo_Finalize(PRINTER_INFO_2W* info);
// Frees info and reads the current printer's record again (null on failure,
// with nothing recorded).
PRINTOPTS_API PRINTER_INFO_2W* Kelvo_Reset(PRINTER_INFO_2W* info);
PRINTOPTS_API DEVMODEW* Kelvo_GetDevMode(PRINTER_INFO_2W* info);
// A DEVMODE whose dmSize is short of the 220-byte standard part is touched
// by no function: Kelvo_Get and the setters record (9, 2) (Kelvo_Get leaves
// out as it was), and the private block of such a record is not found.
PRINTOPTS_API void Kelvo_Get(PRINTER_INFO_2W* info, KELVOSETTINGS* out);
PRINTOPTS_API bool Kelvo_SetInt(PRINTER_INFO_2W* info, UINT paramId, UINT value);
PRINTOPTS_API bool Kelvo_SetString(PRINTER_INFO_2W* info, int paramId, const WCHAR* formName);
PRINTOPTS_API HDC Kelvo_CreateDC(PRINTER_INFO_2W* info);
PRINTOPTS_API bool Kelvo_DeleteDC(HDC dc);
// The pair (category in the low 32 bits, code in the high 32 bits); both
// halves are cleared.
PRINTOPTS_API _KELVO_RESULTEX Kelvo_GetError(void);

// The first byte of the private block of a DEVMODE: the first marker inside
// its driver-extra bytes (the dmDriverExtra bytes from byte dmSize) at which
// the whole block fits.
PRINTOPTS_API BYTE* Kelvo_GetPrivateAddress(DEVMODEW* dm);
// Command 1 to the printer's driver; true when the driver accepted it.
PRINTOPTS_API bool Kelvo_SetAccessType(const WCHAR* printerName, BYTE accessKind,
                                       short accessLevel);
// Command 3: the composition answer in a malloc'ed buffer (freed with free)
// of 9, 11 or 14 bytes.
PRINTOPTS_API bool Kelvo_GetComposition(const WCHAR* printerName, void** buffer, int* size,
                                        int accessLevel);
// Page data into the block of dm, then ResetDCW(dc, dm).
PRINTOPTS_API HDC Kelvo_PbSetReady(HDC dc, DEVMODEW* dm, short value, BYTE command);
PRINTOPTS_API HDC Kelvo_PbSetPageInfo(HDC dc, DEVMODEW* dm, const KELVOPAGEINFO* info);
}
