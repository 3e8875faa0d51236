/*
 * Runs the shared conversion. Convert drops the kept page array, builds a fresh context seeded
 * from the current output information, then calls BeforeConvert, the settings check, the page
 * count, the walk and AfterConvert in that order. Anything those steps throw, hooks included,
 * becomes a result through ResultOfCurrentException, is kept by SetLastError and is followed by
 * AbortConvert. The page array is allocated once the count is known, lives in context.info during
 * the run and passes to m_outputInfo only on success.
 */
#include "docimport/converter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "pkgcall.h"

namespace Doc2Pdf {

using detail::Check;
using detail::Need;
using detail::Report;

namespace {

// The result of the exception being handled.
DOC2PDF_RESULT ResultOfCurrentException() noexcept {
    // Must only be called from inside a catch handler: the bare rethrow raises the exception being
    // handled again so its type can choose the result, and noexcept holds because every branch
    // catches.
    try {
        throw;
    } catch (const DOC2PDF_RESULT& result) {
        // A thrown result passes through unchanged, such as a failing package call (type 300 with
        // its HRESULT) or a cancel (type 100, code 0).
        return result;
    } catch (const std::bad_alloc&) {
        return {DOC2PDF_ERROR, DOC2PDF_ERROR_OUT_OF_MEMORY};
    } catch (...) {
        return {DOC2PDF_ERROR, DOC2PDF_ERROR_EXCEPTION};
    }
}

}  // namespace

CDoc2PdfConverter::CDoc2PdfConverter() : m_outputInfo{}, m_lastResult{} {}

CDoc2PdfConverter::~CDoc2PdfConverter() {
    // Frees the page array the last successful Convert left; CoTaskMemFree does nothing with null.
    CoTaskMemFree(m_outputInfo.pages);
}

DOC2PDF_RESULT CDoc2PdfConverter::Convert(const IDocumentPtr& document,
                                          ConvertProgressCallback progress) {
    // The previous page array is dropped first, so a failed run restores the earlier settings,
    // such as page size and duplex count, without stale pages.
    CoTaskMemFree(m_outputInfo.pages);
    m_outputInfo.pages = nullptr;
    const OUTPUT_PDF_INFO earlier = m_outputInfo;
    GENERATE_CONTEXT context{};
    // The context starts from the caller's output settings, so the hooks and the page count read
    // pageSize and duplexCount from context.info.
    context.info = m_outputInfo;
    try {
        detail::CheckOutOfMemorySwitch();
        if (!document) throw DOC2PDF_RESULT{DOC2PDF_ERROR, DOC2PDF_ERROR_NO_DOCUMENT};
        Report(progress, 0.0);
        BeforeConvert(document, context);
        ReadProperties(document);
        CulcOutputPageCount(document, context);
        IMailListPtr mails;
        // A failing call or a null mail list ends the conversion as a package-library error before
        // any page is touched.
        Check(document->GetMails(&mails));
        Need(mails);
        GeneratePageSequence(document, context, progress);
        AfterConvert(document, context);
        // The new page array becomes the converter's only here, after AfterConvert has succeeded.
        m_outputInfo = context.info;
        // A cancel at 100 percent still throws; the failure path then frees the array held in
        // context.info and restores the earlier output information, so nothing keeps the freed
        // pointer.
        Report(progress, 100.0);
        return {DOC2PDF_SUCCESS, 0};
    } catch (...) {
        const DOC2PDF_RESULT result = ResultOfCurrentException();
        SetLastError(result);
        try {
            // Exceptions from AbortConvert are swallowed, so the conversion's own result is the
            // one returned.
            AbortConvert(document, context);
        } catch (...) {
            // The failure being reported is the conversion's own.
        }
        CoTaskMemFree(context.info.pages);
        // earlier was copied after the page array was nulled, so after any failure the output
        // information has no pages.
        m_outputInfo = earlier;
        return result;
    }
}

CDoc2PdfConverter::IMPORT_PARAM CDoc2PdfConverter::BeforeImportPage(const IDocumentPtr&,
                                                                    GENERATE_CONTEXT& context) {
    // Example: an output page 210 wide and 297 high gives size {width 297, height 210}, scale 297
    // and mode 0.
    const DBLSIZE size = m_outputInfo.pageSize;
    IMPORT_PARAM param{};
    param.size = {size.height, size.width};
    param.scale = size.height;
    context.lastImport = param;
    return param;
}

int CDoc2PdfConverter::GetOutputFisicalPageCount(const IDocumentPtr& document,
                                                 GENERATE_CONTEXT& context) {
    // The base count asks for a two-sided count when duplexCount is set and adds no spare pages,
    // so the walk, which holds back two, stops two pages short: six pages give a limit of four.
    return detail::StoreCappedPageCount(Need(document), m_outputInfo.duplexCount ? 1 : 0, 0,
                                        context);
}

void CDoc2PdfConverter::SetContextInfo(PAGE_TYPE type, INPUTTRAY tray, bool flag,
                                       GENERATE_CONTEXT& context) {
    const int index = context.outputPageIndex;
    // outputPageIndex is -1 before the walk's first page, so a call made then, or with no array,
    // changes nothing.
    if (context.info.pages == nullptr || index < 0 || index >= context.info.pageCount) return;
    OUTPUT_PAGE_INFO& entry = context.info.pages[index];
    entry.type = type;
    // Only type, index, tray and flag are written; packageByte keeps the zero the array was
    // allocated with.
    entry.index = index;
    entry.tray = tray;
    entry.flag = flag;
}

INPUTTRAY CDoc2PdfConverter::ConvertPkgTrayTo(::INPUTTRAY tray) {
    // Example: package tray 7 becomes INPUTTRAY_NONE, while tray 3 stays 3.
    return tray >= 1 && tray <= 4 ? static_cast<INPUTTRAY>(static_cast<int>(tray)) : INPUTTRAY_NONE;
}

void CDoc2PdfConverter::GetOutputPdfInfo(OUTPUT_PDF_INFO* info) const {
    if (info == nullptr) return;
    *info = m_outputInfo;
    if (m_outputInfo.pages == nullptr) return;
    const std::size_t bytes =
        static_cast<std::size_t>(m_outputInfo.pageCount) * sizeof(OUTPUT_PAGE_INFO);
    info->pages = static_cast<OUTPUT_PAGE_INFO*>(std::malloc(bytes));
    // If malloc fails, info->pages is left null while pageCount keeps its copied value, so callers
    // must test the pointer.
    if (info->pages != nullptr) std::memcpy(info->pages, m_outputInfo.pages, bytes);
}

void CDoc2PdfConverter::ReadProperties(const IDocumentPtr& document) {
    ISettingsPtr settings;
    // The settings object is only fetched; a failing call ends the conversion as a package-library
    // error.
    Check(document->GetSettings(&settings));
}

void CDoc2PdfConverter::CulcOutputPageCount(const IDocumentPtr& document,
                                            GENERATE_CONTEXT& context) {
    // A negative count from an overriding hook is raised to 0.
    const int count = std::max(GetOutputFisicalPageCount(document, context), 0);
    // The page array and the count it is read with always agree.
    context.outputPageCount = count;
    context.info.pageCount = count;
    // Any array already in the context is freed first; with a count of 0 the array stays null.
    CoTaskMemFree(std::exchange(context.info.pages, nullptr));
    if (count == 0) return;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(OUTPUT_PAGE_INFO);
    void* pages = CoTaskMemAlloc(bytes);
    if (pages == nullptr) throw std::bad_alloc();
    // Zeroing means entries the walk never reaches, the two spare pages included, read as
    // unassigned, index 0 and no tray.
    std::memset(pages, 0, bytes);
    context.info.pages = static_cast<OUTPUT_PAGE_INFO*>(pages);
}

// Kept for the exported interface: this converter has no work of its own here.
void CDoc2PdfConverter::GeneratePage(const IDocumentPtr&, GENERATE_CONTEXT&) {}
void CDoc2PdfConverter::Initialize() {}
void CDoc2PdfConverter::Finalize() {}

}  // namespace Doc2Pdf
