// The driver's string: text handed to the driver's classes, held as UTF-16.
#pragma once

#include <string>

#include "pdfdriver/export.h"
#include "win32/base.h"

namespace PdfDrv {

class PDFDRIVER_API PtlDrvString {
public:
    PtlDrvString();
    // A null pointer makes an empty string.
    PtlDrvString(const WCHAR* text);  // NOLINT(google-explicit-constructor)
    // Narrow text is UTF-8.
    PtlDrvString(const char* text);  // NOLINT(google-explicit-constructor)
    PtlDrvString(const PtlDrvString& other);
    PtlDrvString& operator=(const PtlDrvString& other);
    ~PtlDrvString();

    // Zero-terminated; valid while the string lives and is not assigned.
    const WCHAR* getString() const;
    int getLength() const;
    bool isEmpty() const;

private:
    std::u16string m_text;
};

}  // namespace PdfDrv
