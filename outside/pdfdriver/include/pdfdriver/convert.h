// Conversion of a document to a PDF file. Office documents are converted by
// a headless office process with a profile of the driver's own, under a
// time-out; the PDF appears at the output path only when complete. The
// second conversion of an unchanged file with the same settings is served
// from the driver's private cache.
#pragma once

#include "pdfdriver/drvstring.h"
#include "pdfdriver/export.h"
#include "pdfdriver/settings.h"

namespace PdfDrv {

// The settings a conversion uses.
enum PtlSelectSettings : int {
    PTLDRV_SELECT_DRIVER =
        0,  // the installed settings file, with the printer's stored common settings
    PTLDRV_SELECT_STANDARD = 1,  // the installed settings file
    PTLDRV_SELECT_PARAM = 2,     // the settings given with setParamSettings
};

class PDFDRIVER_API PtlDrvConvert {
public:
    PtlDrvConvert();
    ~PtlDrvConvert();
    PtlDrvConvert(const PtlDrvConvert&) = delete;
    PtlDrvConvert& operator=(const PtlDrvConvert&) = delete;

    // A PtlSelectSettings; throws PtlDrvException (PTLDRV_ERR_ARGUMENT)
    // for another value.
    void setSelectSettings(int select);
    int getSelectSettings() const;
    // Keeps a copy, used with PTLDRV_SELECT_PARAM.
    void setParamSettings(const PtlParamDriverSettings& settings);

    // Converts source into a PDF file at output, replacing a file there.
    // True once the PDF is in place; every failure is thrown as a
    // PtlDrvException with its code, and leaves no file at output.
    bool convertFile(const PtlDrvString& source, const PtlDrvString& output);

private:
    int m_select;
    PtlParamDriverSettings m_param;
    bool m_hasParam;
};

}  // namespace PdfDrv
