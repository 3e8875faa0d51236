// The print dispatch and the PDF driver's print path, on the PDF driver's
// printer with the job calls recorded: the sequences of job calls and the
// DEVMODE of each page, stop and cancel, the page pictures of a job and the
// marks over the envelope pages.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/page_fixture.h"
#include "gdi/cairo.h"
#include "mails/mail_fixture.h"
#include "package/packagecontext.h"
#include "pdf/pdf_fixture.h"
#include "pdfviewer/pdfdocument.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "piececore/printing.h"
#include "platform_env.h"
#include "printing/job_recorder.h"
#include "printing/page_pictures.h"
#include "printing/pdfdriver_pages.h"
#include "printing/print_record.h"
#include "printing/printcontext.h"
#include "printing/printpackage.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"
#include "testsupport/pdf_objects.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/profile.h"
#include "win32/text.h"

using namespace piececore;

namespace {

using piececore_test::CopyName;
using piececore_test::ErrorPair;
using piececore_test::JobCall;
using piececore_test::JobRecorder;
using piececore_test::kNoError;
using piececore_test::TakeError;

constexpr ErrorPair kJobCallFailed{ERRCAT_INTERNAL, ERRINT_PRINT_JOB};

TEST(PrintPathOf, ThePdfDriverByItsExactNameAndTheFamiliesByTheirTexts) {
    const std::u16string pdfDriver = PDF_DRIVER_PRINTER_NAME;
    const std::u16string withBlank = pdfDriver + u" ";
    std::u16string lowerCase = pdfDriver;
    std::transform(lowerCase.begin(), lowerCase.end(), lowerCase.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; });
    const struct {
        std::u16string name;
        PrintPath path;
    } cases[] = {
        {pdfDriver, PrintPath::PdfDriver},
        {withBlank, PrintPath::None},
        {lowerCase, PrintPath::None},
        {u"ORVEX VELTRIM QS", PrintPath::QsFamily},
        {u"ORVEX Huemark QS 2200", PrintPath::QsFamily},
        {u"ORVEX VELTRIM QT 3400C", PrintPath::QtFamily},
        {u"Office ORVEX Huemark QT", PrintPath::QtFamily},
        {u"ORVEX VELTRIM QR 10", PrintPath::QrFamily},
        {u"ORVEX Huemark QR", PrintPath::None},
        {u"ORVEX VELTRIM QT / ORVEX VELTRIM QS", PrintPath::QsFamily},  // in that order
        {u"orvex veltrim qs", PrintPath::None},
        {u"", PrintPath::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(PrintPathOf(c.name), c.path);
    }
}

TEST(PdfDriverPageRules, PagesOfAMail) {
    const struct {
        int pageCount;
        int variablePattern;
        bool duplex;
        int tailFlag;
        int printed;
    } cases[] = {
        {6, 3, true, 1, 4}, {6, 3, false, 1, 5}, {6, 1, true, 0, 5},  {6, 7, true, 0, 5},
        {6, 2, true, 1, 5}, {6, 4, true, 0, 6},  {6, 0, false, 0, 6}, {6, 3, true, 2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.variablePattern << " duplex " << c.duplex << " tail " << c.tailFlag);
        EXPECT_EQ(MailPagesPrinted(c.pageCount, c.variablePattern, c.duplex, c.tailFlag),
                  c.printed);
    }
}

TEST(PdfDriverPageRules, WhatEachPageShows) {
    const struct {
        int docPattern;
        int page;
        int mailIndex;
        PageSource source;
    } cases[] = {
        // Pattern 0: the mail's own pages, drawn directly.
        {0, 1, 4, {1, 4, false}},
        {0, 3, 4, {3, 4, false}},
        // Pattern 1: enclosure pages of mail 0 pictured; the envelope page
        // of its own mail, page 1 (mail 0: its own page number), direct.
        {1, 2, 4, {2, 0, true}},
        {1, 3, 4, {1, 4, false}},
        {1, 3, 0, {3, 0, false}},
        // Pattern 2: every page of mail 0, pictured.
        {2, 3, 4, {3, 0, true}},
        {2, 1, 4, {1, 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.docPattern << " page " << c.page);
        const PageSource source = PageSourceOf(c.docPattern, c.page, 3, c.mailIndex);
        EXPECT_EQ(source.pageNumber, c.source.pageNumber);
        EXPECT_EQ(source.mailIndex, c.source.mailIndex);
        EXPECT_EQ(source.pictured, c.source.pictured);
    }
    EXPECT_EQ(JobMailIndex({}, 3), 3);
    EXPECT_EQ(JobMailIndex({5, 9}, 1), 8);
    EXPECT_EQ(JobMailIndex({5, 9}, 2), std::nullopt);
}

TEST(PdfDriverPageRules, PaperOfEachPage) {
    const struct {
        int code;
        int index;
        double width;
        double height;
    } enclosures[] = {
        {9, 1, 793.70, 1122.52}, {13, 5, 687.87, 971.34}, {1, 10, 816, 1056}, {5, 9, 816, 1344}};
    for (const auto& c : enclosures) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EnclosurePaperIndex(c.code), c.index);
        const std::optional<PAPERSIZE> paper = EnclosurePagePaper(c.code);
        ASSERT_TRUE(paper);
        EXPECT_EQ(paper->code, c.code);
        EXPECT_NEAR(paper->width, c.width, 0.005);
        EXPECT_NEAR(paper->height, c.height, 0.005);
    }
    EXPECT_EQ(EnclosurePaperIndex(8), -1);
    EXPECT_FALSE(EnclosurePagePaper(8));

