/*
 * Builds and hands out the last error message. SetLastError keeps the result and starts from a
 * fixed text for its type. For package-library errors it adds the code and the thread's COM error
 * description when there is one. It then stores a task-allocator copy, whose length and text
 * GetLastErrorMessage gives out.
 */
#include <string>

#include "docimport/converter.h"
#include "win32/text.h"

namespace Doc2Pdf {

namespace {

// The description of the calling thread's COM error information (taken and
// cleared); empty when there is none.
std::u16string TakeErrorDescription() {
    com::ptr<IErrorInfo> info;
    // GetErrorInfo with 0 returns S_FALSE and no object when the thread has no error information;
    // either case gives an empty text.
    if (GetErrorInfo(0, &info) != S_OK || !info) return {};
    BSTR description = nullptr;
    if (info->GetDescription(&description) != S_OK || description == nullptr) return {};
    std::u16string text(description);
    // The description is copied into the string before the BSTR is freed.
    SysFreeString(description);
    return text;
}

}  // namespace

const WCHAR* CDoc2PdfConverter::GetErrorMessage(DOC2PDF_RESULT_TYPE type) {
    switch (type) {
        case DOC2PDF_SUCCESS:
            return u"成功。";
        case DOC2PDF_ERROR:
            return u"DOC2PDFのエラー。";
        case DOC2PDF_PDFLIB_ERROR:
            return u"PDFライブラリのエラー。";
        case DOC2PDF_PKGLIB_ERROR:
            return u"OrvexPackageLibのエラー。";
    }
    // Values outside the four types give an empty message.
    return u"";
}

void CDoc2PdfConverter::SetLastError(DOC2PDF_RESULT result) {
    m_lastResult = result;
    // The old message is dropped first, so a failure that runs out of memory below leaves no
    // message rather than a stale one.
    m_lastMessage = nullptr;
    try {
        std::u16string message = win32::Format(u"%s", GetErrorMessage(result.type));
        if (result.type == DOC2PDF_PKGLIB_ERROR) {
            const std::u16string description = TakeErrorDescription();
            // Without a description the message is the type's text alone, with no code.
            if (!description.empty()) {
                // Formatted with %d, an HRESULT such as E_POINTER shows as a negative number.
                const std::u16string code = win32::Format(u"%d", result.code);
                message = win32::Format(u"%s\n%s%s\n%s%s", message.c_str(), u"エラーコード：",
                                        code.c_str(), u"詳細情報：", description.c_str());
            }
        }
        m_lastMessage = com::TaskStringDup(message.c_str());
    } catch (const std::bad_alloc&) {
        // The result is kept; the message is left out.
    }
}

int CDoc2PdfConverter::GetLastErrorMessage(WCHAR* buffer) const {
    if (!m_lastMessage) return 0;
    // Example: a two-character message gives 3; a caller can pass null first to learn how many
    // characters to provide.
    const std::size_t length = win32::WideLength(m_lastMessage.get()) + 1;
    if (buffer != nullptr) std::char_traits<char16_t>::copy(buffer, m_lastMessage.get(), length);
    return static_cast<int>(length);
}

}  // namespace Doc2Pdf
