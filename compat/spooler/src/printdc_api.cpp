// CreateDCW and ResetDCW over the drawing layer's printer device contexts.
#include <map>
#include <memory>
#include <mutex>

#include "catalog.h"
#include "dc_pages.h"
#include "gdi/printdc.h"
#include "job_writer.h"
#include "spooler/printdc.h"
#include "win32/guarded.h"
#include "win32/text.h"

namespace {

using namespace spooler;

// The pages of each printer device context this layer made, from its
// printer as it was found then: a reset takes its page from them without
// looking the printer up again (for a CUPS queue that asks the server).
// Entries of deleted device contexts are dropped when the next one is made
// (handles are never reused, so a stale entry is never found by a live one).
std::mutex g_printersMutex;
std::map<HDC, std::shared_ptr<DcPages>> g_printers;  // guarded by g_printersMutex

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
        auto pages = std::make_shared<DcPages>(*printer);
        gdi::PrinterPage page;
        if (!pages->PageOf(devMode, page)) return nullptr;
        HDC dc = gdi::CreatePrinterDc(page, MakePrinterJobSink(printer->name));
        if (dc == nullptr) return nullptr;
        std::lock_guard lock(g_printersMutex);
        std::erase_if(g_printers, [](const auto& entry) { return !gdi::IsPrinterDc(entry.first); });
        g_printers.emplace(dc, std::move(pages));
        return dc;
    });
}

HDC ResetDCW(HDC dc, const DEVMODEW* devMode) {
    return win32::Guarded<HDC>(nullptr, [&]() -> HDC {
        std::shared_ptr<DcPages> pages;
        {
            std::lock_guard lock(g_printersMutex);
            const auto it = g_printers.find(dc);
            if (it == g_printers.end() || devMode == nullptr) {
                SetLastError(devMode == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
                return nullptr;
            }
            pages = it->second;
        }
        gdi::PrinterPage page;
        if (!pages->PageOf(devMode, page) || !gdi::ResetPrinterDc(dc, page)) return nullptr;
        return dc;
    });
}

}  // extern "C"
