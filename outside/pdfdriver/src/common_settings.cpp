/*
 * Holds four common settings, defaulting to 1, PTLDRV_PATHSAVE_DEFAULT and 0 for the three numeric
 * ones. Each numeric setter accepts only its own range and throws otherwise.
 */
#include "pdfdriver/exception.h"
#include "pdfdriver/settings.h"

namespace PdfDrv {
namespace {

int Checked(int value, int low, int high) {
    // The throw comes before any assignment, so the field keeps its value; for example,
    // setViewAuto(2) throws PTLDRV_ERR_ARGUMENT and m_viewAuto is unchanged.
    if (value < low || value > high) throw PtlDrvException(PTLDRV_ERR_ARGUMENT);
    return value;
}

}  // namespace

PtlParamCommonSettings::PtlParamCommonSettings()
    : m_viewAuto(1), m_pathSaveStyle(PTLDRV_PATHSAVE_DEFAULT), m_replaceSamename(0) {}
PtlParamCommonSettings::PtlParamCommonSettings(const PtlParamCommonSettings& other) = default;
PtlParamCommonSettings& PtlParamCommonSettings::operator=(const PtlParamCommonSettings& other) =
    default;
PtlParamCommonSettings::~PtlParamCommonSettings() = default;

void PtlParamCommonSettings::setViewAuto(int view) {
    m_viewAuto = Checked(view, 0, 1);
}
int PtlParamCommonSettings::getViewAuto() const {
    return m_viewAuto;
}

void PtlParamCommonSettings::setPathSaveStyle(int style) {
    m_pathSaveStyle = Checked(style, PTLDRV_PATHSAVE_DEFAULT, PTLDRV_PATHSAVE_FIXED);
}
int PtlParamCommonSettings::getPathSaveStyle() const {
    return m_pathSaveStyle;
}

// The save path is stored as given, unchecked.
void PtlParamCommonSettings::setSavePath(const PtlDrvString& folder) {
    m_savePath = folder;
}
PtlDrvString PtlParamCommonSettings::getSavePath() const {
    return m_savePath;
}

void PtlParamCommonSettings::setReplaceSamename(int replace) {
    m_replaceSamename = Checked(replace, 0, 1);
}
int PtlParamCommonSettings::getReplaceSamename() const {
    return m_replaceSamename;
}

}  // namespace PdfDrv
