/*
 * Worker tasks that the async runner calls with a WORKER_CONTEXT. Each task reads its parameter
 * from context.pParam and starts a package operation on the invoker singleton, passing the context
 * on. The envelope-image task first lists printers to find the PDF driver's printer, then builds
 * one piece per form image. EnumLocalPrinters lists local printers through the spooler for that
 * task.
 */
#include "docjobs.h"

#include <string>
#include <vector>

#include "piececore/errors.h"
#include "spooler/local_printers.h"
#include "spooler/printer.h"

namespace docjobs {

namespace {

// For this task, pParam must point to a std::u16string holding the path.
const std::u16string& Path(const WORKER_CONTEXT& context) {
    return *static_cast<const std::u16string*>(context.pParam);
}

// The first named printer of the PDF driver; empty when there is none.
std::u16string PdfDriverPrinter(const PrinterList& printers) {
    for (const auto& [name, driver] : printers) {
        // Takes the first printer in list order whose driver name matches exactly, skipping
        // entries with no name.
        if (driver == PDF_DRIVER_PRINTER_NAME && !name.empty()) return name;
    }
    return {};
}

// The pieces of the envelope image: one per form image, or one empty piece.
std::vector<COMPOSEENVIMAGEATTRIBUTE> EnvelopePieces(const EnvelopeImageParam& param) {
    CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
    // A piece with the task's values and nothing else.
    COMPOSEENVIMAGEATTRIBUTE blank{};
    // Only orientation, folder and perforation are set; every other field stays value-initialised.
    blank.orientation = param.orientation;
    blank.saveFolder = param.folder;
    blank.perforation = param.perforation;
    std::vector<COMPOSEENVIMAGEATTRIBUTE> pieces;
    const int count = invoker.ZT7_GetFormImageCount();
    for (int i = 0; i < count; ++i) {
        COMPOSEENVIMAGEATTRIBUTE piece = blank;
        // The region is read first by index, and each later call takes that region to fill the
        // rest of the piece.
        invoker.ZT7_GetTargetRegion(piece.region, i);
        invoker.ZT7_GetCutRect(piece.region, piece.cutRect);
        invoker.ZT7_GetPastingType(piece.region, piece.pastingType);
        invoker.ZT7_GetOffset(piece.region, piece.offset);
        invoker.ZT7_GetPasteRect(piece.region, piece.pasteRect);
        piece.paperSize = invoker.ZT7_GetPageSize(MAILPAGETYPE_ENVELOPE).code;
        pieces.push_back(piece);
    }
    if (pieces.empty()) {
        // With no form images, the task still gets one piece, with the region OTHER and the paper
        // size value set here.
        blank.region = REGIONTYPE_OTHER;
        blank.paperSize = static_cast<PAPERSIZETYPE>(256);
        pieces.push_back(blank);
    }
    return pieces;
}

}  // namespace

void SavePackageTask(WORKER_CONTEXT context) {
    CZT7Invoker::GetInstanse()->ZT7_SavePackageAsync(Path(context).c_str(), context);
}

void PrintTask(WORKER_CONTEXT context) {
    CZT7Invoker& invoker = *CZT7Invoker::GetInstanse();
    // The print attribute is set before printing starts.
    invoker.ZT7_SetPrintingAttribute(static_cast<PrintAttribute*>(context.pParam));
    invoker.ZT7_PrintPackageAsync(context);
}

void EnvelopeImageTask(WORKER_CONTEXT context) {
    const auto& param = *static_cast<const EnvelopeImageParam*>(context.pParam);
    PrinterList printers;
    // A printers callback in the parameter takes the place of the spooler listing.
    const bool listed =
        param.printers != nullptr ? (*param.printers)(printers) : EnumLocalPrinters(printers);
    if (!listed) {
        // No job starts, so the dialog's end comes from here.
        CZT7Invoker::OnSendErrorMessage(ERRCAT_SYSTEM, static_cast<int>(GetLastError()));
        CZT7Invoker::OnSendEndProcesMessage(context, ZT7_INVOKE_PRINT_ENV_IMAGE, 0, nullptr);
        return;
    }
    // An empty name is passed on when no printer uses the PDF driver.
    std::u16string printer = PdfDriverPrinter(printers);
    const std::vector<COMPOSEENVIMAGEATTRIBUTE> pieces = EnvelopePieces(param);
    CZT7Invoker::GetInstanse()->ZT7_PrintEnvImageAsync(context, printer.data(), &pieces);
}

bool EnumLocalPrinters(PrinterList& printers) {
    spooler::LocalPrinters listed;
    if (!listed.Read()) return false;
    for (const PRINTER_INFO_2W& printer : listed.Records()) {
        // A missing printer or driver name becomes an empty string, so each record still gives one
        // pair.
        printers.emplace_back(printer.pPrinterName != nullptr ? printer.pPrinterName : u"",
                              printer.pDriverName != nullptr ? printer.pDriverName : u"");
    }
    return true;
}

}  // namespace docjobs
