// The driver's DEVMODE: its private part and the commands of its block.
#pragma once

#include "settings.h"
#include "spooler/devmode.h"

namespace kelvodrv {

// Fills the private part of a DEVMODE of kDevModeSize bytes (and the driver's
// standard defaults); false for a record of another size.
bool FillDevMode(const PrinterSettings& settings, DEVMODEW* devMode, DWORD size);

// Takes the private part of input when it is this driver's record, then
// carries out the command of the block. False when devMode is not this
// driver's record.
bool MergeDevMode(const PrinterSettings& settings, DEVMODEW* devMode, DWORD size,
                  const DEVMODEW* input, DWORD inputSize);

}  // namespace kelvodrv
