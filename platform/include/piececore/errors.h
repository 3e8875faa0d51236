// The platform's last-error pair and print-cancel flag.
#pragma once

#include "piececore/export.h"
#include "win32/base.h"

// Category and detail of the last failure; (0, 0) means no error.
struct PLATFORMERROR {
    std::uint32_t category;
    std::uint32_t detail;
};
static_assert(sizeof(PLATFORMERROR) == 8);

// Categories of the error pair.
enum PLATFORMERRORCATEGORY : std::uint32_t {
    ERRCAT_APPLICATION = 0,   // a message number of the application's error table
    ERRCAT_INTERNAL = 1,      // an internal code (below)
    ERRCAT_CANCELLED = 2,     // the invoker's mark of a cancelled job
    ERRCAT_PDFDRIVER = 3,     // the PDF driver's conversion error
    ERRCAT_PDFVIEWER = 5,     // the PDF viewer's error code
    ERRCAT_SYSTEM = 6,        // a system or run-time error number
    ERRCAT_PACKAGE = 7,       // the result code of the package library
    ERRCAT_SNMP = 8,          // the printer query failed
    ERRCAT_PRINTSETTING = 9,  // no DEVMODE for the printer
};

// Internal codes (category 1).
enum PLATFORMINTERNALCODE : std::uint32_t {
    ERRINT_PRINT_STEP = 0,
    ERRINT_NOT_FOUND = 2,
    ERRINT_INVALID_ARGUMENT = 4,
    ERRINT_PRINT_JOB = 6,
    ERRINT_MISSING_OBJECT = 7,
    ERRINT_COM_INIT = 9,
    ERRINT_RUNTIME_START = 10,
    ERRINT_NO_ENTRY_POINT = 11,
    ERRINT_COMPOSITION = 13,
    ERRINT_PRINT_FORBIDDEN = 14,
    ERRINT_TOO_FEW_PAGES = 15,
    ERRINT_TOO_MANY_PAGES = 16,
};

extern "C" {
// Stores category then detail and clears each once read.
PIECECORE_API void GetLastZT7Error(unsigned int* category, unsigned int* detail);
PIECECORE_API PLATFORMERROR GetLastZT7ErrorStrct();
// Returns the print-cancel flag and clears it.
PIECECORE_API int GetCancelFlag();
}
