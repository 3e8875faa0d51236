// The process-wide print context: made by Initialize (or by the first
// SetPrintingAttribute), released by Finalize. Every print path reads the
// record from it. No lock: the invoker's run lock keeps its users apart.
#pragma once

#include <vector>

#include "piececore/printattribute.h"
#include "win32/base.h"

namespace piececore {

struct PrintContext {
    // The current record; empty (zero values, empty strings and containers)
    // until SetPrintingAttribute. Printing changes it in place: the paper
    // follows the pages and the marks' text pointers the mails.
    PrintAttribute attribute{};
    // The drawing classes' start-up token: started when the context is made,
    // shut down when it is released.
    ULONG_PTR gdiplusToken = 0;
    // The printing-data area. No operation fills it; the printing-data exports
    // and Finalize clear it and release its block.
    std::vector<BYTE> printingData;
};

// The enclosure duplex value of a record when it asks for duplex (1 or 2),
// else 0; duplex is on when it is not 0.
int DuplexValue(const PrintAttribute& attribute);
inline bool DuplexOn(const PrintAttribute& attribute) {
    return DuplexValue(attribute) != 0;
}

void CreatePrintContext();
void ReleasePrintContext();
bool HasPrintContext();
// The context, made when there is none; null only when it cannot be made.
PrintContext* EnsurePrintContext();
// The context when there is one, else null.
PrintContext* CurrentPrintContext();
// Empties the printing-data area and releases its block.
void ClearPrintingData(PrintContext& context);

}  // namespace piececore
