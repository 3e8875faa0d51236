// CUPS destinations as printers, and their capabilities.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "record.h"

namespace spooler {

// Every destination of the CUPS server in force (CUPS_SERVER and the client
// configuration), instances left out; none when the server cannot be
// reached or does not answer, with failure the system error that says so
// (see CupsConnection::Failure); else failure is ERROR_SUCCESS.
std::vector<PrinterRecord> ListCupsPrinters(const PrintersConfig& config, DWORD& failure);

// The status word of a CUPS printer-state ("3" idle, "4" processing,
// "5" stopped) and its comma-separated printer-state-reasons.
DWORD StatusWordFromCups(std::string_view state, std::string_view reasons);

// ERROR_SUCCESS when the destination takes jobs now; else ERROR_NOT_READY
// for a stopped queue or one that refuses jobs, or the error of the
// server's answer (see CupsConnection::Failure).
DWORD CupsQueueRefusal(const std::string& destination);

// The system error of a failed CUPS request: ERROR_NOT_READY when the
// queue does not accept jobs or the server cannot be reached,
// ERROR_INVALID_PRINTER_NAME for an unknown queue, ERROR_ACCESS_DENIED when
// the server refuses the user.
DWORD ErrorFromCupsStatus(int status);

// A device URI as a port name: the URI without user information
// ("ipp://user:secret@host/q" gives "ipp://host/q").
std::string PortFromDeviceUri(std::string_view uri);

}  // namespace spooler
