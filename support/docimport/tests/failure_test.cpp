// Failed conversions: the result, the kept message, the hooks that ran and
// what the converter keeps afterwards.
#include <new>
#include <stdexcept>
#include <string>

#include "com/object.h"
#include "com/runtime.h"
#include "fixture.h"
#include "vqdlib/inject.h"
#include "win32/registry.h"
#include "win32/unique_key.h"

namespace docimporttest {
namespace {

using Doc2Pdf::DOC2PDF_RESULT;

// The result that a cancelled run is expected to give.
constexpr DOC2PDF_RESULT kCancelled{Doc2Pdf::DOC2PDF_ERROR, Doc2Pdf::DOC2PDF_ERROR_CANCELLED};
const std::u16string kConverterText = u"DOC2PDFのエラー。";
const std::u16string kPackageText = u"OrvexPackageLibのエラー。";

class FailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_progress = {};
        // Clears the thread's error information, so a message can only come from the run under
        // test.
        SetErrorInfo(0, nullptr);
    }
    // Removes any injected failure, so that a failure point can never reach the next test.
    void TearDown() override { VqdLibInjectFailure(nullptr, S_OK, 0); }

    // A converter that has converted doc once (eight output pages).
    static void ConvertOnce(RecordingFennoc& converter, const IDocumentPtr& doc) {
        ASSERT_EQ(converter.Convert(doc, nullptr), (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_SUCCESS, 0}));
        ASSERT_EQ(Output(converter).info.pageCount, 8);
        // Clears the log, so later checks see only the hooks of the failing run.
        converter.log = {};
    }

    // The failed run kept the earlier output information, without its pages.
    static void ExpectEarlierOutputWithoutPages(const RecordingFennoc& converter) {
        const OutputInfo out = Output(converter);
        EXPECT_EQ(out.info.pageCount, 8);
        EXPECT_FALSE(out.hasPages);
    }

    // Two mails of three enclosure pages each: six pages in, eight output pages counted by the
    // Fennoc converter.
    IDocumentPtr m_doc = MakeDocument({{N, N, N}, {N, N, N}});
};

TEST_F(FailureTest, CancellingEndsTheRunWhereverTheCallbackAsks) {
    struct Case {
        const char* name;
        int stopAtCall;  // of 0, six pages, 100
        std::string calls;
    };
    // Progress is reported once before BeforeConvert, once per page between AfterImportPage and
    // AfterClosePage, and once after AfterConvert; stopping at call 2 therefore ends the second
    // page after its A, before its X.
    const Case cases[] = {
        {"at the start", 0, ""},
        {"at the second page", 2, "COIAXOIAB"},
        {"at the end", 7, "COIAXOIAXOIAXOIAXOIAXOIAXFB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFennoc converter;
        ConvertOnce(converter, m_doc);
        // The failing run puts a buffer in the extra slot, so the abort path has that buffer to
        // deal with.
        converter.allocateExtra = true;
        // Each case needs an empty progress log, because the previous case filled it.
        g_progress = {};
        g_progress.stopAtCall = c.stopAtCall;

        EXPECT_EQ(converter.Convert(m_doc, RecordProgress), kCancelled);

        // The callback is never called again once it has asked to stop.
        EXPECT_EQ(g_progress.seen.size(), static_cast<std::size_t>(c.stopAtCall + 1));
        // A run stopped at the start runs no hook but the abort.
        EXPECT_EQ(converter.log.calls, c.stopAtCall == 0 ? "B" : c.calls);
        EXPECT_EQ(LastMessage(converter), kConverterText);
        ExpectEarlierOutputWithoutPages(converter);
    }
}

TEST_F(FailureTest, APackageFailureKeepsItsCodeAndTheDescriptionInTheMessage) {
    struct Case {
        const char* point;
        int after;
        HRESULT code;
        const char16_t* decimal;
        std::string calls;
    };
    // Each decimal is its code read as a signed 32-bit number; E_FAIL, 0x80004005, gives
    // -2147467259.
    const Case cases[] = {
        {"Document.GetSettings", 0, E_FAIL, u"-2147467259", "CB"},
        {"MailList.GetTotalPageCount", 0, VQD_E_BADFORMAT, u"-2146233033", "CB"},
        // The recording hook fetches each page once more.
        {"Mail.GetPage", 4, E_FAIL, u"-2147467259", "COIAXOIAXOB"},
        {"PageBase.TakeImportParam", 0, E_OUTOFMEMORY, u"-2147024882", "COIB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        RecordingFennoc converter;
        ConvertOnce(converter, m_doc);
        converter.allocateExtra = true;
        // With two GetPage calls per page, an after of 4 lets the first two pages finish and fails
        // the third page after its O, as the expected calls show.
        VqdLibInjectFailure(c.point, c.code, c.after);

        EXPECT_EQ(converter.Convert(m_doc, nullptr),
                  (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_PKGLIB_ERROR, c.code}));

        EXPECT_EQ(converter.log.calls, c.calls);
        // The message is the package text, then the code in decimal, then the description that the
        // injection set.
        EXPECT_EQ(LastMessage(converter),
                  kPackageText + u"\nエラーコード：" + c.decimal + u"\n詳細情報：Injected failure");
        ExpectEarlierOutputWithoutPages(converter);
    }
}

// A document that gives every object as null with success.
class NullDocument : public com::Object<IDocument> {
public:
    HRESULT GetSettings(ISettings** out) override { return Null(out); }
    HRESULT GetEnvelope(IEnvelope** out) override { return Null(out); }
    HRESULT GetPdfSources(IPdfSourceList** out) override { return Null(out); }
    HRESULT GetAddressCsv(ICsvHolder** out) override { return Null(out); }
    HRESULT GetMails(IMailList** out) override { return Null(out); }
    HRESULT GetFormImages(IGraphicsHost** out) override { return Null(out); }

private:
    template <typename T>
    static HRESULT Null(T** out) {
        *out = nullptr;
        return S_OK;
    }
};

TEST_F(FailureTest, ANullObjectGivenWithSuccessIsAPointerFailure) {
    const IDocumentPtr doc = IDocumentPtr::Attach(new NullDocument);
    RecordingFennoc converter;
    EXPECT_EQ(converter.Convert(doc, nullptr),
              (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_PKGLIB_ERROR, E_POINTER}));
    // The null settings object fails the run right after BeforeConvert.
    EXPECT_EQ(converter.log.calls, "CB");
    // No error information: the message is the text of the type alone.
    EXPECT_EQ(LastMessage(converter), kPackageText);
}

