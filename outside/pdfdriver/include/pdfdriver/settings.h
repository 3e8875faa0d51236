// The driver's settings. PtlParamDriverSettings carries the conversion
// settings read from a settings file ("standard.ps4" is installed next to the
// library) and the common settings of the driver's printer, which toDriver
// stores per user for the printer to read back with fromDriver.
#pragma once

#include <memory>

#include "pdfdriver/drvstring.h"
#include "pdfdriver/export.h"

namespace PdfDrv {

namespace detail {
struct DriverValues;
}

// Where the driver's printer saves the PDF of a job.
enum PtlPathSaveStyle : int {
    PTLDRV_PATHSAVE_DEFAULT = 0,  // the driver's default folder
    PTLDRV_PATHSAVE_FIXED = 1,    // the folder given with setSavePath
};

// Settings shared by the conversion and the printer. The setters throw
// PtlDrvException (PTLDRV_ERR_ARGUMENT) for a value out of range.
class PDFDRIVER_API PtlParamCommonSettings {
public:
    PtlParamCommonSettings();
    PtlParamCommonSettings(const PtlParamCommonSettings& other);
    PtlParamCommonSettings& operator=(const PtlParamCommonSettings& other);
    ~PtlParamCommonSettings();

    // 1: show the PDF once made; 0: do not. The stand-in has no viewer and
    // only keeps the value.
    void setViewAuto(int view);
    int getViewAuto() const;
    // A PtlPathSaveStyle.
    void setPathSaveStyle(int style);
    int getPathSaveStyle() const;
    void setSavePath(const PtlDrvString& folder);
    PtlDrvString getSavePath() const;
    // 1: a file of the same name is replaced; 0: the new file gets a free name.
    void setReplaceSamename(int replace);
    int getReplaceSamename() const;

private:
    int m_viewAuto;
    int m_pathSaveStyle;
    PtlDrvString m_savePath;
    int m_replaceSamename;
};

class PDFDRIVER_API PtlParamDriverSettings {
public:
    // The values the installed settings file ships with.
    PtlParamDriverSettings();
    PtlParamDriverSettings(const PtlParamDriverSettings& other);
    PtlParamDriverSettings& operator=(const PtlParamDriverSettings& other);
    ~PtlParamDriverSettings();

    // Reads a settings file: a bare name is looked for in the folder of the
    // installed library, a path is read as given. 0, or a PtlDrvErrorCode
    // (the settings are then unchanged).
    int load(const PtlDrvString& file);

    PtlParamCommonSettings getCommon() const;
    void setCommon(const PtlParamCommonSettings& common);

    // Stores the common settings for the driver's printer (per user).
    // 0, or PTLDRV_ERR_DRIVER_SETTINGS.
    int toDriver() const;
    // Reads the common settings stored for the driver's printer; without
    // stored settings the common settings are left as they are. 0, or
    // PTLDRV_ERR_DRIVER_SETTINGS.
    int fromDriver();

private:
    friend class PtlDrvConvert;
    std::unique_ptr<detail::DriverValues> m_values;
};

}  // namespace PdfDrv
