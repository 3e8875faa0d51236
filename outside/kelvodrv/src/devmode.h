// The driver's DEVMODE: its private part and the commands of its block.
#pragma once

#include <string>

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

// What a page's DEVMODE tells the printer privately, for a job log: the
// page settings (command 4) as "page-settings=" and the hexadecimal bytes
// 14 to 71 of the private block when the block holds that command; for the
// QR family each value of its settings block as "qr.<offset>=<value>"
// (unsigned decimal). Fields are separated by blanks. Empty for a record
// that is not this driver's.
std::string DescribePage(const PrinterSettings& settings, const DEVMODEW* devMode, DWORD size);

// The source and media of a page. When the block holds the page settings
// (command 4): on the envelope page (page kind 0) the bin of the envelope
// tray and the default media type, on other pages the bin of the page's
// enclosure tray and the media type of the media code; a tray code without
// a bin leaves dmDefaultSource. On a QR printer, from its settings block:
// on the envelope sheet (an envelope paper code) the bin of the envelope
// tray and the default media type, on other pages the bin of the enclosure
// tray and dmMediaType. Otherwise the DEVMODE's dmDefaultSource and
// dmMediaType. False for a record that is not this driver's.
bool PageSource(const PrinterSettings& settings, const DEVMODEW* devMode, DWORD size, SHORT& bin,
                DWORD& mediaType);

// The duplex of a page as a dmDuplex value: with the page settings
// (command 4) their duplex on enclosure pages, on a QR printer its
// settings block's duplex on enclosure papers; the envelope page is
// simplex. Otherwise the DEVMODE's dmDuplex. False for a record that is
// not this driver's.
bool PageDuplex(const PrinterSettings& settings, const DEVMODEW* devMode, DWORD size,
                SHORT& duplex);

}  // namespace kelvodrv
