/*
 * Exports PrintPackage, which picks a print path from the driver name of the current record and
 * runs it. An allocation failure anywhere on that path becomes the system error ENOMEM.
 * PrintPathOf matches the PDF driver's name exactly and the printer families by substring. The
 * families are checked in a fixed order, so the first match wins. With no context, or a name that
 * matches nothing, the error pair is set to internal not-found and the call returns false.
 */
#include "printing/printpackage.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "base/errorstate.h"
#include "piececore/errors.h"
#include "piececore/printing.h"
#include "printing/family_path.h"
#include "printing/pdfdriver_path.h"
#include "spooler/printer.h"

namespace piececore {
namespace {

// True when any text occurs anywhere in name; an empty list gives false.
bool ContainsAny(std::u16string_view name, std::initializer_list<std::u16string_view> texts) {
    for (const std::u16string_view text : texts) {
        if (name.find(text) != std::u16string_view::npos) return true;
    }
    return false;
}

// The text of a name field, up to its terminator or its end.
template <std::size_t N>
std::u16string_view FieldText(const WCHAR (&field)[N]) {
    // A field with no terminator gives all N characters, so the view never reaches past the array.
    return {field, static_cast<std::size_t>(std::find(field, field + N, 0) - field)};
}

bool PrintOnPath(PrintProgressCallback progress) {
    PrintContext* context = EnsurePrintContext();
    // If the context cannot be made, the path is None and the not-found error follows the switch.
    const PrintPath path = context != nullptr
                               ? PrintPathOf(FieldText(context->attribute.driverName))
                               : PrintPath::None;
    switch (path) {
        case PrintPath::PdfDriver:
            return PrintPdfDriverPackage(*context, progress);
        case PrintPath::QsFamily:
            return PrintQsFamily(*context, progress);
        case PrintPath::QtFamily:
            return PrintQtFamily(*context, progress);
        case PrintPath::QrFamily:
            return PrintQrFamily(*context, progress);
        case PrintPath::None:
            break;
    }
    SetLastPlatformError(ERRCAT_INTERNAL, ERRINT_NOT_FOUND);
    return false;
}

}  // namespace

PrintPath PrintPathOf(std::u16string_view name) {
    if (name == PDF_DRIVER_PRINTER_NAME) return PrintPath::PdfDriver;
    // The order decides names that contain texts of two families. A name holding both "VELTRIM QS"
    // and "VELTRIM QT" goes to the QS path.
    if (ContainsAny(name, {u"ORVEX VELTRIM QS", u"ORVEX Huemark QS"})) return PrintPath::QsFamily;
    if (ContainsAny(name, {u"ORVEX VELTRIM QT", u"ORVEX Huemark QT"})) return PrintPath::QtFamily;
    if (ContainsAny(name, {u"ORVEX VELTRIM QR"})) return PrintPath::QrFamily;
    return PrintPath::None;
}

}  // namespace piececore

extern "C" {

bool PrintPackage(PrintProgressCallback progress) {
    try {
        return piececore::PrintOnPath(progress);
    } catch (const std::bad_alloc&) {
        piececore::SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
        return false;
    }
}

}  // extern "C"
