/*
 * Fills the hooks of the application's converter. The count adds two spare pages to the capped
 * package total, each page is opened with the output page size, and the extra buffer is freed
 * whether the conversion ends in AfterConvert or in AbortConvert. The other hooks do nothing.
 */
#include "docimport/fennoc_converter.h"

#include "pkgcall.h"

namespace Doc2Pdf {

namespace {

void FreeExtraBuffer(CDoc2PdfConverter::GENERATE_CONTEXT& context) {
    // Nulling the pointer as it is freed lets both end hooks run in one conversion, as when a
    // cancel at 100 percent follows AfterConvert, without freeing the block twice.
    CoTaskMemFree(std::exchange(context.extraBuffer, nullptr));
}

}  // namespace

CFennocConverter::CFennocConverter() = default;
CFennocConverter::~CFennocConverter() = default;

void CFennocConverter::BeforeConvert(const IDocumentPtr&, GENERATE_CONTEXT&) {}

DBLSIZE CFennocConverter::BeforeOpenPage(const IDocumentPtr&, GENERATE_CONTEXT& context) {
    context.pageImport.pageSize = context.info.pageSize;
    return context.pageImport.pageSize;
}

void CFennocConverter::AfterImportPage(const IDocumentPtr&, GENERATE_CONTEXT&) {}
void CFennocConverter::AfterClosePage(const IDocumentPtr&, GENERATE_CONTEXT&) {}

void CFennocConverter::AfterConvert(const IDocumentPtr&, GENERATE_CONTEXT& context) {
    FreeExtraBuffer(context);
}

void CFennocConverter::AbortConvert(const IDocumentPtr&, GENERATE_CONTEXT& context) {
    FreeExtraBuffer(context);
}

int CFennocConverter::GetOutputFisicalPageCount(const IDocumentPtr& document,
                                                GENERATE_CONTEXT& context) {
    // Example: six pages one-sided give 6 + 2 = 8; 700 pages one-sided give 500 + 2 = 502.
    return detail::StoreCappedPageCount(detail::Need(document),
                                        context.duplex ? VARIANT_TRUE : VARIANT_FALSE, 2, context);
}

}  // namespace Doc2Pdf
