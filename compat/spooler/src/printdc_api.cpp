// CreateDCW and ResetDCW over the drawing layer's printer device contexts.
#include <cmath>
#include <map>
#include <mutex>

#include "catalog.h"
#include "devmode_ops.h"
#include "driver.h"
#include "gdi/printdc.h"
#include "job_writer.h"
#include "spooler/printdc.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace {

using namespace spooler;

// The printer of each printer device context this layer made, as it was
// found then: a reset takes its page from it without looking the printer up
// again (for a CUPS queue that asks the server). Entries of deleted device
// contexts are dropped when the next one is made (handles are never reused,
// so a stale entry is never found by a live one).
std::mutex g_printersMutex;
std::map<HDC, PrinterRecord> g_printers;  // guarded by g_printersMutex

int Pixels(LONG tenthsOfMm, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(tenthsOfMm) * dpi / 254.0));
}

bool PageOf(const DEVMODEW& dm, const Capabilities& caps, gdi::PrinterPage& page) {
    LONG width = 0;
    LONG length = 0;
    if (!SheetOf(dm, caps, width, length)) return false;
    if (dm.dmOrientation == DMORIENT_LANDSCAPE) std::swap(width, length);
    page.dpiX = dm.dmPrintQuality > 0 ? dm.dmPrintQuality : caps.resolution;
    page.dpiY = dm.dmYResolution > 0 ? dm.dmYResolution : page.dpiX;
    page.physicalWidth = page.width = Pixels(width, page.dpiX);
    page.physicalHeight = page.height = Pixels(length, page.dpiY);
    return true;
}

// The page of a DEVMODE on the printer: merged into the printer's settings
// as DocumentPropertiesW merges it.
bool PrinterPageOf(const PrinterRecord& printer, const DEVMODEW* devMode, gdi::PrinterPage& page) {
    auto driver = OpenDriver(printer);
    const Capabilities caps = driver->GetCapabilities();
    DevModeBuffer current = PrinterDevMode(printer, *driver, caps);
    if (current.empty() || (devMode != nullptr && !MergeDevMode(*driver, current, *devMode)) ||
        !PageOf(*current.get(), caps, page)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(current.get());
    page.settings.assign(bytes, bytes + current.size());
    return true;
}

bool IsSpoolerDriver(LPCWSTR driver) {
    return driver == nullptr || win32::CompareNoCase(win32::WideView(driver), u"WINSPOOL") == 0;
}

}  // namespace

extern "C" {

HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const DEVMODEW* devMode) {
    return win32::Guarded<HDC>(nullptr, [&]() -> HDC {
        if (device == nullptr || !IsSpoolerDriver(driver)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const auto printer = FindPrinter(win32::WideView(device));
        if (!printer) {
            return nullptr;
        }
        gdi::PrinterPage page;
        if (!PrinterPageOf(*printer, devMode, page)) return nullptr;
        HDC dc = gdi::CreatePrinterDc(page, MakePrinterJobSink(printer->name));
        if (dc == nullptr) return nullptr;
        std::lock_guard lock(g_printersMutex);
        std::erase_if(g_printers, [](const auto& entry) { return !gdi::IsPrinterDc(entry.first); });
        g_printers.emplace(dc, *printer);
        return dc;
    });
}

HDC ResetDCW(HDC dc, const DEVMODEW* devMode) {
    return win32::Guarded<HDC>(nullptr, [&]() -> HDC {
        PrinterRecord printer;
        {
            std::lock_guard lock(g_printersMutex);
            const auto it = g_printers.find(dc);
            if (it == g_printers.end() || devMode == nullptr) {
                SetLastError(devMode == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
                return nullptr;
            }
            printer = it->second;
        }
        gdi::PrinterPage page;
        if (!PrinterPageOf(printer, devMode, page) || !gdi::ResetPrinterDc(dc, page))
            return nullptr;
        return dc;
    });
}

}  // extern "C"
