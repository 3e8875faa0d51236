// The controller-family printer driver, simulated: it drives the virtual
// printers of the controller families and the CUPS queues bound to a family
// by their make-and-model. It keeps each printer's private settings in the
// DEVMODE's driver-extra bytes and answers the commands of the private block;
// for a job log it describes the page settings and the QR settings a page's
// DEVMODE carries, and for a CUPS queue it tells the tray and media each
// page asks for. Its printers' jobs go where the spooler puts them.
// The spooler loads it by name ("kelvodrv.dll") and asks for its functions
// through SpoolerDriverEnable.
//
// Per-printer settings of the printers configuration that it reads:
//   setting.N = V        the signed 32-bit value V at DEVMODE byte offset N
//   refuse-levels = 3    set access type (command 1) refused at these levels
//   refuse-kinds = 4     ... and for these access kinds
//   composition = 00 01 ...   the 14 bytes the composition answer is cut from
//   bins = 7,258,259     the paper sources offered (of the family's table)
//   resolution = 300     dots per inch
#pragma once

#include <cstddef>

#include "kelvoblock/qrsettings.h"
#include "spooler/driver.h"

#define KELVODRV_API __attribute__((visibility("default")))

namespace kelvodrv {

// Layout of the driver's DEVMODE (byte offsets from the DEVMODE's start).
constexpr WORD kDriverVersion = 0x0100;
constexpr WORD kDriverExtra = 4096;
constexpr std::size_t kDevModeSize = 220 + kDriverExtra;
constexpr std::size_t kPortNameOffset = 288;  // the port name, UTF-16, zero-terminated
constexpr std::size_t kPortNameChars = 64;
constexpr std::size_t kBlockOffset = 420;      // the private block (marker first)
constexpr std::size_t kPaperCodeOffset = 560;  // 32-bit paper code
// The driver-extra bytes hold the QR family's settings block whole.
static_assert(kDriverExtra >= KELVO_QR_DRIVER_EXTRA);

// Media type of media index 0, the driver's default.
constexpr DWORD kDefaultMediaType = 268;

}  // namespace kelvodrv

extern "C" KELVODRV_API BOOL SpoolerDriverEnable(DWORD interfaceVersion,
                                                 SPOOLER_DRIVER_FUNCS* funcs);
