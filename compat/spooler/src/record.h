// One printer as the spooler knows it, read afresh for every call.
#pragma once

#include <string>

#include "config.h"
#include "win32/base.h"

namespace spooler {

enum class PrinterKind {
    PdfDriver,  // the built-in PDF driver's printer
    Virtual,    // a controller-family printer of the printers configuration
    Cups,       // a CUPS destination
};

struct PrinterRecord {
    PrinterKind kind = PrinterKind::PdfDriver;
    std::u16string name;
    std::u16string driverName;
    std::u16string portName;
    std::u16string shareName;
    std::u16string comment;
    std::u16string location;
    DWORD status = 0;
    DWORD attributes = 0;
    std::string cupsName;  // the destination's name (CUPS printers)
    std::string address;   // the host the port names (virtual printers)
    Settings settings;     // the printer's configuration entries
};

}  // namespace spooler
