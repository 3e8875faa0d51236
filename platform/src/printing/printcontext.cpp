/*
 * Keeps the one process-wide print context in a smart pointer whose deleter shuts down GDI+ before
 * freeing the context. EnsurePrintContext creates the context lazily and starts GDI+ for it.
 * ReleasePrintContext clears the printing data and then drops the context, so a later Ensure
 * starts from an empty record.
 */
#include "printing/printcontext.h"

#include <memory>
#include <new>

#include "gdiplus/startup.h"

namespace piececore {

namespace {

// The drawing classes are started while the context lives.
struct ContextRelease {
    void operator()(PrintContext* context) const noexcept {
        Gdiplus::GdiplusShutdown(context->gdiplusToken);
        delete context;
    }
};

std::unique_ptr<PrintContext, ContextRelease> g_printContext;

PrintContext* NewPrintContext() {
    // With nothrow, a failed allocation gives null instead of throwing, and EnsurePrintContext
    // passes that null on.
    auto* context = new (std::nothrow) PrintContext{};
    if (context == nullptr) return nullptr;
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&context->gdiplusToken, &input, nullptr);
    return context;
}

}  // namespace

int DuplexValue(const PrintAttribute& attribute) {
    // Any other value, for example 3 or -1, counts as no duplex.
    return attribute.duplex == 1 || attribute.duplex == 2 ? attribute.duplex : 0;
}

void CreatePrintContext() {
    static_cast<void>(EnsurePrintContext());
}

void ReleasePrintContext() {
    if (g_printContext) ClearPrintingData(*g_printContext);
    // reset runs ContextRelease, so GDI+ is shut down with the token the context held.
    g_printContext.reset();
}

bool HasPrintContext() {
    return g_printContext != nullptr;
}

PrintContext* EnsurePrintContext() {
    if (!g_printContext) g_printContext.reset(NewPrintContext());
    return g_printContext.get();
}

PrintContext* CurrentPrintContext() {
    return g_printContext.get();
}

void ClearPrintingData(PrintContext& context) {
    std::vector<BYTE>().swap(context.printingData);
}

}  // namespace piececore
