// Writing PRINTER_INFO_2W records into a caller's buffer: the records first,
// then each printer's DEVMODE and strings, all inside the one buffer.
#pragma once

#include <cstddef>
#include <vector>

#include "devmode_ops.h"
#include "record.h"
#include "spooler/printer.h"

namespace spooler {

struct PrinterData {
    PrinterRecord record;
    DevModeBuffer devMode;
};

// Bytes needed for the records of these printers.
std::size_t PrinterInfoSize(const std::vector<PrinterData>& printers);

// Writes the records into buffer, which holds at least PrinterInfoSize bytes.
void WritePrinterInfo(const std::vector<PrinterData>& printers, BYTE* buffer);

// The record and DEVMODE of one printer; false when the printer has gone or
// its driver fails (the last error is set).
bool ReadPrinterData(const PrinterRecord& record, PrinterData& data);

}  // namespace spooler
