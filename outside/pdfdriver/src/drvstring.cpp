/*
 * Holds text as UTF-16 for the driver's interface, built from wide strings or from UTF-8 narrow
 * strings.
 */
#include "pdfdriver/drvstring.h"

#include "win32/text.h"

namespace PdfDrv {

PtlDrvString::PtlDrvString() = default;
PtlDrvString::PtlDrvString(const WCHAR* text) : m_text(win32::WideView(text)) {}
// A null narrow pointer gives an empty string instead of being converted.
PtlDrvString::PtlDrvString(const char* text)
    : m_text(win32::Utf8ToUtf16(text != nullptr ? text : "")) {}
PtlDrvString::PtlDrvString(const PtlDrvString& other) = default;
PtlDrvString& PtlDrvString::operator=(const PtlDrvString& other) = default;
PtlDrvString::~PtlDrvString() = default;

const WCHAR* PtlDrvString::getString() const {
    return m_text.c_str();
}

// The count is of UTF-16 units, not of characters.
int PtlDrvString::getLength() const {
    return static_cast<int>(m_text.size());
}

bool PtlDrvString::isEmpty() const {
    return m_text.empty();
}

}  // namespace PdfDrv