    const struct {
        int code;
        int paperCode;
        double width;
        double height;
    } envelopes[] = {{261, 261, 880.63, 1118.74},
                     {262, 262, 880.63, 1477.80},
                     {263, 263, 918.43, 1118.74},
                     {0, 261, 880.63, 1118.74}};
    for (const auto& c : envelopes) {
        SCOPED_TRACE(c.code);
        const PAPERSIZE paper = EnvelopePagePaper(c.code);
        EXPECT_EQ(paper.code, c.paperCode);
        EXPECT_NEAR(paper.width, c.width, 0.005);
        EXPECT_NEAR(paper.height, c.height, 0.005);
    }
}

// What the progress callback was told, and the call that answers 1.
struct ProgressCalls {
    std::vector<std::pair<int, int>> calls;
    std::size_t stopAt = 0;  // 1 for the first call; 0 never
};
ProgressCalls g_pageProgress;

ULONG RecordPage(int done, int total) {
    g_pageProgress.calls.emplace_back(done, total);
    return g_pageProgress.calls.size() == g_pageProgress.stopAt ? 1 : 0;
}

// Device pixels drawn in a box of the printer's open page: painted at all,
// and painted in a colour (not white).
struct InkCount {
    int painted = 0;
    int coloured = 0;
};
InkCount InkOnPage(HDC dc, const RECT& box) {
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    const gdi::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        const gdi::CairoAccess access = gdi::CairoOf(dc);
        EXPECT_TRUE(access);
        if (!access) return {};
        const gdi::CairoPtr cr(cairo_create(image.get()));
        cairo_set_source_surface(cr.get(), cairo_get_target(access.get()), -box.left, -box.top);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(image.get());
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    InkCount ink;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const unsigned alpha = argb >> 24;
            const unsigned darkest =
                std::min({(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF});
            ink.painted += alpha > 0;
            ink.coloured += alpha > 128 && darkest < 128;
        }
    }
    return ink;
}

// The middle of an A4 page and a corner of it, at the PDF driver's 600 dpi.
constexpr RECT kPageMiddle{2380, 3400, 2580, 3600};
constexpr RECT kPageCorner{4600, 100, 4900, 400};

