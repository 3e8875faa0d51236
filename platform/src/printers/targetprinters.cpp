// The local printers the platform can print to.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "base/errorstate.h"
#include "base/heaptext.h"
#include "package/packagecall.h"
#include "printers/composition.h"
#include "printers/printeraccess.h"
#include "spooler/local_printers.h"
#include "spooler/printer.h"
#include "win32/text.h"

namespace piececore {

namespace {

// The access kind that unlocks a family printer's composition.
constexpr BYTE kTargetAccess = 4;

// These are compared exactly, case included, as substrings or as a prefix of the driver name.
constexpr std::u16string_view kQrDriver = u"ORVEX VELTRIM QR";
constexpr std::u16string_view kHuemarkDriver = u"ORVEX Huemark";
constexpr std::u16string_view kVeltrimDriver = u"ORVEX VELTRIM";

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// The family name, one blank and digits only: a model the platform does not
// drive, whose driver is not asked.
bool IsNumberedHuemark(std::u16string_view driver) {
    if (!driver.starts_with(kHuemarkDriver)) return false;
    driver.remove_prefix(kHuemarkDriver.size());
    // A tail that does not start with a blank is not treated as numbered, so the family check
    // below still asks the driver.
    if (!driver.starts_with(u' ')) return false;
    driver.remove_prefix(1);
    // An empty tail after the blank also passes, because all_of is true on an empty range.
    return std::all_of(driver.begin(), driver.end(),
                       [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Byte 1 of the printer's composition is 1.
bool CompositionSaysTarget(const WCHAR* printerName) {
    int flag = 0;
    // A failed read counts as not a target.
    return ReadCompositionByte(printerName, PRINTERCOMPOSITION_BYTE1, flag) && flag == 1;
}

// The order of the checks matters: kQrDriver contains kVeltrimDriver, so a QR driver must be
// decided by its composition before the family check would also match it.
bool IsTarget(const PRINTER_INFO_2W& printer) {
    const std::u16string_view driver = win32::WideView(printer.pDriverName);
    // The platform's own PDF printer is always listed, without asking its driver anything.
    if (driver == PDF_DRIVER_PRINTER_NAME) return true;
    if (Contains(driver, kQrDriver)) return CompositionSaysTarget(printer.pPrinterName);
    if (IsNumberedHuemark(driver)) return false;
    // Family drivers must grant kTargetAccess before byte 1 is read; the QR driver needs no such
    // grant.
    if (Contains(driver, kHuemarkDriver) || Contains(driver, kVeltrimDriver)) {
        return GrantAccessLevel(printer.pPrinterName, kTargetAccess) &&
               CompositionSaysTarget(printer.pPrinterName);
    }
    return false;
}

// Up to 259 characters, always terminated.
void CopyName(WCHAR (&field)[PRINTER_INFO_NAME_LENGTH], const WCHAR* text) {
    const std::u16string_view name = win32::WideView(text);
    // Longer names are cut to PRINTER_INFO_NAME_LENGTH minus 1 characters, leaving the last slot
    // for the terminator that the fill writes.
    const std::size_t length = std::min(name.size(), PRINTER_INFO_NAME_LENGTH - 1);
    std::copy_n(name.data(), length, field);
    std::fill(field + length, std::end(field), u'\0');
}

void FillRecord(PRINTER_INFO_MINIMUM& record, const PRINTER_INFO_2W& printer) {
    CopyName(record.driverName, printer.pDriverName);
    CopyName(record.printerName, printer.pPrinterName);
    CopyName(record.portName, printer.pPortName);
    record.status = printer.Status;
}

bool ListTargets(PRINTER_INFO_MINIMUM** list, DWORD* count) {
    spooler::LocalPrinters printers;
    if (!printers.Read()) {
        SetLastSystemError();
        return false;
    }
    // These pointers point into the records of printers, so the records must be filled before
    // printers is destroyed.
    std::vector<const PRINTER_INFO_2W*> targets;
    for (const PRINTER_INFO_2W& printer : printers.Records()) {
        if (IsTarget(printer)) targets.push_back(&printer);
    }
    // The list comes from malloc, so the caller frees it with free. With no targets, malloc of
    // zero bytes may return null, which is still returned as success with a count of 0.
    auto* records = static_cast<PRINTER_INFO_MINIMUM*>(
        std::malloc(targets.size() * sizeof(PRINTER_INFO_MINIMUM)));
    if (records == nullptr && !targets.empty()) return false;
    for (std::size_t i = 0; i < targets.size(); ++i) FillRecord(records[i], *targets[i]);
    *list = records;
    *count = static_cast<DWORD>(targets.size());
    return true;
}

}  // namespace

}  // namespace piececore

using namespace piececore;

extern "C" bool EnumTargetPrinters(PRINTER_INFO_MINIMUM** list, DWORD* count) {
    if (list == nullptr || count == nullptr) return RefuseArgument();
    // Growing the vector can throw bad_alloc; the throw is turned into a system out-of-memory
    // error so that it does not cross the C boundary.
    try {
        return ListTargets(list, count);
    } catch (const std::bad_alloc&) {
        SetLastPlatformError(ERRCAT_SYSTEM, ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
}
