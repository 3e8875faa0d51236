// Where the pages of one print job go, from its start to its end. A job
// that is destroyed before End succeeds leaves nothing behind.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "driver.h"
#include "gdi/printdc.h"
#include "record.h"

namespace spooler {

class JobWriter {
public:
    virtual ~JobWriter() = default;
    // The surface to draw the page on (see gdi::PrintJobSink::BeginPage);
    // null when the job's output failed.
    virtual cairo_surface_t* BeginPage(const gdi::PrinterPage& settings) = 0;
    // page: the surface BeginPage gave (a recording means it gave none).
    // False when the page cannot be taken; the job then fails at its end.
    virtual bool Page(cairo_surface_t* page, const gdi::PrinterPage& settings) = 0;
    // The part taker of the open page (see gdi::PrintJobSink::Parts).
    virtual gdi::SheetParts* Parts() { return nullptr; }
    // Hands the job over; false (with the last error set) when it failed.
    virtual bool End() = 0;
};

// A job of the PDF driver's printer or of a virtual printer: a PDF file in
// the folder the printer's driver names, and for a virtual printer its job
// log. Null with the last error set when the job cannot start.
std::unique_ptr<JobWriter> StartFileJob(const PrinterRecord& printer,
                                        const std::u16string& document);

// A job of a CUPS queue. Null with the last error set when the queue is
// stopped or refuses jobs, or cannot be reached.
std::unique_ptr<JobWriter> StartCupsJob(const PrinterRecord& printer,
                                        const std::u16string& document);

// The sheet of a printed page in 0.1 mm, portrait: from its DEVMODE and the
// capabilities it was made with, else from the page's pixels.
void PageSheet(const DEVMODEW& dm, const gdi::PrinterPage& page, const Capabilities& caps,
               LONG& width, LONG& length);

// The sink of a printer device context made by CreateDCW: each job starts
// a writer of the printer as the configuration names it at that moment.
std::shared_ptr<gdi::PrintJobSink> MakePrinterJobSink(const std::u16string& printer);

}  // namespace spooler
