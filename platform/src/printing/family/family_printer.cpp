/*
 * Wraps one spooler printer for a family print. Open gets the handle, then the level-2 record,
 * then a private DEVMODE copy, failing with null if any step fails. Exchange and CreateDc rely on
 * the record that ReadRecord stored.
 */
#include "printing/family/family_printer.h"

#include "spooler/printdc.h"
#include "spooler/printer.h"

namespace piececore {

std::unique_ptr<FamilyPrinter> FamilyPrinter::Open(const WCHAR* printerName) {
    std::unique_ptr<FamilyPrinter> printer(new FamilyPrinter);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(printerName, printer->m_printer.out(), &defaults) || !printer->ReadRecord() ||
        !printer->CopyDevMode()) {
        return nullptr;
    }
    return printer;
}

bool FamilyPrinter::ReadRecord() {
    DWORD needed = 0;
    // The first call only asks for the size; a returned 0 means the record cannot be read.
    GetPrinterW(m_printer.get(), 2, nullptr, 0, &needed);
    if (needed == 0) return false;
    m_record.assign(needed, 0);
    return GetPrinterW(m_printer.get(), 2, m_record.data(), needed, &needed) != FALSE;
}

bool FamilyPrinter::CopyDevMode() {
    const DEVMODEW* source = Record().pDevMode;
    // The path writes the standard fields: a record without them is refused.
    if (source == nullptr || source->dmSize < sizeof(DEVMODEW)) return false;
    const auto* bytes = reinterpret_cast<const BYTE*>(source);
    // Copies the driver-extra bytes too, so the path's writes go into this buffer and the record
    // stays unchanged.
    m_devMode.assign(bytes, bytes + source->dmSize + source->dmDriverExtra);
    return true;
}

bool FamilyPrinter::Exchange() {
    const LPCWSTR driver = Record().pDriverName;
    // The driver writes its whole record back: it must fit in ours.
    const LONG size = DocumentPropertiesW(nullptr, m_printer.get(), driver, nullptr, nullptr, 0);
    if (size < 0 || static_cast<std::size_t>(size) > m_devMode.size()) return false;
    return DocumentPropertiesW(nullptr, m_printer.get(), driver, DevMode(), DevMode(),
                               DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
}

bool FamilyPrinter::CreateDc() {
    *m_dc.out() = CreateDCW(nullptr, Record().pPrinterName, nullptr, nullptr);
    return m_dc.get() != nullptr;
}

}  // namespace piececore
