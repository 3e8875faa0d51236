// The synchronous calls that draw on the calling thread and those of
// printing and printers.
#include <new>

#include "asyncbridge/invoker.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "piececore/printers.h"
#include "piececore/printing.h"
#include "synccall.h"

using namespace asyncbridge;

// The platform's last two arguments are fixed at 0; the package handle is passed on and false
// posts the pair.
bool CZT7Invoker::ZT7_DrawEnclosure(HDC dc, double zoom, int page, RECT* rect) {
    return Call(*this, kFalsePosts, [=](PackageHandle handle) {
        return DrawEnclosure(handle, dc, zoom, page, rect, 0, 0);
    });
}

// Same as ZT7_DrawEnclosure, with the trailing arguments fixed at 0, true and 0.
bool CZT7Invoker::ZT7_DrawEnvelop(HDC dc, double zoom, int page, RECT* rect) {
    return Call(*this, kFalsePosts, [=](PackageHandle handle) {
        return DrawEnvelop(handle, dc, zoom, page, rect, 0, true, 0);
    });
}

// A null attribute returns before the lock with nothing posted. Only std::bad_alloc is caught and
// posted as an out-of-memory system error; any other exception leaves the lambda.
void CZT7Invoker::ZT7_SetPrintingAttribute(PrintAttribute* attribute) {
    if (attribute == nullptr) return;
    Run(*this, [=](PackageHandle) {
        try {
            // By value: the platform gets a copy that owns its containers.
            SetPrintingAttribute(*attribute);
        } catch (const std::bad_alloc&) {
            OnSendErrorMessage(ERRCAT_SYSTEM, ERROR_OUTOFMEMORY);
        }
    });
}

void CZT7Invoker::ZT7_DeletePrintingData() {
    // Needs no invoker: without one there is no other call to wait for.
    CZT7Invoker* invoker = GetInstanse();
    // GetInstanse may give null; the platform call then runs outside any run lock.
    if (invoker == nullptr) {
        DeletePrintingData();
        return;
    }
    Run(*invoker, [](PackageHandle) { DeletePrintingData(); });
}

// list and count are out-pointers captured by value; false posts the pair.
bool CZT7Invoker::ZT7_EnumTargetPrinters(PRINTER_INFO_MINIMUM** list, DWORD* count) {
    return Call(*this, kFalsePosts, [=](PackageHandle) { return EnumTargetPrinters(list, count); });
}

// kNeverFails: the flag is returned untested and the pair is kept for the caller to read with
// ZT7_TakeLastError.
bool CZT7Invoker::ZT7_GetPrinterComposition(const WCHAR* printerName, void** buffer,
                                            unsigned int* size) {
    return Call(*this, kNeverFails,
                [=](PackageHandle) { return GetPrinterComposition(printerName, buffer, size); });
}

bool CZT7Invoker::ZT7_GetPrinterCompositionDetail(const void* buffer, unsigned int size,
                                                  PrinterComposition kind, int& value) {
    return Call(*this, kNeverFails, [&](PackageHandle) {
        return GetPrinterCompositionDetail(buffer, size, kind, value);
    });
}

bool CZT7Invoker::ZT7_SnmpGetInfo(const WCHAR* printerName, SNMPINFOTYPE kind, void* record) {
    return Call(*this, kNeverFails,
                [=](PackageHandle) { return SnmpGetInfo(printerName, kind, record); });
}
