// The converter framework: a walk over a package document, mail by mail and
// page by page, that produces an output page sequence (its page count and
// one information entry per page), with progress, cancellation and a
// last-error result with its message. Derived converters fill in the hooks.
// No exception leaves a public member; the hooks run inside Convert, which
// turns what they throw into its result.
#pragma once

#include "docimport/comptr.h"
#include "docimport/export.h"
#include "docimport/types.h"
#include "vqdlib/fwd.h"

namespace Doc2Pdf {

class DOCIMPORT_API CDoc2PdfConverter {
public:
    // The parameters BeforeImportPage gives: the package library's page-import
    // record (mode 0, a size and a scale).
    struct IMPORT_PARAM {
        int mode;
        BYTE spare[4];
        DBLSIZE size;
        double scale;
    };

    // Bytes 48-79 of the context: what each page takes as its page-import
    // parameters, byte for byte the package library's PAGEIMPORTPARAM.
    struct PAGE_IMPORT {
        int mode;
        BYTE spare1[4];
        DBLSIZE pageSize;
        BYTE spare2[4];
        bool backSide;            // toggled on every page after the first when two-sided
        bool lastPageOfSequence;  // the last page the walk takes
        bool lastPageOfMail;
        BYTE spare3;
    };

    // The state of one conversion, handed to every hook. The fields before the
    // output information keep the offsets the hooks of derived converters
    // rely on. The output information holds a 64-bit pointer here, so the
    // extra buffer pointer sits at 208 (not 200) and the record is 216 bytes
    // (not 208).
    struct GENERATE_CONTEXT {
        bool duplex;  // the document is two-sided
        BYTE spare0[47];
        PAGE_IMPORT pageImport;
        int outputPageIndex;  // -1 before the first page
        int mailPageIndex;    // the page's index within its mail
        WORD sheetCount;
        BYTE spare1[2];
        WORD sheetThreshold;  // written by the package library only
        WORD pageNumber;      // from 1
        bool newSheet;
        BYTE spare2[3];
        int outputPageCount;  // as GetOutputFisicalPageCount set it
        LONG mailPageCount;   // the current mail's page count
        BYTE spare3[4];
        IMPORT_PARAM lastImport;  // as BeforeImportPage gave it
        OUTPUT_PDF_INFO info;     // the converter's output information while it runs
        void* extraBuffer;        // task allocator; freed by CFennocConverter
    };

    CDoc2PdfConverter();
    virtual ~CDoc2PdfConverter();
    CDoc2PdfConverter(const CDoc2PdfConverter&) = delete;
    CDoc2PdfConverter& operator=(const CDoc2PdfConverter&) = delete;

    // Walks document and keeps its output information. A result other than
    // success is also kept with its message (GetLastErrorMessage); the output
    // information then stays as it was before, without a page array.
    // progress, when given, gets 0, the share of each page taken and 100.
    virtual DOC2PDF_RESULT Convert(const IDocumentPtr& document, ConvertProgressCallback progress);

    // The package library's tray of a page as an output tray: 1 to 4 stay,
    // anything else is INPUTTRAY_NONE.
    static INPUTTRAY ConvertPkgTrayTo(::INPUTTRAY tray);
    // Copies the output information into *info (null is ignored); its page
    // array is a malloc'ed copy that the caller frees with free.
    void GetOutputPdfInfo(OUTPUT_PDF_INFO* info) const;
    // 0 when there is no message; otherwise its length with the terminator,
    // and the message is copied into buffer when buffer is not null.
    int GetLastErrorMessage(WCHAR* buffer) const;

protected:
    virtual void BeforeConvert(const IDocumentPtr& document, GENERATE_CONTEXT& context) = 0;
    // Before each page is fetched: the page size it will take.
    virtual DBLSIZE BeforeOpenPage(const IDocumentPtr& document, GENERATE_CONTEXT& context) = 0;
    // Once the page is fetched: {0, the output page size turned (height,
    // width), the height}, also kept in context.lastImport.
    virtual IMPORT_PARAM BeforeImportPage(const IDocumentPtr& document, GENERATE_CONTEXT& context);
    // Once the page has taken its parameters and the context describes it.
    virtual void AfterImportPage(const IDocumentPtr& document, GENERATE_CONTEXT& context) = 0;
    // Once the page has been released.
    virtual void AfterClosePage(const IDocumentPtr& document, GENERATE_CONTEXT& context) = 0;
    virtual void AfterConvert(const IDocumentPtr& document, GENERATE_CONTEXT& context) = 0;
    // When the conversion fails, after the result has been kept.
    virtual void AbortConvert(const IDocumentPtr& document, GENERATE_CONTEXT& context) = 0;
    // The package's total page count (counted two-sided when the output
    // information asks for it), at most 500 (1000 when the context is
    // two-sided); kept in the context as its output page count.
    virtual int GetOutputFisicalPageCount(const IDocumentPtr& document, GENERATE_CONTEXT& context);
    // Fills the page information entry of the current output page; an index
    // outside the page array is ignored.
    virtual void SetContextInfo(PAGE_TYPE type, INPUTTRAY tray, bool flag,
                                GENERATE_CONTEXT& context);

    OUTPUT_PDF_INFO m_outputInfo;  // its page array comes from the task allocator
    DOC2PDF_RESULT m_lastResult;
    ComPtr<WCHAR> m_lastMessage;

private:
    void ReadProperties(const IDocumentPtr& document);
    void CulcOutputPageCount(const IDocumentPtr& document, GENERATE_CONTEXT& context);
    void GeneratePageSequence(const IDocumentPtr& document, GENERATE_CONTEXT& context,
                              ConvertProgressCallback progress);
    void GeneratePage(const IDocumentPtr& document, GENERATE_CONTEXT& context);
    void Initialize();
    void Finalize();
    void SetLastError(DOC2PDF_RESULT result);
    static const WCHAR* GetErrorMessage(DOC2PDF_RESULT_TYPE type);
};

static_assert(sizeof(CDoc2PdfConverter::IMPORT_PARAM) == 32 &&
              offsetof(CDoc2PdfConverter::IMPORT_PARAM, size) == 8);
static_assert(sizeof(CDoc2PdfConverter::PAGE_IMPORT) == 32 &&
              offsetof(CDoc2PdfConverter::PAGE_IMPORT, pageSize) == 8 &&
              offsetof(CDoc2PdfConverter::PAGE_IMPORT, backSide) == 28);
static_assert(offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, pageImport) == 48 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, outputPageIndex) == 80 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, mailPageIndex) == 84 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, sheetCount) == 88 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, sheetThreshold) == 92 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, pageNumber) == 94 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, newSheet) == 96 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, outputPageCount) == 100 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, mailPageCount) == 104 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, lastImport) == 112 &&
              offsetof(CDoc2PdfConverter::GENERATE_CONTEXT, info) == 144);

}  // namespace Doc2Pdf
