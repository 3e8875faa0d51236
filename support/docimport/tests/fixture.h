// Packages made through the package library, and converters that record
// what their hooks see.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docimport/fennoc_converter.h"
#include "vqdlib/vqdlib.h"

namespace docimporttest {

// One mail: the kinds of its pages.
using MailPages = std::vector<MAILPAGETYPE>;
// Short names of the page kinds, for tables of mails.
inline constexpr auto E = MAILPAGETYPE_ENVELOPE;
inline constexpr auto N = MAILPAGETYPE_ENCLOSURE;
inline constexpr auto U = MAILPAGETYPE_UNASSIGNED;

// A new document of a new root package, holding these mails; tray is stored
// for each (page number, tray) pair.
IDocumentPtr MakeDocument(const std::vector<MailPages>& mails,
                          const std::vector<std::pair<LONG, INPUTTRAY>>& trays = {});

// The import parameters page (mail, index) took, as the converter's bytes;
// false when it took none.
bool TakenImport(const IDocumentPtr& doc, LONG mail, LONG index,
                 Doc2Pdf::CDoc2PdfConverter::PAGE_IMPORT* import);

// What a hook saw of one page after it was imported.
struct PageSeen {
    int outputIndex;
    int mailPageIndex;
    int pageNumber;
    bool backSide;
    bool lastOfMail;
    bool lastOfSequence;
    bool operator==(const PageSeen&) const = default;
};

// What a conversion's hooks saw.
struct HookLog {
    std::string calls;  // one letter per hook: C O I A X F B (see Recording)
    std::vector<PageSeen> pages;
};

// A converter (over Base) whose hooks record what they see, whose context
// is two-sided when asked, and that fills each output page's information
// entry from the package's page kind and enclosure tray.
template <class Base>
class Recording : public Base {
public:
    using Context = Doc2Pdf::CDoc2PdfConverter::GENERATE_CONTEXT;
    using Base::GetOutputFisicalPageCount;

    HookLog log;
    bool twoSided = false;
    bool allocateExtra = false;  // put a buffer in the context's extra slot (Fennoc frees it)
    void (*throwAfterImport)() = nullptr;

    void SetOutputPage(DBLSIZE size, bool duplexCount) {
        this->m_outputInfo.pageSize = size;
        this->m_outputInfo.duplexCount = duplexCount;
    }

    // The hooks, public so that tests can call them.
    void BeforeConvert(const IDocumentPtr& doc, Context& context) override {
        log.calls += 'C';
        m_mail = -1;
        context.duplex = twoSided;
        if (allocateExtra) context.extraBuffer = CoTaskMemAlloc(64);
        Base::BeforeConvert(doc, context);
    }
    DBLSIZE BeforeOpenPage(const IDocumentPtr& doc, Context& context) override {
        log.calls += 'O';
        return Base::BeforeOpenPage(doc, context);
    }
    Doc2Pdf::CDoc2PdfConverter::IMPORT_PARAM BeforeImportPage(const IDocumentPtr& doc,
                                                              Context& context) override {
        log.calls += 'I';
        return Base::BeforeImportPage(doc, context);
    }
    void AfterImportPage(const IDocumentPtr& doc, Context& context) override {
        log.calls += 'A';
        if (throwAfterImport != nullptr) throwAfterImport();
        const auto& import = context.pageImport;
        log.pages.push_back({context.outputPageIndex, context.mailPageIndex, context.pageNumber,
                             import.backSide, import.lastPageOfMail, import.lastPageOfSequence});
        if (context.mailPageIndex == 1) ++m_mail;
        DescribePage(doc, context);
        Base::AfterImportPage(doc, context);
    }
    void AfterClosePage(const IDocumentPtr& doc, Context& context) override {
        log.calls += 'X';
        Base::AfterClosePage(doc, context);
    }
    void AfterConvert(const IDocumentPtr& doc, Context& context) override {
        log.calls += 'F';
        Base::AfterConvert(doc, context);
    }
    void AbortConvert(const IDocumentPtr& doc, Context& context) override {
        log.calls += 'B';
        Base::AbortConvert(doc, context);
    }

private:
    void DescribePage(const IDocumentPtr& doc, Context& context) {
        IMailListPtr mails;
        ASSERT_EQ(doc->GetMails(&mails), S_OK);
        IMailPtr mail;
        ASSERT_EQ(mails->GetMail(m_mail, &mail), S_OK);
        IPageBasePtr page;
        ASSERT_EQ(mail->GetPage(context.mailPageIndex - 1, &page), S_OK);
        MAILPAGETYPE kind{};
        ASSERT_EQ(page->GetKind(&kind), S_OK);
        ITrayEntryPtr entry;
        ASSERT_EQ(mails->GetEnclosureTray(context.pageNumber, &entry), S_OK);
        INPUTTRAY tray{};
        ASSERT_EQ(entry->GetTray(&tray), S_OK);
        this->SetContextInfo(static_cast<Doc2Pdf::PAGE_TYPE>(kind),
                             Doc2Pdf::CDoc2PdfConverter::ConvertPkgTrayTo(tray),
                             kind == MAILPAGETYPE_ENVELOPE, context);
    }

    LONG m_mail = -1;
};

// The framework with hooks that do nothing.
class BaseHooks : public Doc2Pdf::CDoc2PdfConverter {
protected:
    void BeforeConvert(const IDocumentPtr&, GENERATE_CONTEXT&) override {}
    DBLSIZE BeforeOpenPage(const IDocumentPtr&, GENERATE_CONTEXT&) override { return {}; }
    void AfterImportPage(const IDocumentPtr&, GENERATE_CONTEXT&) override {}
    void AfterClosePage(const IDocumentPtr&, GENERATE_CONTEXT&) override {}
    void AfterConvert(const IDocumentPtr&, GENERATE_CONTEXT&) override {}
    void AbortConvert(const IDocumentPtr&, GENERATE_CONTEXT&) override {}
};

using RecordingBase = Recording<BaseHooks>;
using RecordingFennoc = Recording<Doc2Pdf::CFennocConverter>;

// Progress seen by RecordProgress, and the call (from 0) that asks to stop.
struct ProgressLog {
    std::vector<double> seen;
    int stopAtCall = -1;
};
extern ProgressLog g_progress;
bool RecordProgress(double percent);

// The converter's last message (empty when it has none).
std::u16string LastMessage(const Doc2Pdf::CDoc2PdfConverter& converter);

// The converter's output information; its page entries are copied out.
struct OutputInfo {
    Doc2Pdf::OUTPUT_PDF_INFO info;
    std::vector<Doc2Pdf::OUTPUT_PAGE_INFO> pages;
    bool hasPages;
};
OutputInfo Output(const Doc2Pdf::CDoc2PdfConverter& converter);

}  // namespace docimporttest
