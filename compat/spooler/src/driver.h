// A printer's driver inside the spooler: its capability tables and the
// private part of its DEVMODEs. The controller families are served by a
// driver module loaded by name; CUPS queues and the PDF driver's printer by
// drivers of the spooler itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "record.h"
#include "spooler/devmode.h"

namespace spooler {

struct Form {
    SHORT code;
    std::u16string name;
    LONG width;   // 0.1 mm
    LONG length;  // 0.1 mm
};

struct Bin {
    SHORT code;
    std::u16string name;
};

struct Capabilities {
    std::vector<Form> forms;
    std::vector<Bin> bins;
    int resolution = 600;
    SHORT defaultPaper = DMPAPER_A4;
    SHORT defaultBin = DMBIN_AUTO;
    SHORT defaultDuplex = DMDUP_SIMPLEX;
};

// The one source of a printer that reports none.
inline const Bin kAutomaticBin{DMBIN_AUTO, u"Automatically Select"};

// At most this many forms and bins are taken from any driver.
constexpr std::size_t kMaxCapabilityEntries = 256;

class PrinterDriver {
public:
    virtual ~PrinterDriver() = default;

    virtual Capabilities GetCapabilities() = 0;
    virtual WORD DriverVersion() { return 0; }
    virtual WORD DriverExtra() { return 0; }
    // Writes the private part of a DEVMODE of 220 + DriverExtra() bytes.
    virtual bool FillPrivate(DEVMODEW* /*devMode*/, DWORD /*size*/) { return true; }
    // Takes the caller's private part and carries out its command.
    virtual bool MergePrivate(DEVMODEW* /*devMode*/, DWORD /*size*/, const DEVMODEW* /*input*/,
                              DWORD /*inputSize*/) {
        return true;
    }
};

// The driver of a printer. Never null.
std::unique_ptr<PrinterDriver> OpenDriver(const PrinterRecord& printer);

// The capabilities of a CUPS destination (cached for a short while, so that a
// count and the list that follows it agree).
Capabilities CupsCapabilities(const std::string& destination);

}  // namespace spooler
