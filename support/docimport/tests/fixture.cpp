/*
 * Helpers the converter tests share: MakeDocument builds a package document through the package
 * library, TakenImport reads back the import parameters a page stored, RecordProgress logs each
 * progress report into g_progress and can ask for a stop, and LastMessage and Output copy the
 * converter's last message and output information into owned values. The tests reset g_progress
 * themselves, since RecordProgress only appends to it.
 */
#include "fixture.h"

#include <cstdlib>
#include <cstring>

#include "com/runtime.h"

namespace docimporttest {

IDocumentPtr MakeDocument(const std::vector<MailPages>& mails,
                          const std::vector<std::pair<LONG, INPUTTRAY>>& trays) {
    // S_FALSE is accepted as well as S_OK, so every document built after the first one still
    // passes this check.
    const HRESULT started = TolvaneAppDomainStart(VQD_APPDOMAIN_MANAGER_TYPE);
    EXPECT_TRUE(started == S_OK || started == S_FALSE);
    IPackagePtr package;
    EXPECT_EQ(CoCreateInstance(CLSID_OrvexPackage, nullptr, CLSCTX_INPROC_SERVER, IID_IPackage,
                               reinterpret_cast<void**>(&package)),
              S_OK);
    IDocumentPtr doc;
    // When the package could not be made, the failed expectation is already recorded and a null
    // document is returned instead of dereferencing a null package.
    if (!package) return doc;
    EXPECT_EQ(package->NewDocument(0, &doc), S_OK);
    IMailListPtr list;
    EXPECT_EQ(doc->GetMails(&list), S_OK);
    for (const MailPages& pages : mails) {
        IMailPtr mail;
        EXPECT_EQ(list->AddMail(&mail), S_OK);
        for (MAILPAGETYPE kind : pages) {
            IPageBasePtr page;
            EXPECT_EQ(mail->AddPage(kind, &page), S_OK);
        }
    }
    for (const auto& [number, tray] : trays) {
        EXPECT_EQ(list->SetEnclosureTray(number, tray), S_OK);
    }
    return doc;
}

bool TakenImport(const IDocumentPtr& doc, LONG mail, LONG index,
                 Doc2Pdf::CDoc2PdfConverter::PAGE_IMPORT* import) {
    IMailListPtr list;
    IMailPtr m;
    IPageBasePtr page;
    EXPECT_EQ(doc->GetMails(&list), S_OK);
    EXPECT_EQ(list->GetMail(mail, &m), S_OK);
    EXPECT_EQ(m->GetPage(index, &page), S_OK);
    PAGEIMPORTPARAM param{};
    if (page->GetImportParam(&param) != S_OK) return false;
    // The raw bytes of the package's parameter are copied into the converter's struct, so import
    // must hold at least sizeof(PAGEIMPORTPARAM) bytes.
    std::memcpy(import, &param, sizeof(param));
    return true;
}

ProgressLog g_progress;

bool RecordProgress(double percent) {
    g_progress.seen.push_back(percent);
    // Asks to stop exactly when this call's zero-based index equals stopAtCall; with stopAtCall 2,
    // the third report returns true, and the default of -1 never matches.
    return static_cast<int>(g_progress.seen.size()) - 1 == g_progress.stopAtCall;
}

std::u16string LastMessage(const Doc2Pdf::CDoc2PdfConverter& converter) {
    const int length = converter.GetLastErrorMessage(nullptr);
    if (length == 0) return {};
    // The length counts the terminator; filling with '#' lets the next check prove the converter
    // wrote that terminator itself.
    std::u16string text(static_cast<std::size_t>(length), u'#');
    EXPECT_EQ(converter.GetLastErrorMessage(text.data()), length);
    EXPECT_EQ(text.back(), u'\0');
    text.pop_back();
    return text;
}

OutputInfo Output(const Doc2Pdf::CDoc2PdfConverter& converter) {
    OutputInfo out{};
    converter.GetOutputPdfInfo(&out.info);
    out.hasPages = out.info.pages != nullptr;
    if (out.hasPages) {
        // The converter's page array is copied out and then freed here with std::free, so each
        // call takes ownership of that array.
        out.pages.assign(out.info.pages, out.info.pages + out.info.pageCount);
        std::free(out.info.pages);
        out.info.pages = nullptr;
    }
    return out;
}

}  // namespace docimporttest
