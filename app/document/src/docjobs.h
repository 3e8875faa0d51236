// The tasks the progress dialog runs for the document: each starts one
// queued invoker job that reports to the dialog's window.
#pragma once

#include <string>

#include "asyncbridge/messages.h"
#include "document/fennocdoc.h"
#include "document/importtasks.h"

namespace docjobs {

// The invoker, which lives as long as the document.
inline CZT7Invoker& TheInvoker() {
    return *CZT7Invoker::GetInstanse();
}

// pParam: the package path (std::u16string).
void SavePackageTask(WORKER_CONTEXT context);
// pParam: the PrintAttribute, set as the printing attribute first.
void PrintTask(WORKER_CONTEXT context);
// pParam: an EnvelopeImageParam. When the printers cannot be listed the
// job's end comes at once, as a failure, after the error was reported.
void EnvelopeImageTask(WORKER_CONTEXT context);

// The local printers through the spooler; false when it cannot list them.
bool EnumLocalPrinters(PrinterList& printers);

}  // namespace docjobs
