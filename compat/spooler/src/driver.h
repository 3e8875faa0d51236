// A printer's driver inside the spooler: its capability tables, the private
// part of its DEVMODEs, and for printers that write their jobs to files
// where they go. The controller families and the PDF driver's printer are
// served by driver modules loaded by name; CUPS queues, and printers whose
// module is missing, by drivers of the spooler itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "record.h"
#include "spooler/devmode.h"
#include "spooler/printdc.h"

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
    std::vector<DWORD> mediaTypes;  // CUPS queues only
    int resolution = 600;
    SHORT defaultPaper = DMPAPER_A4;
    SHORT defaultBin = DMBIN_AUTO;
    SHORT defaultDuplex = DMDUP_SIMPLEX;
    // Copies come out as sets unless the printer's options say otherwise.
    SHORT defaultCollate = DMCOLLATE_TRUE;
};

// The one source of a printer that reports none.
inline const Bin kAutomaticBin{DMBIN_AUTO, u"Automatically Select"};

// At most this many forms and bins are taken from any driver.
constexpr std::size_t kMaxCapabilityEntries = 256;

// The standard forms and the automatic source.
Capabilities StandardCapabilities();

// Where a printer's job is written.
struct JobDestination {
    std::string folder;    // UTF-8 path
    bool replace = false;  // a file of the job's name is replaced; else a free name
};

// The paper source of a page and its media.
struct PaperSource {
    SHORT bin = DMBIN_AUTO;
    DWORD mediaType = 0;
};

// A page's dmDefaultSource and dmMediaType; the defaults when the DEVMODE is
// shorter than its standard part.
PaperSource StandardPageSource(const std::vector<unsigned char>& devMode);
// A page's dmDuplex; simplex when the DEVMODE is shorter than its standard
// part.
SHORT StandardPageDuplex(const std::vector<unsigned char>& devMode);

class PrinterDriver {
public:
    virtual ~PrinterDriver() = default;

    virtual Capabilities GetCapabilities() = 0;
    virtual WORD DriverVersion() { return 0; }
    virtual WORD DriverExtra() { return 0; }
    // Writes the private part of a DEVMODE of 220 + DriverExtra() bytes.
    virtual bool FillPrivate(DEVMODEW* /*devMode*/, DWORD /*size*/) { return true; }
    // Whether MergePrivate reads the caller's DEVMODE at all.
    virtual bool MergesPrivate() const { return false; }
    // Takes the caller's private part and carries out its command.
    virtual bool MergePrivate(DEVMODEW* /*devMode*/, DWORD /*size*/, const DEVMODEW* /*input*/,
                              DWORD /*inputSize*/) {
        return true;
    }
    // Decides the destination of a job at its start (the printer's defaults
    // filled in). False with the last error set when the printer cannot
    // take the job: ERROR_UNKNOWN_PRINTER_DRIVER when its driver module is
    // missing.
    virtual bool DecideDestination(JobDestination& /*destination*/) {
        SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
        return false;
    }
    // The driver's one-line description of a page's private settings, from
    // the page's whole DEVMODE; empty when it has none.
    virtual std::string DescribePage(const std::vector<unsigned char>& /*devMode*/) { return {}; }
    // The source and media a page asks for, from its whole DEVMODE: the
    // driver's answer, else the DEVMODE's dmDefaultSource and dmMediaType.
    virtual PaperSource PageSource(const std::vector<unsigned char>& devMode) {
        return StandardPageSource(devMode);
    }
    // The duplex a page asks for, from its whole DEVMODE: the driver's
    // answer, else the DEVMODE's dmDuplex.
    virtual SHORT PageDuplex(const std::vector<unsigned char>& devMode) {
        return StandardPageDuplex(devMode);
    }
};

// The driver of a printer. Never null.
std::unique_ptr<PrinterDriver> OpenDriver(const PrinterRecord& printer);

// The capabilities of a CUPS destination (cached for a short while, so that
// a count and the list that follows it agree). Its forms are its media
// matched to the standard forms by size (within kMediaSizeTolerance); its
// bins and media types are its media-source and media-type keywords in the
// server's order, each with a standard code when it has one, else one of
// its own above DMBIN_USER or DMMEDIA_USER.
Capabilities CupsCapabilities(const std::string& destination);

// How far a media size may lie from a form's, in 0.1 mm.
constexpr LONG kMediaSizeTolerance = 10;

}  // namespace spooler
