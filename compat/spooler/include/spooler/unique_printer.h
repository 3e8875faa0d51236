// An owned printer handle (from OpenPrinterW), closed when it goes out of
// scope.
#pragma once

#include "spooler/printer.h"
#include "win32/unique_handle.h"

namespace spooler {

struct PrinterTraits {
    using Handle = HANDLE;
    static constexpr HANDLE kEmpty = nullptr;
    static BOOL Close(HANDLE printer) { return ClosePrinter(printer); }
};

using UniquePrinter = win32::UniqueHandle<PrinterTraits>;

}  // namespace spooler
