// The interface between the spooler and a printer-driver module. A driver
// module is a shared library that the spooler loads by name and asks, through
// one entry point, for its functions. The driver owns the private part of its
// printers' DEVMODEs (the dmDriverExtra bytes) and their capability tables,
// and may say where its printers' jobs are written, describe the private
// settings of a page and tell the paper source, media and duplex a page asks for. A null function
// is one the driver does not have: no forms or bins give the standard forms and one automatic
// source.
#pragma once

#include "spooler/devmode.h"
#include "win32/base.h"

// Where a printer's jobs are written. The spooler fills in the printer's
// configured folder and FALSE before it asks the driver.
struct SPOOLER_DRIVER_DESTINATION {
    char folder[4096];     // UTF-8 path, zero-terminated
    BOOL replaceExisting;  // TRUE: a file of the job's name is replaced;
                           // FALSE: the job's file gets a free name
};

// One printer as the spooler presents it to its driver. Settings are the
// printer's entries of the printers configuration (UTF-8 keys and values).
struct SPOOLER_DRIVER_PRINTER {
    LPCWSTR pPrinterName;
    LPCWSTR pDriverName;
    LPCWSTR pPortName;
    DWORD cSettings;
    const char* const* ppSettingKeys;
    const char* const* ppSettingValues;
};

// One paper the driver offers: its code, name and size in 0.1 mm.
struct SPOOLER_DRIVER_FORM {
    WORD code;
    WCHAR name[64];
    LONG width;
    LONG length;
};

// One paper source.
struct SPOOLER_DRIVER_BIN {
    WORD code;
    WCHAR name[24];
};

struct SPOOLER_DRIVER_FUNCS {
    // True when the module drives printers of this driver name.
    BOOL (*pfnServesDriver)(LPCWSTR driverName);
    // dmDriverVersion and dmDriverExtra of the printer's DEVMODE.
    WORD (*pfnDriverVersion)(const SPOOLER_DRIVER_PRINTER* printer);
    WORD (*pfnDriverExtra)(const SPOOLER_DRIVER_PRINTER* printer);
    // Fills the DEVMODE (220 + extra bytes, the standard part already filled
    // by the spooler) with the driver's defaults and private settings.
    BOOL (*pfnDefaultDevMode)(const SPOOLER_DRIVER_PRINTER* printer, DEVMODEW* devMode, DWORD size);
    // Takes the private part of input (inputSize bytes) into devMode when it
    // is the driver's own, then carries out the command it holds, writing
    // the answer into devMode. False when devMode is not the driver's record.
    BOOL(*pfnMergeDevMode)
    (const SPOOLER_DRIVER_PRINTER* printer, DEVMODEW* devMode, DWORD size, const DEVMODEW* input,
     DWORD inputSize);
    // Capability tables: the number of entries; at most capacity are written
    // (none when the array is null).
    int (*pfnGetForms)(const SPOOLER_DRIVER_PRINTER* printer, SPOOLER_DRIVER_FORM* forms,
                       int capacity);
    int (*pfnGetBins)(const SPOOLER_DRIVER_PRINTER* printer, SPOOLER_DRIVER_BIN* bins,
                      int capacity);
    // Device resolution in dots per inch.
    int (*pfnResolution)(const SPOOLER_DRIVER_PRINTER* printer);
    // Where the printer's next job is written, asked at its start; the
    // driver may change the destination. FALSE (with the last error set)
    // when the job cannot start.
    BOOL(*pfnJobDestination)
    (const SPOOLER_DRIVER_PRINTER* printer, SPOOLER_DRIVER_DESTINATION* destination);
    // One line of UTF-8 text for a job log describing a page's private
    // settings, from the page's DEVMODE (size bytes) as the driver received
    // it. Returns the text's length in bytes; writes at most capacity - 1
    // of them and a terminator (nothing when text is null).
    int (*pfnDescribePage)(const SPOOLER_DRIVER_PRINTER* printer, const DEVMODEW* devMode,
                           DWORD size, char* text, int capacity);
    // The paper source a page is fed from and its media, from the page's
    // DEVMODE (size bytes) as the driver received it: a bin code of the
    // driver's bins table and a media type code. FALSE when the driver
    // cannot tell; the page's dmDefaultSource and dmMediaType then stand.
    BOOL(*pfnPageSource)
    (const SPOOLER_DRIVER_PRINTER* printer, const DEVMODEW* devMode, DWORD size, SHORT* bin,
     DWORD* mediaType);
    // The duplex a page is printed with (a dmDuplex value), from the page's
    // DEVMODE (size bytes) as the driver received it. FALSE when the driver
    // cannot tell; the page's dmDuplex then stands.
    BOOL(*pfnPageDuplex)
    (const SPOOLER_DRIVER_PRINTER* printer, const DEVMODEW* devMode, DWORD size, SHORT* duplex);
};

constexpr DWORD SPOOLER_DRIVER_INTERFACE_VERSION = 4;

// The one entry point a driver module exports, under this name.
#define SPOOLER_DRIVER_ENTRY_NAME "SpoolerDriverEnable"
using PFN_SpoolerDriverEnable = BOOL (*)(DWORD interfaceVersion, SPOOLER_DRIVER_FUNCS* funcs);