TEST_F(FailureTest, ANullDocumentIsRefused) {
    RecordingFennoc converter;
    // With no failure yet, the length is 0; a message's length counts its terminator.
    EXPECT_EQ(converter.GetLastErrorMessage(nullptr), 0);
    EXPECT_EQ(converter.Convert(nullptr, RecordProgress),
              (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_ERROR, Doc2Pdf::DOC2PDF_ERROR_NO_DOCUMENT}));
    EXPECT_TRUE(g_progress.seen.empty());
    // The converter's text plus one character for the terminator.
    EXPECT_EQ(converter.GetLastErrorMessage(nullptr), static_cast<int>(kConverterText.size()) + 1);
    EXPECT_EQ(LastMessage(converter), kConverterText);
}

TEST_F(FailureTest, WhatAHookThrowsBecomesTheResult) {
    struct Case {
        const char* name;
        void (*thrower)();
        DOC2PDF_RESULT result;
        std::u16string message;
    };
    const Case cases[] = {
        {"standard exception",
         [] { throw std::runtime_error("hook"); },
         {Doc2Pdf::DOC2PDF_ERROR, 2},
         kConverterText},
        {"out of memory",
         [] { throw std::bad_alloc(); },
         {Doc2Pdf::DOC2PDF_ERROR, 3},
         kConverterText},
        {"PDF library result",
         [] {
             // A thrown result is kept as the run's result, and its type chooses the message.
             throw DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_PDFLIB_ERROR, 7};
         },
         {Doc2Pdf::DOC2PDF_PDFLIB_ERROR, 7},
         u"PDFライブラリのエラー。"},
        {"unknown result type",
         [] {
             // A type with no known text gives an empty message that still has its terminator,
             // which is why the length stays above 0.
             throw DOC2PDF_RESULT{static_cast<Doc2Pdf::DOC2PDF_RESULT_TYPE>(150), 1};
         },
         {static_cast<Doc2Pdf::DOC2PDF_RESULT_TYPE>(150), 1},
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFennoc converter;
        converter.throwAfterImport = c.thrower;
        EXPECT_EQ(converter.Convert(m_doc, nullptr), c.result);
        // Each throw comes from the first page's AfterImportPage, and AbortConvert follows it.
        EXPECT_EQ(converter.log.calls, "COIAB");
        EXPECT_EQ(LastMessage(converter), c.message);
        EXPECT_GT(converter.GetLastErrorMessage(nullptr), 0);  // a message, if empty
    }
}

TEST_F(FailureTest, TheOutOfMemorySwitchFailsEveryConversionWhileItsKeyExists) {
    // Only the existence of the OutofMemory subkey under this key matters; no value is written to
    // it.
    const WCHAR* debugKey = u"Software\\ORVEX VANTIRO CORPORATION\\Orvex Tolvane\\debug";
    win32::UniqueKey key;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, (std::u16string(debugKey) + u"\\OutofMemory").c_str(), 0,
                        nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
        ERROR_SUCCESS);

    RecordingFennoc converter;
    EXPECT_EQ(converter.Convert(m_doc, RecordProgress),
              (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_ERROR, Doc2Pdf::DOC2PDF_ERROR_OUT_OF_MEMORY}));
    // The switch fails the run before any hook but the abort and before any progress report.
    EXPECT_EQ(converter.log.calls, "B");
    EXPECT_TRUE(g_progress.seen.empty());
    EXPECT_EQ(LastMessage(converter), kConverterText);

    // The parent key is reopened, because a subkey is deleted through its parent.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, debugKey, 0, KEY_ALL_ACCESS, key.out()),
              ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(key.get(), u"OutofMemory"), ERROR_SUCCESS);
    // The same converter succeeds again once the key is gone.
    EXPECT_EQ(converter.Convert(m_doc, nullptr), (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_SUCCESS, 0}));
}

}  // namespace
}  // namespace docimporttest
