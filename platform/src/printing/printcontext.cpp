#include "printing/printcontext.h"

#include <memory>
#include <new>

namespace piececore {

namespace {

std::unique_ptr<PrintContext> g_printContext;

}  // namespace

void CreatePrintContext() {
    static_cast<void>(EnsurePrintContext());
}

void ReleasePrintContext() {
    if (g_printContext) ClearPrintingData(*g_printContext);
    g_printContext.reset();
}

bool HasPrintContext() {
    return g_printContext != nullptr;
}

PrintContext* EnsurePrintContext() {
    if (!g_printContext) g_printContext.reset(new (std::nothrow) PrintContext{});
    return g_printContext.get();
}

PrintContext* CurrentPrintContext() {
    return g_printContext.get();
}

void ClearPrintingData(PrintContext& context) {
    std::vector<BYTE>().swap(context.printingData);
}

}  // namespace piececore
