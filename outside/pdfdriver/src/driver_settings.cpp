/*
 * Gives the public settings object its storage and its file access: load reads a settings file
 * into privately held driver values, getCommon and setCommon expose only the common part, and
 * toDriver and fromDriver write that part to, or read it from, the per-user printer settings file.
 */
#include <memory>

#include "driver_values.h"
#include "locations.h"
#include "pdfdriver/exception.h"
#include "pdfdriver/settings.h"
#include "settings_file.h"
#include "win32/folders.h"

namespace PdfDrv {

PtlParamDriverSettings::PtlParamDriverSettings()
    : m_values(std::make_unique<detail::DriverValues>()) {}
PtlParamDriverSettings::PtlParamDriverSettings(const PtlParamDriverSettings& other)
    : m_values(std::make_unique<detail::DriverValues>(*other.m_values)) {}
// Copies into the existing values; every constructor shown makes one, so m_values is not null
// here.
PtlParamDriverSettings& PtlParamDriverSettings::operator=(const PtlParamDriverSettings& other) {
    *m_values = *other.m_values;
    return *this;
}
PtlParamDriverSettings::~PtlParamDriverSettings() = default;

int PtlParamDriverSettings::load(const PtlDrvString& file) {
    const std::string name = win32::ToLinuxPath(file.getString());
    if (name.empty()) return PTLDRV_ERR_SETTINGS_MISSING;
    // A name without a slash, such as "pdf.ini", is looked for next to the library; anything else
    // is used as a path.
    const bool bare = name.find('/') == std::string::npos;
    return detail::ReadSettingsFile(bare ? detail::InstalledSettingsPath(name) : name, *m_values);
}

PtlParamCommonSettings PtlParamDriverSettings::getCommon() const {
    return m_values->common;
}

void PtlParamDriverSettings::setCommon(const PtlParamCommonSettings& common) {
    m_values->common = common;
}

int PtlParamDriverSettings::toDriver() const {
    return detail::WritePrinterSettings(m_values->common);
}

int PtlParamDriverSettings::fromDriver() {
    return detail::ReadPrinterSettings(m_values->common);
}

}  // namespace PdfDrv