class PdfDriverPath : public piececore_test::MailPackageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MailPackageTest::SetUp());
        m_halves = AddSource(u"pdf_halves");
        g_pageProgress = {};
    }

    // Each job's mails by their page counts, numbered from 1 in print order,
    // on A4 with 233 x 296 envelopes.
    static PrintAttribute Record(const std::vector<std::vector<int>>& jobs) {
        return piececore_test::JobsRecord(u"letters", PDF_DRIVER_PRINTER_NAME,
                                          PDF_DRIVER_PRINTER_NAME, jobs);
    }

    // Mails of enclosure pages and an envelope page last, each page showing
    // the halves page fitted to its paper.
    void MakeMails(int count, int enclosurePages) {
        for (int mail = 0; mail < count; ++mail) {
            const LONG index = MailCount();
            IMailPtr added;
            ASSERT_EQ(Mails()->AddMail(&added), S_OK);
            for (int page = 0; page < enclosurePages; ++page) {
                MakePage(index, MAILPAGETYPE_ENCLOSURE, m_halves);
            }
            MakePage(index, MAILPAGETYPE_ENVELOPE, m_halves);
        }
    }

    // A page showing a new source: page 1 of pdf, kept at its size (fit 1)
    // or fitted to the paper (0).
    void AppendPage(LONG mail, const std::filesystem::path& pdf, MAILPAGETYPE kind, LONG fit) {
        IPdfSourcePtr source;
        const std::u16string name = u"pdf_" + std::u16string(1, char16_t(u'a' + m_sources++));
        ASSERT_EQ(GetPdfSourceList()->AddSource(name.c_str(),
                                                piececore_test::SystemPath(pdf).c_str(), &source),
                  S_OK);
        piececore_test::AppendSourcePage(mail, source, kind, 1, fit);
    }

    static bool Print(const PrintAttribute& record) {
        SetPrintingAttribute(record);
        return PrintPackage(RecordPage);
    }

    IPdfSourcePtr m_halves;
    int m_sources = 0;
};

std::string Repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

TEST_F(PdfDriverPath, ADriverNameOfNoPathFailsBeforeAnyJob) {
    PrintAttribute record = Record({{2}});
    CopyName(record.driverName, (std::u16string(PDF_DRIVER_PRINTER_NAME) + u" ").c_str());
    JobRecorder recorder;
    EXPECT_FALSE(Print(record));
    EXPECT_EQ(TakeError(), (ErrorPair{ERRCAT_INTERNAL, ERRINT_NOT_FOUND}));
    EXPECT_EQ(recorder.Sequence(), "");
}

