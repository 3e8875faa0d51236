#include "dc_pages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace spooler {
namespace {

int Pixels(LONG tenthsOfMm, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(tenthsOfMm) * dpi / 254.0));
}

bool PageOfSettings(const DEVMODEW& dm, const Capabilities& caps, gdi::PrinterPage& page) {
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

}  // namespace

DcPages::DcPages(const PrinterRecord& printer)
    : m_driver(OpenDriver(printer)),
      m_caps(m_driver->GetCapabilities()),
      m_settings(PrinterDevMode(printer, *m_driver, m_caps)) {}

bool DcPages::Merge(const DEVMODEW* devMode, gdi::PrinterPage& page) {
    DevModeBuffer current = m_settings;
    if (current.empty() || (devMode != nullptr && !MergeDevMode(*m_driver, current, *devMode)) ||
        !PageOfSettings(*current.get(), m_caps, page)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(current.get());
    page.settings.assign(bytes, bytes + current.size());
    return true;
}

bool DcPages::PageOf(const DEVMODEW* devMode, gdi::PrinterPage& page) {
    const std::size_t read =
        devMode != nullptr ? MergedInputSize(*devMode, m_driver->MergesPrivate()) : 0;
    if (read == 0) return Merge(devMode, page);
    const auto* bytes = reinterpret_cast<const unsigned char*>(devMode);
    std::lock_guard lock(m_mutex);
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& entry) {
        return entry.input.size() == read && std::memcmp(entry.input.data(), bytes, read) == 0;
    });
    if (kept != m_kept.end()) {
        page = kept->page;
        std::rotate(m_kept.begin(), kept, kept + 1);
        return true;
    }
    if (!Merge(devMode, page)) return false;
    if (m_kept.size() == kKeptPages) m_kept.pop_back();
    m_kept.push_front({std::vector<unsigned char>(bytes, bytes + read), page});
    return true;
}

}  // namespace spooler
