// Failures of the driver's classes, thrown as PtlDrvException with a code.
// The codes are those the system reports in its error category of the PDF
// driver; 153 is the transient one, worth one more attempt.
#pragma once

#include <exception>

#include "pdfdriver/export.h"

namespace PdfDrv {

enum PtlDrvErrorCode : int {
    PTLDRV_OK = 0,
    PTLDRV_ERR_PASSWORD = 151,           // the document is protected by a password
    PTLDRV_ERR_UNREADABLE = 152,         // not a document the converter reads, or damaged
    PTLDRV_ERR_BUSY = 153,               // the converter's profile is in use; try again
    PTLDRV_ERR_SETTINGS_MISSING = 170,   // the settings file is missing or unreadable
    PTLDRV_ERR_SETTINGS_INVALID = 171,   // a value of the settings file is out of range
    PTLDRV_ERR_CONVERTER_MISSING = 172,  // the office converter is not installed
    PTLDRV_ERR_TIMEOUT = 173,            // the conversion took longer than allowed; stopped
    PTLDRV_ERR_CONVERTER_FAILED = 174,   // the converter stopped abnormally
    PTLDRV_ERR_OUTPUT_MISSING = 175,     // the converter ended without writing a PDF
    PTLDRV_ERR_SOURCE_MISSING = 176,     // the source file does not exist
    PTLDRV_ERR_OUTPUT_PATH = 177,        // the PDF cannot be put at the output path
    PTLDRV_ERR_ARGUMENT = 178,           // an empty path or a value out of range
    PTLDRV_ERR_SYSTEM = 179,             // private folder, process start or memory
    PTLDRV_ERR_DRIVER_SETTINGS = 180,    // the printer's settings cannot be read or written
};

class PDFDRIVER_API PtlDrvException : public std::exception {
public:
    explicit PtlDrvException(int code);
    ~PtlDrvException() override;
    PtlDrvException(const PtlDrvException& other);
    PtlDrvException& operator=(const PtlDrvException& other);

    int getErrorCode() const;
    const char* what() const noexcept override;

private:
    int m_code;
};

}  // namespace PdfDrv
