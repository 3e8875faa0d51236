// The port monitor: a handle opened with OpenPrinterW on ",XcvPort PORT" (or
// "\\SERVER\,XcvPort PORT" for this machine) answers data requests about the
// port. On Linux a port belongs to the printers that use it, and "IPAddress"
// is the host of a CUPS queue's network device URI or a virtual printer's
// configured address.
#pragma once

#include "spooler/export.h"
#include "win32/base.h"

extern "C" {
// TRUE when the request reached the monitor; *status tells its outcome:
// ERROR_SUCCESS, ERROR_INSUFFICIENT_BUFFER (*needed bytes),
// ERROR_NOT_SUPPORTED (another request, or a port without an address).
// FALSE with the last error for a handle that is not a port monitor's.
SPOOLER_API BOOL XcvDataW(HANDLE xcv, LPCWSTR dataName, BYTE* input, DWORD inputSize, BYTE* output,
                          DWORD outputSize, DWORD* needed, DWORD* status);
}