TEST_F(PdfDriverPath, ACancelledJobStartSkipsThePagesOfEveryJobAndTheRunGoesOn) {
    ASSERT_NO_FATAL_FAILURE(MakeMails(3, 1));
    const struct {
        const char* name;
        DWORD error;
        bool result;
        const char* sequence;
        ErrorPair pair;
        int cancelFlag;
    } cases[] = {
        {"cancelled by the user", ERROR_CANCELLED, true, "DFDFDF", kNoError, 1},
        {"insufficient buffer", ERROR_INSUFFICIENT_BUFFER, true, "DFDFDF", kNoError, 1},
        {"any other error: its cause", ERROR_ACCESS_DENIED, false, "D",
         ErrorPair{ERRCAT_SYSTEM, ERROR_ACCESS_DENIED}, 0},
        {"an error without a cause", ERROR_SUCCESS, false, "D", kJobCallFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pageProgress = {};
        JobRecorder recorder;
        recorder.Fail({JobCall::StartDoc, 1, SP_ERROR, c.error});
        EXPECT_EQ(Print(Record({{2}, {2}, {2}})), c.result);
        EXPECT_EQ(recorder.Sequence(), c.sequence);
        EXPECT_EQ(TakeError(), c.pair);
        EXPECT_EQ(GetCancelFlag(), c.cancelFlag);
        EXPECT_EQ(GetCancelFlag(), 0);
        EXPECT_TRUE(g_pageProgress.calls.empty());
    }
    // Without a failure each job prints its pages.
    JobRecorder recorder;
    EXPECT_TRUE(Print(Record({{2}, {2}, {2}})));
    EXPECT_EQ(recorder.Sequence(), Repeat("DRSERSEF", 3));
}

// The stopped job is dropped (so that it leaves no document), not ended.
TEST_F(PdfDriverPath, AStopDropsTheJobBeingPrintedAndTheNextJobStarts) {
    ASSERT_NO_FATAL_FAILURE(MakeMails(2, 3));
    g_pageProgress.stopAt = 3;
    JobRecorder recorder;
    InkCount stoppedPage;
    recorder.before = [&](JobCall call, HDC dc) {
        if (call == JobCall::AbortDoc && recorder.Calls().size() == 9) {
            stoppedPage = InkOnPage(dc, kPageMiddle);
        }
    };
    EXPECT_TRUE(Print(Record({{4}, {4}})));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(recorder.Sequence(), "DRSERSERSAD" + Repeat("RSE", 4) + "F");
    EXPECT_EQ(g_pageProgress.calls, (std::vector<std::pair<int, int>>{
                                        {1, 4}, {2, 4}, {3, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    // The started page was left empty.
    EXPECT_EQ(stoppedPage.painted, 0);
}

// Variable pattern 3 with duplex and the tail flag: a mail of 6 pages prints
// 4, the last on the envelope sheet, and the next mail's pages are on A4
// again; every job starts from the enclosure paper.
TEST_F(PdfDriverPath, PagesOfVariableMailsWithTheirPaperAndDuplex) {
    ASSERT_NO_FATAL_FAILURE(MakeMails(3, 5));
    PrintAttribute record = Record({{6, 6}, {6}});
    record.variablePattern = VARIABLEPATTERNTYPE_HEAD1_TAIL1;
    record.duplex = DUPLEXTYPE(1);
    record.tailFlag = 1;
    JobRecorder recorder;
    std::vector<PAPERSIZE> jobPapers;
    std::vector<SIZE> sheets;  // of the pages started, in device pixels
    recorder.after = [&](JobCall call, HDC dc) {
        if (call == JobCall::StartDoc) jobPapers.push_back(CurrentPrintContext()->attribute.paper);
        if (call == JobCall::StartPage) {
            sheets.push_back({GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT)});
        }
    };
    ASSERT_TRUE(Print(record));
    EXPECT_EQ(recorder.Sequence(), "D" + Repeat("RSE", 8) + "FD" + Repeat("RSE", 4) + "F");
    EXPECT_EQ(recorder.Calls().front().documentName, u"letters");

    const std::vector<const DEVMODEW*> resets = recorder.Resets();
    ASSERT_EQ(resets.size(), 12U);
    ASSERT_EQ(sheets.size(), 12U);
    for (std::size_t page = 0; page < resets.size(); ++page) {
        SCOPED_TRACE(page);
        const DEVMODEW& dm = *resets[page];
        const bool envelope = page % 4 == 3;
        EXPECT_EQ(dm.dmDuplex, DMDUP_VERTICAL);
        EXPECT_EQ(dm.dmPaperSize, envelope ? DMPAPER_USER : 9);
        if (envelope) {
            EXPECT_EQ(dm.dmPaperWidth, 2330);
            EXPECT_EQ(dm.dmPaperLength, 2960);
        }
        // 600 dpi: A4 4961 x 7016, the envelope 5504 x 6992.
        EXPECT_EQ(sheets[page].cx, envelope ? 5504 : 4961);
        EXPECT_EQ(sheets[page].cy, envelope ? 6992 : 7016);
    }
    ASSERT_EQ(jobPapers.size(), 2U);
    for (const PAPERSIZE& paper : jobPapers) {
        EXPECT_EQ(paper.code, PAPERSIZETYPE_A4);
        EXPECT_EQ(paper.width, 793.7);
    }
    // The record keeps its enclosure paper: printed again, the same record
    // prints the same pages.
    EXPECT_EQ(CurrentPrintContext()->attribute.paper.code, PAPERSIZETYPE_A4);
    const std::vector<piececore_test::RecordedCall> first = recorder.Calls();
    JobRecorder again;
    EXPECT_TRUE(PrintPackage(nullptr));
    EXPECT_EQ(TakeError(), kNoError);
    ASSERT_EQ(again.Calls().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again.Calls()[i].call, first[i].call) << i;
        EXPECT_EQ(again.Calls()[i].devMode, first[i].devMode) << i;
    }
}

// Common enclosures (pattern 1): two jobs, the first of two mails. A package
// failure is armed while some pages print: only a page that is composed then
// meets it.
TEST_F(PdfDriverPath, CommonEnclosurePagesAreComposedOncePerJob) {
    ASSERT_NO_FATAL_FAILURE(MakeMails(1, 3));
    ASSERT_NO_FATAL_FAILURE(MakeMails(2, 0));
    const std::string job1 = "D" + Repeat("RSE", 8) + "F";
    const struct {
        const char* name;
        int armAt;     // the StartPage after which the failure is armed
        int disarmAt;  // ... and disarmed (0: never)
        bool result;
        std::string sequence;
    } cases[] = {
        {"mail 2 replays the enclosure pages", 5, 8, true, job1 + "D" + Repeat("RSE", 4) + "F"},
        {"mail 2's envelope page is composed", 8, 0, false, "D" + Repeat("RSE", 7) + "RS"},
        {"job 2 composes its enclosure pages again", 9, 0, false, job1 + "DRS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintAttribute record = Record({{4, 4}, {4}});
        record.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
        JobRecorder recorder;
        int started = 0;
        recorder.after = [&](JobCall call, HDC) {
            if (call != JobCall::StartPage) return;
            ++started;
            if (started == c.armAt) {
                piececore_test::InjectFailure("ContentReference.GetFlag",
                                              piececore_test::kInjected);
            }
            if (started == c.disarmAt) piececore_test::InjectFailure(nullptr, S_OK);
        };
        EXPECT_EQ(Print(record), c.result);
        EXPECT_EQ(recorder.Sequence(), c.sequence);
        EXPECT_EQ(TakeError(), c.result ? kNoError : piececore_test::kPackageFailure);
        piececore_test::InjectFailure(nullptr, S_OK);
    }
}

// A PDF file of one A4 page showing a picture that claims 2147483647 x
// 2147483647 pixels, on which poppler aborts when it draws the page for
// print.
void WriteAbortingPage(const std::filesystem::path& path) {
    const std::string page = std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] ") +
                             "/Contents 4 0 R /Resources << /XObject << /Im1 5 0 R >> >> >>";
    const std::string picture =
        "/Type /XObject /Subtype /Image /Width 2147483647 /Height 2147483647 /ColorSpace "
        "/DeviceRGB /BitsPerComponent 8";
    testsupport::WriteFile(path, testsupport::pdf::FileOf({
                                     "<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     page,
                                     testsupport::pdf::Stream("", "q 100 0 0 100 0 0 cm /Im1 Do Q"),
                                     testsupport::pdf::Stream(picture, "abc"),
                                 }));
}

// A page that aborts poppler when it is printed fails the print with the
// viewer's drawing error, as a page drawn here fails, and leaves no
// document; the application goes on, and the next print writes its file.
TEST_F(PdfDriverPath, APageTheRendererCannotPrintFailsThePrintWithTheViewersError) {
    WriteAbortingPage(m_dir / "aborting.pdf");
    ASSERT_NO_FATAL_FAILURE(AppendPage(0, m_dir / "aborting.pdf", MAILPAGETYPE_ENCLOSURE, 0));
    ASSERT_NO_FATAL_FAILURE(MakePage(0, MAILPAGETYPE_ENVELOPE, m_halves));
    const std::filesystem::path documents = win32::LocationPath(win32::Location::Documents);
    std::filesystem::remove(documents / "letters.pdf");
    EXPECT_FALSE(Print(Record({{2}})));
    EXPECT_EQ(TakeError(),
              ErrorPair(ERRCAT_PDFVIEWER, static_cast<long>(AvsViewerSDK::ErrorCode::Drawing)));
    EXPECT_FALSE(std::filesystem::exists(documents / "letters.pdf"));

    ASSERT_NO_FATAL_FAILURE(MakeMails(1, 1));
    PrintAttribute record = Record({{2}});
    record.jobMailNumbers[1] = {2};
    EXPECT_TRUE(Print(record));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_TRUE(std::filesystem::exists(documents / "letters.pdf"));
}

// A pictured page (pattern 1, an enclosure page kept at its size in the
// middle of A4) whose metafile is larger than EmfMaxSize reaches the printer
// as a bitmap of the whole page: white where the metafile drew nothing.
TEST_F(PdfDriverPath, APagePictureOverTheLimitIsPrintedAsABitmap) {
    ASSERT_NO_FATAL_FAILURE(AppendPage(0, m_dir / "source.pdf", MAILPAGETYPE_ENCLOSURE, 1));
    ASSERT_NO_FATAL_FAILURE(AppendPage(0, m_dir / "source.pdf", MAILPAGETYPE_ENVELOPE, 0));
    // The metafile's size, recorded as the path records it.
    DWORD bytes = 0;
    {
        HDC reference = CreateDCW(u"WINSPOOL", PDF_DRIVER_PRINTER_NAME, nullptr, nullptr);
        ASSERT_NE(reference, nullptr);
        const PAPERSIZE a4 = *EnclosurePagePaper(PAPERSIZETYPE_A4);
        PagePictureCache pictures;
        EXPECT_TRUE(pictures.Record(1, reference, PictureAreaOf(reference, a4), [&](HDC dc) {
            return DrawLetter(dc, 1.0, 1, a4, 0, false, false, 0);
        }));
        bytes = pictures.MetafileBytes(1);
        DeleteDC(reference);
    }
    ASSERT_GT(bytes, 1U);
    const struct {
        const char* name;
        DWORD limit;
        bool bitmap;
    } cases[] = {{"one byte over the limit", bytes - 1, true}, {"at the limit", bytes, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteProfileStringW(u"Printing", u"EmfMaxSize",
                                        win32::Utf8ToUtf16(std::to_string(c.limit)).c_str()));
        PrintAttribute record = Record({{2}});
        record.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
        JobRecorder recorder;
        InkCount middle;
        InkCount corner;
        recorder.before = [&](JobCall call, HDC dc) {
            if (call != JobCall::EndPage || recorder.Calls().size() != 3) return;
            middle = InkOnPage(dc, kPageMiddle);
            corner = InkOnPage(dc, kPageCorner);
        };
        EXPECT_TRUE(Print(record));
        EXPECT_EQ(recorder.Sequence(), "DRSERSEF");
        EXPECT_GT(middle.coloured, 0);
        EXPECT_EQ(corner.painted > 0, c.bitmap);
    }
    ASSERT_TRUE(WriteProfileStringW(u"Printing", u"EmfMaxSize", nullptr));
}

// Address list (pattern 2): one blank envelope page for every mail, with an
// address mark. The mark shows the text of each mail's number: the first
// mail printed is mail 2, which has none; the second is mail 1.
TEST_F(PdfDriverPath, EnvelopeMarksShowTheTextsOfEachMailsNumber) {
    piececore_test::WriteBlankPagesPdf(m_dir / "blank.pdf", 1);
    ASSERT_NO_FATAL_FAILURE(AppendPage(0, m_dir / "blank.pdf", MAILPAGETYPE_ENVELOPE, 0));
    GRAPHICSOBJECTATTRIBUTE mark{};
    mark.type = GRAPHICSOBJECTTYPE_ADDRESS;
    mark.auxiliary = 0;  // column 1
    mark.region = REGIONTYPE_FRONT;
    mark.width = 20;
    mark.height = 20;
    mark.fillColor.none = 1;
    mark.penColor.none = 1;
    mark.matrix[0] = 1;
    mark.matrix[3] = 1;
    const std::u16string face = u"DejaVu Sans";
    face.copy(mark.font.faceName, face.size());
    mark.font.size = 16;
    mark.font.color = {255, 255, 0, 0, 0};
    const std::u16string text = u"HH";
    PrintAttribute record = Record({{1, 1}});
    record.docPattern = DOCPATTERNTYPE_ADDRESS_LIST;
    record.jobMailNumbers[1] = {2, 1};
    record.marks = {mark};
    record.markTexts = {{{1, text.c_str()}}, {}};

    // The mark's box on the front panel: (10.5 mm, 101.25 mm), 20 PIXEL96.
    constexpr RECT kMarkBox{248, 2391, 373, 2516};
    JobRecorder recorder;
    std::vector<InkCount> marks;
    recorder.before = [&](JobCall call, HDC dc) {
        if (call == JobCall::EndPage) marks.push_back(InkOnPage(dc, kMarkBox));
    };
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    EXPECT_TRUE(Print(record));
    // Nothing in the run changes the process's locale.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    EXPECT_EQ(TakeError(), kNoError);
    ASSERT_EQ(marks.size(), 2U);
    EXPECT_EQ(marks[0].coloured, 0);
    EXPECT_GT(marks[1].coloured, 0);
}

TEST_F(PdfDriverPath, FailuresEndTheRunWithoutEndingTheJob) {
    ASSERT_NO_FATAL_FAILURE(MakeMails(1, 1));
    const struct {
        const char* name;
        void (*change)(PrintAttribute&);
        piececore_test::ArmedFailure failure;  // occurrence 0: none
        std::string sequence;
        ErrorPair pair;
    } cases[] = {
        {"printer that cannot be opened",
         [](PrintAttribute& r) { CopyName(r.printerName, u"no such printer"); },
         {},
         "",
         kNoError},
        {"StartPage fails",
         nullptr,
         {JobCall::StartPage, 2, 0, ERROR_ACCESS_DENIED},
         "DRSERS",
         {ERRCAT_SYSTEM, ERROR_ACCESS_DENIED}},
        {"EndPage fails without a cause",
         nullptr,
         {JobCall::EndPage, 1, 0, ERROR_SUCCESS},
         "DRSE",
         kJobCallFailed},
        {"the job's end cannot hand the document over",
         nullptr,
         {JobCall::EndDoc, 1, SP_ERROR, ERROR_DISK_FULL},
         "DRSERSEF",
         {ERRCAT_SYSTEM, ERROR_DISK_FULL}},
        {"paper the printer refuses",
         [](PrintAttribute& r) { r.paper.code = PAPERSIZETYPE(8); },
         {},
         "D",
         kNoError},
        {"page missing from the package",
         [](PrintAttribute& r) { r.jobMailPageCounts[1] = {3}; },
         {},
         "DRSERSERS",
         piececore_test::kInvalidIndex},
        {"mail past the end of the mail numbers",
         [](PrintAttribute& r) {
             r.jobMailPageCounts[1] = {2, 2};
         },
         {},
         "DRSERSERS",
         kNoError},
        {"marks without a mail number",
         [](PrintAttribute& r) {
             r.jobMailNumbers.clear();
             r.marks.resize(1);
         },
         {},
         "DRSERS",
         kNoError},
        {"mark with an alignment out of range",
         [](PrintAttribute& r) {
             r.marks.resize(1);
             r.marks[0].horizontalAlignment = 3;
         },
         {},
         "DRSERS",
         {ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintAttribute record = Record({{2}});
        if (c.change != nullptr) c.change(record);
        JobRecorder recorder;
        if (c.failure.occurrence > 0) recorder.Fail(c.failure);
        EXPECT_FALSE(Print(record));
        EXPECT_EQ(recorder.Sequence(), c.sequence);
        EXPECT_EQ(TakeError(), c.pair);
    }
}

}  // namespace
