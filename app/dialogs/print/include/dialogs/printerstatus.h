// The spooler status a print dialog shows for its printer: the status word
// (a debugging override in the user's profile, else the spooler's answer)
// and the text that stands for it.
#pragma once

#include <functional>
#include <string>

#include "win32/base.h"

namespace dialogs {

// The profile value that leaves the status to the spooler.
constexpr DWORD kAskSpooler = 0xFFFF;

// The string id of a status word's text: 30000 for 0, else the first status
// bit in the order of the constants' names; 0 when no bit is known.
UINT PrinterStatusTextId(DWORD status);

// The spooler's status word of a printer; PRINTER_STATUS_SERVER_UNKNOWN
// when the printer cannot be opened or read.
using PrinterStatusQuery = std::function<DWORD(const std::u16string& printer)>;
DWORD QuerySpoolerStatus(const std::u16string& printer);

// The status word to show: the profile's section "debug", value "printer
// status", unless it is kAskSpooler (the default), in which case the query
// answers.
DWORD ReadPrinterStatus(const std::u16string& printer, const PrinterStatusQuery& query);

}  // namespace dialogs
