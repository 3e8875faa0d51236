// The printers of the machine in the spooler's order: the PDF driver's
// printer, the configured virtual printers, then the CUPS destinations.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "record.h"

namespace spooler {

std::vector<PrinterRecord> ListPrinters();
// A printer by name. The PDF driver's printer and the virtual printers are
// found without asking the CUPS server (and the PDF driver's printer then
// carries no default mark). Not found: the last error is
// ERROR_INVALID_PRINTER_NAME, or the CUPS server's failure when it could
// not be asked (see CupsConnection::Failure).
std::optional<PrinterRecord> FindPrinter(std::u16string_view name);

// The port name of a virtual printer: "kelvo://ADDRESS/" for its address
// (an IPv6 address in brackets), "FILE:" when it has none.
std::u16string VirtualPortName(const ConfiguredPrinter& printer);

}  // namespace spooler
