/*
 * Carries a driver error code and turns it into a fixed English message for what().
 */
#include "pdfdriver/exception.h"

namespace PdfDrv {

PtlDrvException::PtlDrvException(int code) : m_code(code) {}
PtlDrvException::~PtlDrvException() = default;
PtlDrvException::PtlDrvException(const PtlDrvException& other) = default;
PtlDrvException& PtlDrvException::operator=(const PtlDrvException& other) = default;

int PtlDrvException::getErrorCode() const {
    return m_code;
}

// Each message is a string literal, so the pointer stays valid after the exception is gone; a code
// without a case of its own, success included, gets the general message.
const char* PtlDrvException::what() const noexcept {
    switch (m_code) {
        case PTLDRV_ERR_PASSWORD:
            return "the document is protected by a password";
        case PTLDRV_ERR_UNREADABLE:
            return "the converter cannot read the document";
        case PTLDRV_ERR_BUSY:
            return "the converter is busy";
        case PTLDRV_ERR_TIMEOUT:
            return "the conversion took too long";
        case PTLDRV_ERR_CONVERTER_MISSING:
            return "the office converter is not installed";
        default:
            return "the PDF driver failed";
    }
}

}  // namespace PdfDrv
