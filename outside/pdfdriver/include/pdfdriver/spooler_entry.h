// The driver as the spooler loads it ("pdfdriver.dll" by name): it serves
// the PDF driver's printer (PDF_DRIVER_PRINTER_NAME) and says where its jobs
// go, from the printer's common settings read afresh at each job's start:
// the save path with PathSaveStyle 1, else the printer's default folder;
// ReplaceSamename 1 replaces a file of the job's name. Its papers and
// sources are the spooler's standard ones.
#pragma once

#include "pdfdriver/export.h"
#include "spooler/driver.h"

extern "C" PDFDRIVER_API BOOL SpoolerDriverEnable(DWORD interfaceVersion,
                                                  SPOOLER_DRIVER_FUNCS* funcs);
