// Printer device contexts made on a DEVMODE. The device context itself is a
// device context of the drawing layer (DeleteDC and GetDeviceCaps are
// there); its page comes from the DEVMODE's paper, orientation and
// resolution, with no unprintable margin.
#pragma once

#include "gdi/dc.h"
#include "spooler/devmode.h"
#include "spooler/export.h"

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
