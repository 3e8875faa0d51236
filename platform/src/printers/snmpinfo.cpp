// A printer's state over the network, for the printers the platform drives.
#include <cstdint>
#include <cstring>

#include "base/errorstate.h"
#include "package/packagecall.h"
#include "printers/composition.h"

namespace piececore {

namespace {

// A record whose first value asks for index 4 asks for index 5 on a printer
// whose composition byte 2 is set (for the value record, its row).
void AdjustIndex(void* record, int byte2) {
    std::int32_t first = 0;
    std::memcpy(&first, record, sizeof(first));
    if (first != 4 || byte2 != 1) return;
    first = 5;
    std::memcpy(record, &first, sizeof(first));
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" bool SnmpGetInfo(const WCHAR* printerName, SNMPINFOTYPE kind, void* record) {
    if (record == nullptr) return RefuseArgument();
    int byte2 = 0;
    if (!ReadCompositionByte(printerName, PRINTERCOMPOSITION_BYTE2, byte2)) return false;
    AdjustIndex(record, byte2);
    if (SnmpGetPrinterInfo(printerName, record, kind)) return true;
    SetLastPlatformError(ERRCAT_SNMP, 0);
    return false;
}
