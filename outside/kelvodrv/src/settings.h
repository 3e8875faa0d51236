// A printer's settings as the driver reads them from the printers
// configuration (see kelvodrv.h for the keys).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "family.h"
#include "spooler/driver.h"

namespace kelvodrv {

struct PrinterSettings {
    Family family = Family::Other;
    std::u16string port;
    std::vector<std::pair<std::size_t, std::int32_t>> privateValues;  // offset, value
    std::vector<int> refusedLevels;
    std::vector<int> refusedKinds;
    Composition composition{};
    std::vector<SHORT> bins;  // codes of the family's table, in its order
    int resolution = 600;
};

// Entries that cannot be used are reported on the standard error and left out.
PrinterSettings ReadSettings(const SPOOLER_DRIVER_PRINTER& printer);

// True when a 32-bit private value may live at this DEVMODE offset: inside
// the driver-extra bytes and clear of the port name and the private block.
bool PrivateOffsetAllowed(std::size_t offset);

}  // namespace kelvodrv
