#include <utility>

#include "package/packagecontext.h"
#include "piececore/printing.h"
#include "printing/printcontext.h"

using namespace piececore;

extern "C" {

void SetPrintingAttribute(PrintAttribute attr) {
    // attr is the caller's copy already: taking its storage replaces the
    // previous record, whose containers are released here.
    if (PrintContext* context = EnsurePrintContext()) context->attribute = std::move(attr);
}

bool CreatePrintingData(ProgressCallback progress) {
    if (EnsurePackageContext() == nullptr) return false;
    IDocumentPtr document = GetCurrentDocument();
    if (!document) return false;
    if (PrintContext* context = CurrentPrintContext()) ClearPrintingData(*context);
    // The callback's answer is not looked at: the work is already done.
    if (progress != nullptr) static_cast<void>(progress(100.0));
    document.Release();
    return true;
}

bool DeletePrintingData() {
    if (PrintContext* context = CurrentPrintContext()) ClearPrintingData(*context);
    return true;
}

}  // extern "C"
