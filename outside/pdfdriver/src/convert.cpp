/*
 * Chooses the settings for a conversion, runs it, and turns each error code into a thrown
 * PtlDrvException. With PTLDRV_SELECT_PARAM it uses the settings given to setParamSettings.
 * Otherwise it loads standard.ps4, and PTLDRV_SELECT_DRIVER then applies the driver's own settings
 * on top.
 */
#include "pdfdriver/convert.h"

#include <new>

#include "conversion.h"
#include "driver_values.h"
#include "inject.h"
#include "pdfdriver/exception.h"
#include "win32/folders.h"

namespace PdfDrv {
namespace {

constexpr const char* kStandardSettings = "standard.ps4";

void ThrowIfFailed(int code) {
    if (code != PTLDRV_OK) throw PtlDrvException(code);
}

}  // namespace

PtlDrvConvert::PtlDrvConvert() : m_select(PTLDRV_SELECT_DRIVER), m_hasParam(false) {}
PtlDrvConvert::~PtlDrvConvert() = default;

void PtlDrvConvert::setSelectSettings(int select) {
    // Any in-range value other than PTLDRV_SELECT_DRIVER and PTLDRV_SELECT_PARAM uses the standard
    // file alone.
    if (select < PTLDRV_SELECT_DRIVER || select > PTLDRV_SELECT_PARAM)
        throw PtlDrvException(PTLDRV_ERR_ARGUMENT);
    m_select = select;
}

int PtlDrvConvert::getSelectSettings() const {
    return m_select;
}

void PtlDrvConvert::setParamSettings(const PtlParamDriverSettings& settings) {
    m_param = settings;
    m_hasParam = true;
}

bool PtlDrvConvert::convertFile(const PtlDrvString& source, const PtlDrvString& output) {
    if (source.isEmpty() || output.isEmpty()) throw PtlDrvException(PTLDRV_ERR_ARGUMENT);
    if (detail::TakeInjectedBusy()) throw PtlDrvException(PTLDRV_ERR_BUSY);
    PtlParamDriverSettings settings;
    if (m_select == PTLDRV_SELECT_PARAM) {
        // Choosing PARAM before any call to setParamSettings fails as an argument error.
        if (!m_hasParam) throw PtlDrvException(PTLDRV_ERR_ARGUMENT);
        settings = m_param;
    } else {
        ThrowIfFailed(settings.load(kStandardSettings));
        if (m_select == PTLDRV_SELECT_DRIVER) ThrowIfFailed(settings.fromDriver());
    }
    int code = PTLDRV_ERR_SYSTEM;
    try {
        code = detail::ConvertDocument(win32::ToLinuxPath(source.getString()),
                                       win32::ToLinuxPath(output.getString()), *settings.m_values);
    } catch (const std::bad_alloc&) {
        code = PTLDRV_ERR_SYSTEM;
    }
    ThrowIfFailed(code);
    return true;
}

}  // namespace PdfDrv
