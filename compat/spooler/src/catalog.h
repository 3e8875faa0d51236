// The printers of the machine in the spooler's order: the PDF driver's
// printer, the configured virtual printers, then the CUPS destinations.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "record.h"

namespace spooler {

std::vector<PrinterRecord> ListPrinters();
std::optional<PrinterRecord> FindPrinter(std::u16string_view name);

// The port name of a virtual printer: "kelvo://ADDRESS/" for its address
// (an IPv6 address in brackets), "FILE:" when it has none.
std::u16string VirtualPortName(const ConfiguredPrinter& printer);

}  // namespace spooler
