// One print on a family printer: the print jobs of the record, each one
// spooler document, mail after mail (the mail's enclosure pages, then its
// envelope page with the marks), with the family's settings before every
// page.
#pragma once

#include "piececore/callbacks.h"
#include "printing/family/family_printer.h"
#include "printing/family/family_settings.h"
#include "printing/printcontext.h"

namespace piececore {

// Opens the record's printer and prints on it.
bool PrintFamily(PrintContext& context, PrintProgressCallback callback, PrinterFamily family);

// Prints on a printer already opened (its working DEVMODE copied): the
// family's preparation, then the jobs.
bool PrintOnPrinter(PrintContext& context, PrintProgressCallback callback, FamilySettings& settings,
                    FamilyPrinter& printer);

}  // namespace piececore
