// The print context's record and printing data. The context lives from
// Initialize to Finalize; SetPrintingAttribute makes it when there is none.
#pragma once

#include "piececore/callbacks.h"
#include "piececore/export.h"
#include "piececore/printattribute.h"

extern "C" {
// Replaces the print context's record with attr (values, mark records byte
// for byte, maps and their vectors entry by entry; the strings the records
// point to are not copied). Cannot fail.
PIECECORE_API void SetPrintingAttribute(PrintAttribute attr);
// False when the package has no current document (a failing package call is
// recorded as (7, result)). Otherwise clears the printing-data area, reports
// 100 to progress once (null: no report) and gives true.
PIECECORE_API bool CreatePrintingData(ProgressCallback progress);
// Clears the printing-data area; always true.
PIECECORE_API bool DeletePrintingData();
// Prints the mails the context's record describes, on the print path its
// driver name chooses. progress (may be null) gets the pages started and the
// job's total after each page is started; 1 asks to stop. False when the run
// failed, with the error pair of the failure; (1, 2) for a driver name that
// matches no path.
PIECECORE_API bool PrintPackage(PrintProgressCallback progress);
}
