// The application's converter: the output page count leaves room for two
// more pages, each page takes the output page size, and the context's extra
// buffer is freed when the conversion ends.
#pragma once

#include "docimport/converter.h"

namespace Doc2Pdf {

class DOCIMPORT_API CFennocConverter : public CDoc2PdfConverter {
public:
    CFennocConverter();
    ~CFennocConverter() override;

protected:
    void BeforeConvert(const IDocumentPtr& document, GENERATE_CONTEXT& context) override;
    // Copies the output page size (context.info.pageSize) to the page-import
    // parameters and gives it.
    DBLSIZE BeforeOpenPage(const IDocumentPtr& document, GENERATE_CONTEXT& context) override;
    void AfterImportPage(const IDocumentPtr& document, GENERATE_CONTEXT& context) override;
    void AfterClosePage(const IDocumentPtr& document, GENERATE_CONTEXT& context) override;
    void AfterConvert(const IDocumentPtr& document, GENERATE_CONTEXT& context) override;
    void AbortConvert(const IDocumentPtr& document, GENERATE_CONTEXT& context) override;
    // The total page count (two-sided as the context says), at most 500
    // (1000 two-sided), plus 2.
    int GetOutputFisicalPageCount(const IDocumentPtr& document, GENERATE_CONTEXT& context) override;
};

}  // namespace Doc2Pdf
