// Printer device contexts made on a DEVMODE. The device context itself is a
// device context of the drawing layer (DeleteDC and GetDeviceCaps are
// there); its page comes from the DEVMODE's paper, orientation and
// resolution, with no unprintable margin.
//
// Where a job's pages go (StartDocW to EndDoc on a device context made by
// CreateDCW) depends on the printer:
// - the PDF driver's printer and the virtual printers of the printers
//   configuration write each job as one PDF file named after the job's
//   document, in the folder the printer's driver names; a virtual printer
//   writes a job log beside it ("<name>.log": what the printer was told for
//   each page). Both files are written under temporary names and put in
//   place by EndDoc; an aborted or failed job leaves neither. A job of no
//   pages writes no file (a PDF needs a page) and EndDoc succeeds.
// - a CUPS queue receives the job as PostScript when EndDoc ends it, each
//   page with its size and with its paper, tray, media and duplex as
//   features of the queue's PPD.
// StartDocW fails with ERROR_UNKNOWN_PRINTER_DRIVER when the printer's
// driver module is missing, ERROR_NOT_READY when a CUPS queue is stopped or
// refuses jobs, and the file system's error when the output folder cannot
// be written. Whatever asks the CUPS server (finding a queue, starting or
// ending its job) fails with RPC_S_SERVER_UNAVAILABLE when the server
// cannot be reached and ERROR_TIMEOUT when it does not answer in time.
#pragma once

#include "gdi/dc.h"
#include "spooler/devmode.h"
#include "spooler/export.h"

constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_UNKNOWN_PRINTER_DRIVER = 1797;
constexpr DWORD RPC_S_SERVER_UNAVAILABLE = 1722;

extern "C" {
// driver: null or "WINSPOOL"; device: the printer's name; port: not used.
// The DEVMODE (null: the printer's own settings) is merged into the
// printer's settings as DocumentPropertiesW does. Null with the last error
// on failure (ERROR_INVALID_PRINTER_NAME for an unknown printer).
SPOOLER_API HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* devMode);
// Gives the printer device context the page of a new DEVMODE; returns dc, or
// null on failure.
SPOOLER_API HDC ResetDCW(HDC dc, const DEVMODEW* devMode);
}
