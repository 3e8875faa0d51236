// CUPS destinations as printers, and their capabilities.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "record.h"

namespace spooler {

// Every destination of the CUPS server in force (CUPS_SERVER and the client
// configuration), instances left out; none when the server cannot be reached.
std::vector<PrinterRecord> ListCupsPrinters(const PrintersConfig& config);

// The status word of a CUPS printer-state ("3" idle, "4" processing,
// "5" stopped) and its comma-separated printer-state-reasons.
DWORD StatusWordFromCups(std::string_view state, std::string_view reasons);

// A device URI as a port name: the URI without user information
// ("ipp://user:secret@host/q" gives "ipp://host/q").
std::string PortFromDeviceUri(std::string_view uri);

}  // namespace spooler
