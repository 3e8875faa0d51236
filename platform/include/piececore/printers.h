// The printers the platform prints to, the option composition of a
// controller printer, and the state a printer reports over the network.
// Buffers the functions return are malloc'ed and freed by the caller with
// free. The print-setting library's own error pair is read and cleared, never
// copied into the platform's pair.
#pragma once

#include <cstddef>

#include "devquery/devquery.h"
#include "piececore/export.h"
#include "win32/base.h"

constexpr std::size_t PRINTER_INFO_NAME_LENGTH = 260;

// One target printer; the list is an array of these records.
struct PRINTER_INFO_MINIMUM {
    WCHAR driverName[PRINTER_INFO_NAME_LENGTH];
    WCHAR printerName[PRINTER_INFO_NAME_LENGTH];
    WCHAR portName[PRINTER_INFO_NAME_LENGTH];
    DWORD status;  // the spooler's status word of the printer
};
static_assert(sizeof(PRINTER_INFO_MINIMUM) == 1564);
static_assert(offsetof(PRINTER_INFO_MINIMUM, printerName) == 520 &&
              offsetof(PRINTER_INFO_MINIMUM, portName) == 1040 &&
              offsetof(PRINTER_INFO_MINIMUM, status) == 1560);

// The value GetPrinterCompositionDetail reads from a composition.
enum PrinterComposition : int {
    PRINTERCOMPOSITION_BYTE1 = 0,   // byte 1 (0 or 1): the target flag
    PRINTERCOMPOSITION_BYTE2 = 1,   // byte 2 (0 or 1)
    PRINTERCOMPOSITION_BYTE8 = 2,   // byte 8 (0 or 1)
    PRINTERCOMPOSITION_VALUE1 = 3,  // first value of the composition code's row
    PRINTERCOMPOSITION_VALUE2 = 4,  // second value of the composition code's row
};

extern "C" {
// The local printers the platform can print to, in the spooler's order.
// false with (6, system error) when the printers cannot be listed. A printer
// whose target flag is 2 or more is left out with (1, 13), and the list still
// succeeds. *list may be null when *count is 0.
PIECECORE_API bool EnumTargetPrinters(PRINTER_INFO_MINIMUM** list, DWORD* count);

// The controller driver's composition answer (9, 11 or 14 bytes), asked at
// the highest access level the driver grants. false (nothing recorded) when
// it cannot be read.
PIECECORE_API bool GetPrinterComposition(const WCHAR* printerName, void** buffer, UINT* size);

// One value of a composition of size bytes: (1, 13) for a value or code
// outside the allowed set, (1, 4) for an unknown kind; a size the driver
// never answers with fails with nothing recorded.
PIECECORE_API bool GetPrinterCompositionDetail(const void* buffer, UINT size,
                                               PrinterComposition kind, int& value);

// Fills the SNMP record of the kind from the printer (devquery); (8, 0) when
// the query fails, (1, 13) when the composition's byte 2 is 2 or more.
PIECECORE_API bool SnmpGetInfo(const WCHAR* printerName, SNMPINFOTYPE kind, void* record);
}
