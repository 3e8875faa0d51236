/*
 * Builds the spooler's printer records from three sources: the PDF driver's printer made in code,
 * the virtual printers of the printers configuration, and the CUPS destinations that
 * ListCupsPrinters gives for that configuration. Names are compared without regard to case, and a
 * name already listed hides any later record with it. So the PDF driver's printer hides a virtual
 * printer of its name, and both hide a CUPS queue. ListPrinters and FindPrinter each load the
 * configuration and rebuild the local records on every call.
 */
#include "catalog.h"

#include "cups_printers.h"
#include "spooler/printer.h"
#include "win32/text.h"

namespace spooler {
namespace {

PrinterRecord PdfDriverPrinter() {
    PrinterRecord record;
    record.kind = PrinterKind::PdfDriver;
    record.name = PDF_DRIVER_PRINTER_NAME;
    record.driverName = PDF_DRIVER_PRINTER_NAME;
    record.portName = u"PDFDRV:";
    record.attributes = PRINTER_ATTRIBUTE_LOCAL;
    return record;
}

PrinterRecord VirtualPrinter(const ConfiguredPrinter& printer) {
    PrinterRecord record;
    record.kind = PrinterKind::Virtual;
    record.name = win32::Utf8ToUtf16(printer.name);
    record.driverName = win32::Utf8ToUtf16(printer.Get("driver"));
    record.portName = VirtualPortName(printer);
    record.comment = win32::Utf8ToUtf16(printer.Get("comment"));
    record.location = win32::Utf8ToUtf16(printer.Get("location"));
    record.address = printer.Get("address");
    // The status key is read as ParseConfigNumber allows, from 0 to 0xFFFFFFFF; a missing or
    // malformed value leaves the record's status as it was.
    long long status = 0;
    if (ParseConfigNumber(printer.Get("status"), 0, 0xFFFFFFFFLL, status)) {
        record.status = static_cast<DWORD>(status);
    }
    record.attributes = PRINTER_ATTRIBUTE_LOCAL;
    record.settings = printer.settings;
    return record;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return win32::CompareNoCase(a, b) == 0;
}

bool Listed(const std::vector<PrinterRecord>& printers, std::u16string_view name) {
    for (const auto& printer : printers) {
        if (SameName(printer.name, name)) return true;
    }
    return false;
}

// The printers that need no server: the PDF driver's printer and the
// virtual printers (a name listed first wins).
std::vector<PrinterRecord> LocalPrinters(const PrintersConfig& config) {
    // The PDF driver's printer goes first, which ListPrinters relies on when it marks front() as
    // the default.
    std::vector<PrinterRecord> printers{PdfDriverPrinter()};
    for (const auto& printer : config.printers) {
        if (!printer.isVirtual) continue;
        PrinterRecord record = VirtualPrinter(printer);
        if (!Listed(printers, record.name)) printers.push_back(std::move(record));
    }
    return printers;
}

}  // namespace

std::u16string VirtualPortName(const ConfiguredPrinter& printer) {
    const std::string address = printer.Get("address");
    if (address.empty()) return u"FILE:";
    const bool v6 = address.find(':') != std::string::npos;
    return win32::Utf8ToUtf16("kelvo://" + (v6 ? "[" + address + "]" : address) + "/");
}

std::vector<PrinterRecord> ListPrinters() {
    const PrintersConfig config = LoadPrintersConfig();
    std::vector<PrinterRecord> printers = LocalPrinters(config);
    bool haveDefault = false;
    DWORD failure = ERROR_SUCCESS;
    for (auto& record : ListCupsPrinters(config, failure)) {
        if (Listed(printers, record.name)) continue;  // a virtual printer's name wins
        // Only the CUPS records that are kept are checked for the default mark, so a skipped
        // duplicate cannot stop the PDF driver's printer from becoming the default.
        haveDefault = haveDefault || (record.attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0;
        printers.push_back(std::move(record));
    }
    // Without a CUPS default, the PDF driver's printer is the default.
    if (!haveDefault) printers.front().attributes |= PRINTER_ATTRIBUTE_DEFAULT;
    return printers;
}

std::optional<PrinterRecord> FindPrinter(std::u16string_view name) {
    const PrintersConfig config = LoadPrintersConfig();
    for (auto& printer : LocalPrinters(config)) {
        if (SameName(printer.name, name)) return std::move(printer);
    }
    DWORD failure = ERROR_SUCCESS;
    for (auto& printer : ListCupsPrinters(config, failure)) {
        if (SameName(printer.name, name)) return std::move(printer);
    }
    // The CUPS failure, when there was one, is reported in place of ERROR_INVALID_PRINTER_NAME, so
    // a caller can tell an unreachable server from an unknown name.
    SetLastError(failure != ERROR_SUCCESS ? failure : ERROR_INVALID_PRINTER_NAME);
    return std::nullopt;
}

}  // namespace spooler
