// Conversion through the PDF driver's conversion classes, with one more
// attempt when the driver reports its converter busy.
#include <cerrno>
#include <cstdint>
#include <new>

#include "base/errorstate.h"
#include "conversion/conversion.h"
#include "pdfdriver/pdfdrv.h"
#include "piececore/errors.h"

namespace piececore {

namespace {

// The settings file installed with the driver.
constexpr char kSettingsFile[] = "standard.ps4";

void RecordDriverError(const PdfDrv::PtlDrvException& error) {
    SetLastPlatformError(ERRCAT_PDFDRIVER, static_cast<std::uint32_t>(error.getErrorCode()));
}

// Loads the settings into settings and converts with them; the driver's
// failures are thrown.
bool ConvertWithSettings(PdfDrv::PtlDrvConvert& converter, PdfDrv::PtlParamDriverSettings& settings,
                         const PdfDrv::PtlDrvString& source, const PdfDrv::PtlDrvString& output) {
    if (const int loaded = settings.load(PdfDrv::PtlDrvString(kSettingsFile))) {
        throw PdfDrv::PtlDrvException(loaded);
    }
    PdfDrv::PtlParamCommonSettings common = settings.getCommon();
    common.setViewAuto(0);
    settings.setCommon(common);
    converter.setSelectSettings(PdfDrv::PTLDRV_SELECT_PARAM);
    converter.setParamSettings(settings);
    return converter.convertFile(source, output);
}

}  // namespace

bool ConvertToPdf(const WCHAR* source, const WCHAR* output) {
    try {
        const PdfDrv::PtlDrvString from(source);
        const PdfDrv::PtlDrvString to(output);
        PdfDrv::PtlParamDriverSettings settings;
        PdfDrv::PtlDrvConvert converter;
        try {
            return ConvertWithSettings(converter, settings, from, to);
        } catch (const PdfDrv::PtlDrvException& error) {
            if (error.getErrorCode() != PdfDrv::PTLDRV_ERR_BUSY) {
                RecordDriverError(error);
                return false;
            }
        }
        // Busy is passing: one more attempt.
        try {
            return converter.convertFile(from, to);
        } catch (const PdfDrv::PtlDrvException& error) {
            RecordDriverError(error);
            return false;
        }
    } catch (const std::bad_alloc&) {
        SetLastPlatformError(ERRCAT_SYSTEM, ENOMEM);
        return false;
    }
}

}  // namespace piececore
