// Printing end to end through the platform's exports, read back from what
// the printers made: a package of three mails (enclosure pages and an
// envelope page each; on the envelope an address mark whose texts come from
// the package's address CSV) printed to the PDF driver's printer, to virtual
// QS, QT and QR printers and to a CUPS queue bound to a family (PDF files
// read with poppler, job logs, the PostScript a queue's file device
// received); and the envelope image's PDF page, rendered and probed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/heaptext.h"
#include "drawing/page_fixture.h"
#include "gdi/printdc.h"
#include "goldenmarks.h"
#include "package/packagecontext.h"
#include "pdf/pdf_fixture.h"
#include "pdf/pdfcache.h"
#include "piececore/addresscsv.h"
#include "piececore/envimage.h"
#include "piececore/import.h"
#include "piececore/package.h"
#include "piececore/printing.h"
#include "piececore/settings.h"
#include "platform_env.h"
#include "printing/envimage_fixture.h"
#include "printing/overlay.h"
#include "printing/print_record.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"
#include "testsupport/cupsd.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/printer_env.h"
#include "testsupport/smallfolder.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using piececore_test::ErrorPair;
using piececore_test::Ink;
using piececore_test::kNoError;
using piececore_test::MmTo96;
using piececore_test::Probe;
using piececore_test::SystemPath;
using piececore_test::TakeError;

// The mails' enclosure pages; each mail ends with its envelope page.
constexpr int kEnclosures[] = {2, 3, 2};
constexpr int kMails = static_cast<int>(std::size(kEnclosures));

// The address CSV: a name and a street per mail, in mail order.
constexpr char kAddresses[] =
    "Aoki Taro,12 Kita Lane\r\nBaba Jiro,34 Minami Road\r\nChiba Saburo,56 Nishi Street\r\n";
// The text of the text block mark, which shows no address.
constexpr char16_t kOwnText[] = u"PRIORITY";

// Sheets in points: A4, and the 233 x 296 mm envelope sheet.
constexpr double kA4Width = 595.28;
constexpr double kA4Length = 841.89;
constexpr double kEnvelopeWidth = 2330 * 72 / 254.0;
constexpr double kEnvelopeLength = 2960 * 72 / 254.0;

// "Mail m letter k" on enclosure page k of mail m, "Mail m envelope" on its
// envelope page (m and k from 1).
std::string PageText(int mail, int page) {
    const int enclosures = kEnclosures[mail - 1];
    return "Mail " + std::to_string(mail) +
           (page <= enclosures ? " letter " + std::to_string(page) : std::string(" envelope"));
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

using printertest::JobLogLine;
using printertest::PageSettingsField;
using printertest::ReadJobLog;

// What a family printer is told for each page of the jobs {1, 2} and {3}
// with duplex and the per-page tray map 1 -> tray 1, 2 -> tray 4, 3 ->
// tray 2 (mail 2's added blank page 4 automatic): the envelope's sheet or
// A4, the tray, and the page settings of the QS and QT printers.
struct FamilyPage {
    bool envelope;
    SHORT tray;                     // dmDefaultSource
    std::uint32_t number;           // 20: the running page number, across jobs
    std::uint32_t kind;             // 50: 1 drawn, 3 blank, 0 envelope
    std::uint32_t position;         // 51: 1 first, 0 middle, 2 last
    std::uint32_t enclosureTray;    // 57
    std::uint32_t enclosures;       // 40: the mail's, the blank page included
    std::uint32_t enclosuresBegun;  // 44
    std::uint32_t envelopeBegun;    // 36
};
const std::vector<FamilyPage> kJob1{
    {false, 258, 1, 1, 1, 1, 2, 1, 0}, {false, 257, 2, 1, 0, 4, 2, 2, 0},
    {true, 257, 3, 0, 2, 4, 2, 2, 1},  {false, 258, 4, 1, 1, 1, 4, 1, 0},
    {false, 257, 5, 1, 0, 4, 4, 2, 0}, {false, 259, 6, 1, 0, 2, 4, 3, 0},
    {false, 15, 7, 3, 0, 0, 4, 4, 0},  {true, 15, 8, 0, 2, 0, 4, 4, 1},
};
const std::vector<FamilyPage> kJob2{
    {false, 258, 9, 1, 1, 1, 2, 1, 0},
    {false, 257, 10, 1, 0, 4, 2, 2, 0},
    {true, 257, 11, 0, 2, 4, 2, 2, 1},
};

struct Family {
    const char* name;
    const char16_t* driver;
    bool pageSettings;  // QS and QT; QR has its settings block
    std::uint32_t byte63, byte66, byte67;
};

// The QR settings block as the family record below makes it, by offset.
const std::map<int, std::uint32_t> kQrBlock{
    {560, 2},  {856, 1},  {860, 0},  {876, 2},  {1048, 0}, {1080, 1}, {2612, 0},
    {3140, 0}, {3308, 1}, {3312, 0}, {3316, 4}, {3320, 0}, {3324, 1}, {3328, 0},
    {3332, 5}, {3336, 1}, {3340, 1}, {3344, 0}, {3348, 0}, {3352, 7},
};

void ExpectPageSettings(const JobLogLine& line, const FamilyPage& page, const Family& family,
                        std::uint32_t mails, std::uint32_t pages) {
    const auto found = line.find("page-settings");
    ASSERT_NE(found, line.end());
    const std::string& hex = found->second;
    EXPECT_EQ(hex.size(), 58U * 2);
    const struct {
        int offset;
        int bytes;
        std::uint32_t value;
    } fields[] = {
        {14, 2, 3},
        {16, 1, 4},
        {20, 4, page.number},
        {24, 4, mails},
        {28, 4, pages},
        {32, 4, 1},
        {36, 4, page.envelopeBegun},
        {40, 4, page.enclosures},
        {44, 4, page.enclosuresBegun},
        {49, 1, 1},  // duplex
        {50, 1, page.kind},
        {51, 1, page.position},
        {54, 1, 0},  // the 233 x 296 envelope
        {55, 1, 0},  // A4
        {56, 1, 5},  // the envelope's tray
        {57, 1, page.enclosureTray},
        {58, 1, 1},  // mixed trays
        {63, 1, family.byte63},
        {66, 1, family.byte66},
        {67, 1, family.byte67},
        {68, 1, 0xFD},  // scale 0: -3
        {69, 1, 6},     // media
    };
    for (const auto& field : fields) {
        EXPECT_EQ(PageSettingsField(hex, field.offset, field.bytes), field.value)
            << "offset " << field.offset;
    }
}

void ExpectJobLog(const fs::path& path, const Family& family, const std::vector<FamilyPage>& pages,
                  std::uint32_t mails) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<JobLogLine> lines = ReadJobLog(path);
    ASSERT_EQ(lines.size(), pages.size() + 1);
    EXPECT_EQ(lines[0].at("document"), "E2E%20family");
    EXPECT_EQ(lines[0].at("pages"), std::to_string(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "page " << i + 1);
        const JobLogLine& line = lines[i + 1];
        const FamilyPage& page = pages[i];
        EXPECT_EQ(line.at("page"), std::to_string(i + 1));
        // The envelope sheet: a user size on the QS and QT printers, the
        // envelope's own code on the QR printer.
        const char* envelope = family.pageSettings ? "256" : "261";
        EXPECT_EQ(line.at("paper"), page.envelope ? envelope : "9");
        EXPECT_EQ(line.at("width"), page.envelope ? "2330" : "2100");
        EXPECT_EQ(line.at("length"), page.envelope ? "2960" : "2970");
        if (family.pageSettings) {
            EXPECT_EQ(line.at("tray"), std::to_string(page.tray));
            ExpectPageSettings(line, page, family, mails, static_cast<std::uint32_t>(pages.size()));
            continue;
        }
        // QR: one tray for the job, media and duplex from the record, and
        // the settings block as written before the first job.
        EXPECT_EQ(line.at("tray"), lines[1].at("tray"));
        EXPECT_EQ(line.at("media"), "261");
        EXPECT_EQ(line.at("duplex"), "2");
        EXPECT_EQ(line.count("page-settings"), 0U);
        for (const auto& [offset, value] : kQrBlock) {
            const std::string key = "qr." + std::to_string(offset);
            EXPECT_EQ(line.count(key) != 0 ? line.at(key) : "none", std::to_string(value)) << key;
        }
    }
}

// One package for the suite: the mails, the address CSV stored in it and
// its rows as read back from it.
class PrintEndToEnd : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<testsupport::TempDir>();
        ASSERT_NO_FATAL_FAILURE(piececore_test::StartPlatform());
        s_package = CreatePackage();
        ASSERT_NE(s_package, nullptr);
        ASSERT_NO_FATAL_FAILURE(MakeMails());
        ASSERT_NO_FATAL_FAILURE(StoreAndReadAddresses());
        piececore_test::SkipPagePauses(true);
    }
    static void TearDownTestSuite() {
        piececore_test::SkipPagePauses(false);
        ClearOpenPdfCache();
        if (s_package != nullptr) {
            EXPECT_TRUE(ClosePackage(s_package));
        }
        s_package = nullptr;
        s_rows.clear();
        s_dir.reset();
        TakeError();
    }

    void SetUp() override {
        ASSERT_NE(s_package, nullptr);
        ASSERT_EQ(s_rows.size(), static_cast<std::size_t>(kMails));
        printertest::UseNoCups(s_dir->path());
    }

    // Every page of the mails shows its own page of one PDF, fitted to the
    // paper.
    static void MakeMails() {
        std::vector<std::string> texts;
        for (int mail = 1; mail <= kMails; ++mail) {
            for (int page = 1; page <= kEnclosures[mail - 1] + 1; ++page) {
                texts.push_back(PageText(mail, page));
            }
        }
        std::vector<piececore_test::PdfPage> pages;
        for (const std::string& text : texts) pages.push_back({200, 280, text.c_str()});
        const fs::path pdf = *s_dir / "letters.pdf";
        ASSERT_NO_FATAL_FAILURE(piececore_test::WritePagesPdf(pdf, pages));
        IPdfSourcePtr source;
        ASSERT_EQ(GetPdfSourceList()->AddSource(u"letters", SystemPath(pdf).c_str(), &source),
                  S_OK);
        ASSERT_EQ(source->SetPageCount(static_cast<LONG>(pages.size())), S_OK);
        USHORT pdfPage = 0;
        for (int mail = 0; mail < kMails; ++mail) {
            for (int page = 0; page <= kEnclosures[mail]; ++page) {
                const MAILPAGETYPE kind =
                    page < kEnclosures[mail] ? MAILPAGETYPE_ENCLOSURE : MAILPAGETYPE_ENVELOPE;
                ASSERT_NO_FATAL_FAILURE(
                    piececore_test::AppendSourcePage(mail, source, kind, ++pdfPage));
            }
        }
    }

    // The CSV stored as the package's address data and written back out,
    // then read as the application reads it: a row per mail.
    static void StoreAndReadAddresses() {
        const fs::path csv = *s_dir / "addresses.csv";
        testsupport::WriteFile(csv, kAddresses);
        void* doc = CreateImportDoc(SystemPath(csv).c_str());
        ASSERT_NE(doc, nullptr);
        const bool imported = ImportAddressCsv(doc, STRING_CODE_UTF8, nullptr);
        DeteleImportDoc(doc);
        ASSERT_TRUE(imported);
        const std::u16string out = SystemPath(*s_dir / "stored.csv");
        WCHAR* path = const_cast<WCHAR*>(out.c_str());
        ASSERT_TRUE(GetCsvData(path));
        for (std::string line : Split(testsupport::ReadFile(*s_dir / "stored.csv"), '\n')) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::u16string>& row = s_rows.emplace_back();
            for (const std::string& field : Split(line, ',')) {
                row.push_back(win32::Utf8ToUtf16(field));
            }
        }
    }

    // The record of these jobs (lists of mails by number, from 1, in
    // package order) with two marks on the front panel: the street of the
    // mail's row (column 2), and under it a text block of its own text.
    static PrintAttribute Record(std::u16string_view document, std::u16string_view printer,
                                 std::u16string_view driver,
                                 const std::vector<std::vector<int>>& jobs) {
        std::vector<std::vector<int>> pageCounts;
        for (const std::vector<int>& job : jobs) {
            std::vector<int>& counts = pageCounts.emplace_back();
            for (const int mail : job) counts.push_back(kEnclosures[mail - 1] + 1);
        }
        PrintAttribute record = piececore_test::JobsRecord(document, printer, driver, pageCounts);
        record.marks = {Mark(GRAPHICSOBJECTTYPE_ADDRESS, 1, 60, nullptr),
                        Mark(GRAPHICSOBJECTTYPE_TEXTBLOCK, 0, 200, kOwnText)};
        for (const std::vector<std::u16string>& row : s_rows) {
            std::map<int, const WCHAR*>& texts = record.markTexts.emplace_back();
            for (std::size_t column = 0; column < row.size(); ++column) {
                texts[static_cast<int>(column) + 1] = row[column].c_str();
            }
        }
        return record;
    }

    // The record of the family prints: duplex, trays by page and the
    // options in which the families' settings differ.
    static PrintAttribute FamilyRecord(std::u16string_view document, std::u16string_view printer,
                                       std::u16string_view driver,
                                       const std::vector<std::vector<int>>& jobs) {
        PrintAttribute record = Record(document, printer, driver, jobs);
        record.duplex = DUPLEXTYPE(1);
        record.pageTrays = {{1, 1}, {2, 4}, {3, 2}};
        record.firstPageTray = 4;
        record.envelopeTray = 5;
        record.media = 6;
        record.controllerOption1584 = 1;
        record.controllerOption1596 = 1;
        record.controllerOption1600 = 5;
        record.controllerOption1788 = 1;
        return record;
    }

    static GRAPHICSOBJECTATTRIBUTE Mark(GRAPHICSOBJECTTYPE type, UINT column, double y,
                                        const char16_t* text) {
        GRAPHICSOBJECTATTRIBUTE mark{};
        mark.type = type;
        mark.auxiliary = column;
        mark.region = REGIONTYPE_FRONT;
        mark.x = 60;
        mark.y = y;
        mark.width = 500;
        mark.height = 60;
        mark.fillColor.none = 1;
        mark.penColor.none = 1;
        mark.matrix[0] = 1;
        mark.matrix[3] = 1;
        const std::u16string face = u"DejaVu Sans";
        face.copy(mark.font.faceName, face.size());
        mark.font.size = 20;
        mark.font.color = {255, 0, 0, 0, 0};
        mark.text = const_cast<WCHAR*>(text);
        return mark;
    }

    static std::string Street(int mail) { return win32::Utf16ToUtf8(s_rows[mail - 1][1]); }

    // What poppler reads on the pages of these mails (in print order): each
    // page at its sheet's size; an enclosure page shows its own page; an
    // envelope page its own page, its mail's street (and no other mail's)
    // and the text block's own text. blankAfter: the mails whose enclosure
    // pages end with an added blank page.
    static void ExpectMailPages(const testsupport::PdfFacts& pdf, const std::vector<int>& mails,
                                const std::vector<int>& blankAfter = {}) {
        const auto blank = [&](int mail) {
            return std::find(blankAfter.begin(), blankAfter.end(), mail) != blankAfter.end();
        };
        int pages = 0;
        for (const int mail : mails) pages += kEnclosures[mail - 1] + (blank(mail) ? 1 : 0) + 1;
        ASSERT_EQ(pdf.pages, pages);
        std::size_t at = 0;
        for (const int mail : mails) {
            const int printed = kEnclosures[mail - 1] + (blank(mail) ? 1 : 0) + 1;
            for (int page = 1; page <= printed; ++page, ++at) {
                SCOPED_TRACE(testing::Message() << "mail " << mail << ", page " << page);
                const bool envelope = page == printed;
                const std::string& text = pdf.texts[at];
                EXPECT_NEAR(pdf.sizes[at].first, envelope ? kEnvelopeWidth : kA4Width, 0.5);
                EXPECT_NEAR(pdf.sizes[at].second, envelope ? kEnvelopeLength : kA4Length, 0.5);
                if (blank(mail) && page == printed - 1) {
                    EXPECT_EQ(text, "");
                    continue;
                }
                const int shown = envelope ? kEnclosures[mail - 1] + 1 : page;
                EXPECT_NE(text.find(PageText(mail, shown)), std::string::npos) << text;
                for (int other = 1; other <= kMails; ++other) {
                    const bool found = text.find(Street(other)) != std::string::npos;
                    EXPECT_EQ(found, envelope && other == mail) << Street(other) << "\n" << text;
                }
                EXPECT_EQ(text.find("PRIORITY") != std::string::npos, envelope) << text;
            }
        }
    }

    static std::unique_ptr<testsupport::TempDir> s_dir;
    static PackageHandle s_package;
    static std::vector<std::vector<std::u16string>> s_rows;
};

std::unique_ptr<testsupport::TempDir> PrintEndToEnd::s_dir;
PackageHandle PrintEndToEnd::s_package = nullptr;
std::vector<std::vector<std::u16string>> PrintEndToEnd::s_rows;

TEST_F(PrintEndToEnd, ThePdfDriversPrinterWritesEveryPageAtItsSizeWithItsMailsAddress) {
    const fs::path output =
        fs::path(win32::LocationPath(win32::Location::Documents)) / "E2E letters.pdf";
    std::error_code ec;
    fs::remove(output, ec);
    SetPrintingAttribute(
        Record(u"E2E letters", PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME, {{1, 2, 3}}));
    ASSERT_TRUE(PrintPackage(nullptr));
    EXPECT_EQ(TakeError(), kNoError);
    ExpectMailPages(testsupport::ReadPdf(output), {1, 2, 3});
    fs::remove(output, ec);
}

// The names in a folder, hidden ones too.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

fs::path DocumentsFolder() {
    return win32::LocationPath(win32::Location::Documents);
}

// The same record printed twice gives the same document twice.
TEST_F(PrintEndToEnd, TheSameRecordPrintsTheSameDocumentAgain) {
    const fs::path documents = DocumentsFolder();
    fs::remove_all(documents);
    SetPrintingAttribute(
        Record(u"E2E again", PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME, {{1, 2}}));
    ASSERT_TRUE(PrintPackage(nullptr));
    EXPECT_TRUE(PrintPackage(nullptr));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(Names(documents), (std::vector<std::string>{"E2E again (2).pdf", "E2E again.pdf"}));
    const testsupport::PdfFacts first = testsupport::ReadPdf(documents / "E2E again.pdf");
    const testsupport::PdfFacts second = testsupport::ReadPdf(documents / "E2E again (2).pdf");
    ExpectMailPages(first, {1, 2});
    EXPECT_EQ(second.pages, first.pages);
    EXPECT_EQ(second.sizes, first.sizes);
    EXPECT_EQ(second.texts, first.texts);
    fs::remove_all(documents);
}

// What the progress callback answers: 1 (stop) from a call on, as the
// progress dialog's Cancel does; 0 never.
int g_pageCalls = 0;
int g_cancelFrom = 0;
// Run at the call g_actAt, before the answer.
int g_actAt = 0;
void (*g_act)() = nullptr;
ULONG CancelFrom(int /*done*/, int /*total*/) {
    ++g_pageCalls;
    if (g_pageCalls == g_actAt && g_act != nullptr) g_act();
    return g_cancelFrom != 0 && g_pageCalls >= g_cancelFrom ? 1 : 0;
}

// Cancel on page 2 of the second of three jobs: the first job's document
// stays; the cancelled jobs leave nothing.
TEST_F(PrintEndToEnd, ACancelledRunLeavesOnlyTheDocumentsOfTheJobsItFinished) {
    const fs::path documents = DocumentsFolder();
    fs::remove_all(documents);
    SetPrintingAttribute(
        Record(u"E2E cancel", PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME, {{1}, {2}, {3}}));
    g_pageCalls = 0;
    g_cancelFrom = kEnclosures[0] + 1 + 2;  // job 1's pages, then job 2's second
    EXPECT_TRUE(PrintPackage(CancelFrom));
    g_cancelFrom = 0;
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(Names(documents), std::vector<std::string>{"E2E cancel.pdf"});
    ExpectMailPages(testsupport::ReadPdf(documents / "E2E cancel.pdf"), {1});
    fs::remove_all(documents);
}

// A job that cannot be handed over fails the run with its cause, the error
// box's pair, and leaves no file: the documents folder gone while the job
// prints, full, or read-only.
TEST_F(PrintEndToEnd, AJobThatCannotBeHandedOverFailsWithItsCause) {
    const fs::path documents = DocumentsFolder();
    fs::remove_all(documents);
    const PrintAttribute record =
        Record(u"E2E lost", PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME, {{1, 2}});
    {
        SCOPED_TRACE("the folder removed while the job prints");
        fs::create_directories(documents);
        SetPrintingAttribute(record);
        g_pageCalls = 0;
        g_actAt = 2;
        g_act = [] { fs::remove_all(DocumentsFolder()); };
        EXPECT_FALSE(PrintPackage(CancelFrom));
        g_act = nullptr;
        EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, ERROR_PATH_NOT_FOUND));
        EXPECT_FALSE(fs::exists(documents));
    }
    for (const bool readOnly : {false, true}) {
        const testsupport::SmallFolder small(documents, 4096, readOnly);
        SCOPED_TRACE(testing::Message() << (readOnly ? "read-only, " : "full, ") << small.Kind());
        // Without a read-only mount, root writes where the folder's mode forbids.
        if (readOnly && !small.Mounted() && ::geteuid() == 0) continue;
        SetPrintingAttribute(record);
        EXPECT_FALSE(PrintPackage(nullptr));
        const ErrorPair pair = TakeError();
        EXPECT_EQ(pair.first, ERRCAT_SYSTEM);
        if (small.Mounted() || readOnly) {
            EXPECT_EQ(pair.second, readOnly ? ERROR_ACCESS_DENIED : ERROR_DISK_FULL);
        }
        EXPECT_EQ(Names(documents), std::vector<std::string>{});
    }
    fs::remove_all(documents);
}

// The screen's golden image of a vertical address block: the record drawn
// at 96 dpi with a margin of 12 pixels around it (the document's tests).
constexpr int kGoldenMargin = 12;
GRAPHICSOBJECTATTRIBUTE VerticalAddressBlock(std::u16string& text) {
    text = u"東京都千代田区1-2 ABC様";
    return goldenmarks::RedAddressBlock(0, 0, 90, 320, 24, true, text);
}

// The grey level of a 0x..RRGGBB pixel.
int Grey(std::uint32_t rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

// The share of the inked 3 x 3 cells (in either picture) whose mean grey
// levels differ by more than a third of the scale: glyphs drawn alike by two
// renderers differ at their edges only, a glyph on its side in whole cells.
double DifferingCells(const testsupport::PdfPicture& print, int left, int top,
                      cairo_surface_t* screen) {
    const int width = cairo_image_surface_get_width(screen);
    const int height = cairo_image_surface_get_height(screen);
    const int stride = cairo_image_surface_get_stride(screen);
    const unsigned char* data = cairo_image_surface_get_data(screen);
    const auto screenAt = [&](int x, int y) {
        return *reinterpret_cast<const std::uint32_t*>(
            data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4);
    };
    constexpr int kCell = 3;
    int cells = 0;
    int differing = 0;
    for (int y = 0; y + kCell <= height; y += kCell) {
        for (int x = 0; x + kCell <= width; x += kCell) {
            int printed = 0;
            int shown = 0;
            for (int dy = 0; dy < kCell; ++dy) {
                for (int dx = 0; dx < kCell; ++dx) {
                    printed += Grey(print.At(left + x + dx, top + y + dy));
                    shown += Grey(screenAt(x + dx, y + dy));
                }
            }
            constexpr int kInked = 200 * kCell * kCell;
            if (printed >= kInked && shown >= kInked) continue;
            ++cells;
            differing += std::abs(printed - shown) > 85 * kCell * kCell ? 1 : 0;
        }
    }
    return cells > 0 ? static_cast<double>(differing) / cells : 1.0;
}

// The marks printed on one envelope page (233 x 296) to PDF by the PDF
// driver's printer as the document's title, and that page rendered at 96 dpi;
// offset is where the page's pixels start on the sheet (its printable area).
testsupport::PdfPicture PrintMarks(const char16_t* title,
                                   std::vector<GRAPHICSOBJECTATTRIBUTE>& marks, POINT& offset) {
    HDC dc = CreateDCW(nullptr, PDF_DRIVER_PRINTER_NAME, nullptr, nullptr);
    if (dc == nullptr) {
        ADD_FAILURE() << "no PDF printer";
        return {};
    }
    const DOCINFOW info{sizeof(DOCINFOW), title, nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(dc, &info), 0);
    EXPECT_GT(StartPage(dc), 0);
    for (GRAPHICSOBJECTATTRIBUTE& mark : marks) {
        EXPECT_TRUE(
            DrawOverlayMark(dc, &mark, false, false, {PAPERSIZETYPE_ENVELOPE_233X296, 0, 0}));
    }
    const double dpi = GetDeviceCaps(dc, LOGPIXELSX);
    offset.x = std::lround(GetDeviceCaps(dc, PHYSICALOFFSETX) * 96 / dpi);
    offset.y = std::lround(GetDeviceCaps(dc, PHYSICALOFFSETY) * 96 / dpi);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    const fs::path file = DocumentsFolder() / (win32::Utf16ToUtf8(title) + ".pdf");
    return testsupport::RenderPdfPage(file, 0, 96);
}

// The screen's golden image of the document's tests, which the print at
// (left, top) of the sheet is compared with.
void ExpectPrintedAsShown(const testsupport::PdfPicture& print, POINT offset, int left, int top,
                          const char* golden) {
    const std::string path = (testsupport::EnvironmentPath("SCREEN_GOLDEN_DIR") / golden).string();
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> screen(
        cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(screen.get()), CAIRO_STATUS_SUCCESS) << path;
    left += offset.x;
    top += offset.y;
    ASSERT_LE(left + cairo_image_surface_get_width(screen.get()), print.width);
    ASSERT_LE(top + cairo_image_surface_get_height(screen.get()), print.height);
    EXPECT_LT(DifferingCells(print, left, top, screen.get()), 0.05) << path;
}

// A vertical Japanese address block printed to PDF looks as the screen
// draws it: upright CJK characters, the Latin runs turned with the line.
TEST_F(PrintEndToEnd, AVerticalAddressBlockPrintsAsTheScreenDrawsIt) {
    const fs::path documents = DocumentsFolder();
    fs::remove_all(documents);
    std::u16string text;
    std::vector<GRAPHICSOBJECTATTRIBUTE> marks{VerticalAddressBlock(text)};
    // At 96 dpi the block's corner on the page: (100, 400) pixels.
    marks[0].x = 100 - MmTo96(10.5);
    marks[0].y = 400 - MmTo96(3 + 98.25);
    POINT offset{};
    const testsupport::PdfPicture print = PrintMarks(u"E2E vertical", marks, offset);
    ExpectPrintedAsShown(print, offset, 100 - kGoldenMargin, 400 - kGoldenMargin,
                         "vertical-address-96.png");
    fs::remove_all(documents);
}

// Small blocks of each writing direction, turn and alignment print as the
// screen draws them (the document's golden grid: a row for each direction,
// horizontal then vertical, and turn 0, 90, 180, 270; a column for each
// alignment, horizontal + 3 x vertical).
TEST_F(PrintEndToEnd, TurnedAndAlignedBlocksPrintAsTheScreenDrawsThem) {
    constexpr int kBox = 64, kPitch = 80, kColumns = 9, kRows = 8;
    constexpr int kLeft = 20, kTop = 20;  // the grid's corner on the page
    const fs::path documents = DocumentsFolder();
    fs::remove_all(documents);
    std::u16string text = u"Ab東";
    std::vector<GRAPHICSOBJECTATTRIBUTE> marks;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            GRAPHICSOBJECTATTRIBUTE& mark = marks.emplace_back(goldenmarks::RedAddressBlock(
                kLeft + kGoldenMargin + column * kPitch - MmTo96(10.5),
                kTop + kGoldenMargin + row * kPitch - MmTo96(3 + 98.25), kBox, kBox, 16,
                row / 4 != 0, text, 90 * (row % 4)));
            mark.horizontalAlignment = column % 3;
            mark.verticalAlignment = column / 3;
        }
    }
    ASSERT_EQ(marks.size(), static_cast<std::size_t>(kRows * kColumns));
    POINT offset{};
    const testsupport::PdfPicture print = PrintMarks(u"E2E turned", marks, offset);
    ExpectPrintedAsShown(print, offset, kLeft, kTop, "turned-text-96.png");
    fs::remove_all(documents);
}

TEST_F(PrintEndToEnd, FamilyPrintersLogWhatEachPageWasToldAndWriteEachPageAtItsSize) {
    const Family families[] = {
        {"QS", u"ORVEX VELTRIM QS5250", true, 1, 1, 0},
        {"QT", u"ORVEX Huemark QT7150", true, 2, 0, 5},
        {"QR", u"ORVEX VELTRIM QR100", false, 0, 0, 0},
    };
    std::string config;
    for (const Family& family : families) {
        config += "[printer E2E " + std::string(family.name) +
                  "]\ndriver = " + win32::Utf16ToUtf8(family.driver) +
                  "\noutput = " + (*s_dir / family.name).string() + "\n";
    }
    printertest::WritePrintersConfig(config);
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        const std::u16string printer = u"E2E " + win32::Utf8ToUtf16(family.name);
        SetPrintingAttribute(FamilyRecord(u"E2E family", printer, family.driver, {{1, 2}, {3}}));
        ASSERT_TRUE(PrintPackage(nullptr));
        EXPECT_EQ(TakeError(), kNoError);

        // Each job its own files, the second under the next free name.
        const fs::path folder = *s_dir / family.name;
        ExpectJobLog(folder / "E2E family.log", family, kJob1, 2);
        ExpectJobLog(folder / "E2E family (2).log", family, kJob2, 1);
        ExpectMailPages(testsupport::ReadPdf(folder / "E2E family.pdf"), {1, 2}, {2});
        ExpectMailPages(testsupport::ReadPdf(folder / "E2E family (2).pdf"), {3});
    }
    printertest::RemovePrintersConfig();
}

// The page sizes a PostScript job sets, page by page, in points: cairo's
// page setup sets each page's size ("<width> <length> cairo_set_page_size").
std::vector<std::pair<double, double>> PostScriptPageSizes(const std::string& ps) {
    std::vector<std::pair<double, double>> sizes;
    bool inPage = false;
    for (const std::string& line : Split(ps, '\n')) {
        if (line.starts_with("%%Page: ")) inPage = true;
        if (!inPage || !line.ends_with(" cairo_set_page_size")) continue;
        std::stringstream numbers(line);
        double width = 0;
        double length = 0;
        numbers >> width >> length;
        sizes.emplace_back(width, length);
    }
    return sizes;
}

// What a PostScript job's pages set up, page by page: the text from each
// "%%Page:" comment to its "%%EndPageSetup".
std::vector<std::string> PostScriptPageSetups(const std::string& ps) {
    std::vector<std::string> setups;
    for (std::size_t at = ps.find("%%Page: "); at != std::string::npos;
         at = ps.find("%%Page: ", at + 1)) {
        setups.push_back(ps.substr(at, ps.find("%%EndPageSetup", at) - at));
    }
    return setups;
}

// The sources of the bound queue's PPD beyond Upper, Lower and Manual, and
// the choices its [queue] section gives the QS family's bins and media.
const std::vector<std::string> kMoreSources{"Fourth", "Envelope"};
constexpr char kBoundQueueSection[] =
    "[queue bound]\n"
    "input-slot.258 = Upper\ninput-slot.259 = Lower\ninput-slot.15 = Manual\n"
    "input-slot.257 = Fourth\ninput-slot.261 = Envelope\n"
    "media-type.261 = Labels\nmedia-type.268 = Plain\n";
// The MediaPosition of each choice (its place in the PPD).
const std::map<SHORT, int> kSourcePositions{{258, 0}, {259, 1}, {15, 2}, {257, 3}, {261, 4}};
// The envelope's tray 5 is bin 261.
constexpr SHORT kEnvelopeBin = 261;

// A CUPS queue whose make-and-model binds it to the QS family is printed by
// the QS path: the whole job reaches the queue's file device as PostScript,
// every page on its own paper and from its own tray: each enclosure page's
// (from the per-page tray map), the envelope's tray on envelope pages, as
// the queue's section maps the family's bins to the PPD's sources; the
// enclosure media (6, the driver's media type 261) likewise, and the
// envelope pages' default media.
TEST_F(PrintEndToEnd, ACupsQueueBoundToAFamilyReceivesEveryPageOnItsPaperFromItsTray) {
    printertest::PrivateCupsd cupsd(s_dir->path());
    std::string reason;
    ASSERT_TRUE(cupsd.Start(reason)) << reason;
    const fs::path device = *s_dir / "bound.ps";
    ASSERT_TRUE(cupsd.AddQueue("bound", "file://" + device.string(), "ORVEX VELTRIM QS5250",
                               "Bound queue", kMoreSources))
        << cupsd.Log();
    printertest::WritePrintersConfig(kBoundQueueSection);
    SetPrintingAttribute(
        FamilyRecord(u"E2E queue", u"bound", u"ORVEX VELTRIM QS5250", {{1, 2, 3}}));
    ASSERT_TRUE(PrintPackage(nullptr));
    EXPECT_EQ(TakeError(), kNoError);
    printertest::RemovePrintersConfig();

    const std::string ps = printertest::FiledJob("bound", device);
    const std::vector<std::pair<double, double>> sizes = PostScriptPageSizes(ps);
    const std::vector<std::string> setups = PostScriptPageSetups(ps);
    std::vector<FamilyPage> pages = kJob1;
    pages.insert(pages.end(), kJob2.begin(), kJob2.end());
    ASSERT_EQ(sizes.size(), pages.size()) << cupsd.Log();
    ASSERT_EQ(setups.size(), pages.size()) << ps;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "page " << i + 1 << "\n" << setups[i]);
        const bool envelope = pages[i].envelope;
        // Whole points, rounded up.
        EXPECT_NEAR(sizes[i].first, envelope ? kEnvelopeWidth : kA4Width, 1);
        EXPECT_NEAR(sizes[i].second, envelope ? kEnvelopeLength : kA4Length, 1);
        const int position = kSourcePositions.at(envelope ? kEnvelopeBin : pages[i].tray);
        for (const auto& [bin, other] : kSourcePositions) {
            const std::string code = "<</MediaPosition " + std::to_string(other) + ">>";
            EXPECT_EQ(setups[i].find(code) != std::string::npos, other == position) << code;
        }
        // A setting the page does not name stays as the page before left it:
        // envelope pages (the driver's default media, 268) ask for Plain.
        EXPECT_NE(setups[i].find(envelope ? "<</MediaType (Plain)>>" : "<</MediaType (Labels)>>"),
                  std::string::npos);
    }
}

// The queues of the three families on one private server, each with a PPD
// of its family's make and model that has the envelope sheet among its
// papers, each writing what it receives to a file.
const printertest::PpdPaper kEnvelopeSheet{"Env233x296", 660, 839};
constexpr char kFamilyQueueChoices[] =
    "input-slot.258 = Upper\ninput-slot.259 = Lower\ninput-slot.15 = Manual\n"
    "input-slot.257 = Fourth\ninput-slot.261 = Envelope\n"
    "media-type.261 = Labels\nmedia-type.268 = Plain\n";

struct FamilyQueue {
    const char* name;
    const char* makeAndModel;
    // The slot of each page of mails 1 and 2, in print order (mail 2 ends
    // its enclosures with the added blank back page).
    std::vector<std::string> slots;
};
const FamilyQueue kFamilyQueues[] = {
    {"qs",
     "ORVEX VELTRIM QS5250",
     {"Upper", "Fourth", "Envelope", "Upper", "Fourth", "Lower", "Manual", "Envelope"}},
    {"qt",
     "ORVEX Huemark QT7150",
     {"Upper", "Fourth", "Envelope", "Upper", "Fourth", "Lower", "Manual", "Envelope"}},
    // The QR family takes the enclosure tray of the record for every
    // enclosure page.
    {"qr",
     "ORVEX VELTRIM QR100",
     {"Fourth", "Fourth", "Envelope", "Fourth", "Fourth", "Fourth", "Fourth", "Envelope"}},
};
// Pages 3 and 8 are the envelope pages.
constexpr bool kEnvelopePages[] = {false, false, true, false, false, false, false, true};

// The features of each page of a job a queue received, as its filter set
// them up ("%%BeginFeature: *Option Choice" between one "%%Page:" and the
// next): option to choice. Features of the document's setup come first,
// as page 0.
std::vector<std::map<std::string, std::string>> PageFeatures(const std::string& ps) {
    std::vector<std::map<std::string, std::string>> pages(1);
    for (const std::string& line : Split(ps, '\n')) {
        if (line.starts_with("%%Page: ")) pages.emplace_back();
        constexpr std::string_view kFeature = "%%BeginFeature: *";
        if (!line.starts_with(kFeature)) continue;
        std::stringstream words(line.substr(kFeature.size()));
        std::string option;
        std::string choice;
        words >> option >> choice;
        pages.back()[option] = choice;
    }
    return pages;
}

class QueueEndToEnd : public PrintEndToEnd {
protected:
    void SetUp() override {
        PrintEndToEnd::SetUp();
        m_cupsd = std::make_unique<printertest::PrivateCupsd>(s_dir->path());
        std::string reason;
        ASSERT_TRUE(m_cupsd->Start(reason)) << reason;
        std::string config;
        for (const FamilyQueue& queue : kFamilyQueues) {
            ASSERT_TRUE(m_cupsd->AddQueue(queue.name, "file://" + Device(queue.name).string(),
                                          queue.makeAndModel, queue.name, kMoreSources,
                                          {kEnvelopeSheet}))
                << m_cupsd->Log();
            config += "[queue " + std::string(queue.name) + "]\n" + kFamilyQueueChoices;
        }
        printertest::WritePrintersConfig(config);
    }
    void TearDown() override {
        printertest::RemovePrintersConfig();
        m_cupsd.reset();
    }

    static fs::path Device(const std::string& queue) { return *s_dir / (queue + ".ps"); }

    // Mails 1 and 2 in one job, duplex on the long edge, three copies.
    static PrintAttribute QueueRecord(const FamilyQueue& queue) {
        const std::u16string name = win32::Utf8ToUtf16(queue.name);
        PrintAttribute record =
            FamilyRecord(u"E2E copies", name, win32::Utf8ToUtf16(queue.makeAndModel), {{1, 2}});
        record.copies = 3;
        return record;
    }

    std::unique_ptr<printertest::PrivateCupsd> m_cupsd;
};

// Each family's queue receives, page by page, the paper, tray, media and
// duplex the print asked for: enclosure pages two-sided on the long edge,
// the envelope one-sided from the envelope tray; and the job's three
// copies as sets, each with every page of the job in order.
TEST_F(QueueEndToEnd, EachFamilysQueueReceivesPaperTrayMediaDuplexAndCollatedCopies) {
    for (const FamilyQueue& queue : kFamilyQueues) {
        SCOPED_TRACE(queue.name);
        SetPrintingAttribute(QueueRecord(queue));
        ASSERT_TRUE(PrintPackage(nullptr));
        EXPECT_EQ(TakeError(), kNoError);
        const std::string ps = printertest::FiledJob(queue.name, Device(queue.name));
        const std::vector<std::map<std::string, std::string>> pages = PageFeatures(ps);
        const std::size_t set = queue.slots.size();
        ASSERT_EQ(pages.size(), 3 * set + 1) << m_cupsd->Log();
        for (std::size_t i = 0; i < 3 * set; ++i) {
            SCOPED_TRACE(testing::Message() << "copy " << i / set + 1 << ", page " << i % set + 1);
            const bool envelope = kEnvelopePages[i % set];
            std::map<std::string, std::string> expected{
                {"PageSize", envelope ? kEnvelopeSheet.name : "A4"},
                {"InputSlot", queue.slots[i % set]},
                {"MediaType", envelope ? "Plain" : "Labels"},
                {"Duplex", envelope ? "None" : "DuplexNoTumble"},
            };
            for (const auto& [option, choice] : expected) {
                const auto found = pages[i + 1].find(option);
                EXPECT_EQ(found != pages[i + 1].end() ? found->second : "none", choice) << option;
            }
        }
        // The filter made the copies: the printer is asked for one of each.
        EXPECT_NE(ps.find("%RBINumCopies: 1\n"), std::string::npos);
        EXPECT_EQ(ps.find("*NumCopies 3"), std::string::npos);
    }
}

// What runs while the second page is printed.
std::function<void()> g_onSecondPage;
unsigned int RunOnSecondPage(int done, int /*total*/) {
    if (done == 2 && g_onSecondPage) g_onSecondPage();
    return 0;
}

// The system errors a queue's print fails with: a queue that refuses jobs,
// a print server that cannot be reached.
constexpr unsigned int kNotReady = 21;
constexpr unsigned int kServerUnavailable = 1722;

// A job the queue cannot take, refused at its start or lost at its end (the
// whole job goes to the server when it ends), fails the print with the
// spooler's reason; nothing reaches the queue.
TEST_F(QueueEndToEnd, AJobTheQueueCannotTakeFailsWithTheSpoolersReason) {
    const FamilyQueue& queue = kFamilyQueues[0];
    const auto reject = [&] { EXPECT_TRUE(m_cupsd->Run({"/usr/sbin/cupsreject", queue.name})); };
    const auto stop = [&] { m_cupsd->Stop(); };
    // The server stays down once stopped: those cases come last.
    const struct {
        const char* what;
        std::function<void()> before;
        std::function<void()> during;
        unsigned int error;
    } cases[] = {
        {"the queue refuses jobs", reject, nullptr, kNotReady},
        {"the queue refuses jobs from the second page on", nullptr, reject, kNotReady},
        {"the server stops during the print", nullptr, stop, kServerUnavailable},
        {"the server is down", stop, nullptr, kServerUnavailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove(Device(queue.name), ec);
        if (c.before) c.before();
        g_onSecondPage = c.during;
        SetPrintingAttribute(QueueRecord(queue));
        EXPECT_FALSE(PrintPackage(&RunOnSecondPage));
        g_onSecondPage = nullptr;
        EXPECT_EQ(TakeError(), (ErrorPair{ERRCAT_SYSTEM, c.error}));
        EXPECT_FALSE(fs::exists(Device(queue.name), ec));
        m_cupsd->Run({"/usr/sbin/cupsaccept", queue.name});
    }
}

// A virtual family printer's job is put in its folder as it ends: with the
// folder gone by then, the print fails with the file system's reason and
// leaves nothing.
TEST_F(PrintEndToEnd, AFamilyJobWhoseFolderIsGoneAtItsEndFailsWithTheReason) {
    const fs::path folder = *s_dir / "gone";
    printertest::WritePrintersConfig(
        "[printer E2E gone]\ndriver = ORVEX VELTRIM QS5250\noutput = " + folder.string() + "\n");
    fs::create_directories(folder);
    g_onSecondPage = [&] { fs::remove_all(folder); };
    SetPrintingAttribute(FamilyRecord(u"E2E gone", u"E2E gone", u"ORVEX VELTRIM QS5250", {{1}}));
    EXPECT_FALSE(PrintPackage(&RunOnSecondPage));
    g_onSecondPage = nullptr;
    EXPECT_EQ(TakeError(), (ErrorPair{ERRCAT_SYSTEM, ERROR_FILE_NOT_FOUND}));
    std::error_code ec;
    EXPECT_FALSE(fs::exists(folder / "E2E gone.pdf", ec));
    EXPECT_FALSE(fs::exists(folder / "E2E gone.log", ec));
    printertest::RemovePrintersConfig();
}

// A print server that takes connections and never answers: the PDF driver's
// printer prints without asking it; a queue asks it and fails once the
// spooler's wait for the server (10 s) is over, saying the server did not
// answer.
TEST_F(PrintEndToEnd, AServerThatNeverAnswersHoldsNoPrintPastTheSpoolersWait) {
    printertest::SilentCupsServer server(s_dir->path());
    ASSERT_TRUE(server.listening());
    const fs::path output =
        fs::path(win32::LocationPath(win32::Location::Documents)) / "E2E silent.pdf";
    SetPrintingAttribute(
        Record(u"E2E silent", PDF_DRIVER_PRINTER_NAME, PDF_DRIVER_PRINTER_NAME, {{1, 2, 3}}));
    ASSERT_TRUE(PrintPackage(nullptr));
    EXPECT_EQ(server.Connections(), 0u);
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_EQ(testsupport::ReadPdf(output).pages, 10);
    std::error_code ec;
    fs::remove(output, ec);

    SetPrintingAttribute(FamilyRecord(u"E2E silent", u"qs", u"ORVEX VELTRIM QS5250", {{1, 2, 3}}));
    EXPECT_FALSE(PrintPackage(nullptr));
    EXPECT_GE(server.Connections(), 1u);
    EXPECT_EQ(TakeError(), (ErrorPair{ERRCAT_SYSTEM, 1460}));
}

// The envelope image of the front and back panels' pieces, written by the
// PDF driver's printer into the folder of the first record: its one page is
// the sheet, each piece where the geometry puts it, turned upside down on
// the portrait sheet's back panel; on the landscape sheet with perforation 1
// the panels swap, both upright. The form image shows red and blue halves
// over black, so that a turned piece differs from a mirrored one.
class EnvImageEndToEnd : public piececore_test::EnvImageFixture {};

Ink InkAt(const testsupport::PdfPicture& picture, int x, int y) {
    const std::uint32_t rgb = picture.At(x, y);
    return piececore_test::InkOf(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                                 static_cast<int>(rgb & 0xFF));
}

// Probes of a piece pasted at 100 x 50 PIXEL96 with its centre at (x, y):
// a quarter of its width left and right of the centre, a quarter of its
// height above and below; and the white around it.
std::vector<Probe> PieceProbes(int x, int y, bool upsideDown) {
    const Ink top[] = {Ink::Red, Ink::Blue};
    const Ink bottom[] = {Ink::Other, Ink::Other};
    const Ink* upper = upsideDown ? bottom : top;
    const Ink* lower = upsideDown ? top : bottom;
    // Turned, the right half of the piece shows on the left.
    const int left = upsideDown ? 1 : 0;
    return {
        {x - 25, y - 12, upper[left]}, {x + 25, y - 12, upper[1 - left]},
        {x - 25, y + 12, lower[left]}, {x + 25, y + 12, lower[1 - left]},
        {x - 60, y, Ink::White},       {x + 60, y, Ink::White},
        {x, y - 35, Ink::White},       {x, y + 35, Ink::White},
    };
}

TEST_F(EnvImageEndToEnd, ThePageShowsEachPieceWhereTheGeometryPutsIt) {
    const fs::path form = m_dir / "form.pdf";
    ASSERT_NO_FATAL_FAILURE(piececore_test::WriteHalvesOverBlackPdf(form, 144, 72));
    IPdfSourcePtr source;
    ASSERT_EQ(GetPdfSourceList()->AddSource(u"pdf_form", SystemPath(form).c_str(), &source), S_OK);
    for (const REGIONTYPE region : {REGIONTYPE_FRONT, REGIONTYPE_BACK}) {
        ASSERT_NO_FATAL_FAILURE(piececore_test::AddFormImage(region, source));
    }
    // Each piece's centre on the sheet in mm.
    struct Piece {
        REGIONTYPE region;
        double x;
        double y;
        bool upsideDown;
    };
    const struct {
        const char* name;
        ORIENTATION orientation;
        PERFORATION perforation;
        double width;  // the page, in points
        double length;
        std::vector<Piece> pieces;
    } cases[] = {
        {"portrait",
         ORIENTATION_PORTRAIT,
         PERFORATION_0,
         kEnvelopeWidth,
         kEnvelopeLength,
         {{REGIONTYPE_FRONT, 116.5, 156.25, false}, {REGIONTYPE_BACK, 116.5, 52.125, true}}},
        {"landscape, perforation 1",
         ORIENTATION_LANDSCAPE,
         PERFORATION_1,
         kEnvelopeLength,
         kEnvelopeWidth,
         {{REGIONTYPE_FRONT, 140, 116.5, false}, {REGIONTYPE_BACK, 244.125, 116.5, false}}},
    };
    const fs::path output = m_dir / "tmpEnvImage.pdf";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<COMPOSEENVIMAGEATTRIBUTE> items;
        for (const Piece& piece : c.pieces) {
            items.push_back(Record(piece.region, PAPERSIZETYPE_ENVELOPE_233X296, c.orientation));
            items.back().perforation = c.perforation;
        }
        HeapText printer;
        ASSERT_TRUE(CopyHeapText(PDF_DRIVER_PRINTER_NAME, printer));
        ASSERT_TRUE(PrintEnvImage(nullptr, printer.release(), &items));
        EXPECT_EQ(TakeError(), kNoError);

        const testsupport::PdfFacts pdf = testsupport::ReadPdf(output);
        ASSERT_EQ(pdf.pages, 1);
        EXPECT_NEAR(pdf.sizes[0].first, c.width, 0.5);
        EXPECT_NEAR(pdf.sizes[0].second, c.length, 0.5);
        // At 96 dpi a pixel is a PIXEL96.
        const testsupport::PdfPicture picture = testsupport::RenderPdfPage(output, 0, 96);
        for (const Piece& piece : c.pieces) {
            SCOPED_TRACE(piece.region);
            const auto x = static_cast<int>(MmTo96(piece.x));
            const auto y = static_cast<int>(MmTo96(piece.y));
            for (const Probe& probe : PieceProbes(x, y, piece.upsideDown)) {
                SCOPED_TRACE(testing::Message() << probe.x << ", " << probe.y);
                ASSERT_LT(probe.x, picture.width);
                ASSERT_LT(probe.y, picture.height);
                EXPECT_EQ(InkAt(picture, probe.x, probe.y), probe.ink);
            }
        }
    }
}

// The envelope without form images: the one record the application sends
// (region 5, paper code 256) prints an empty page of the document's
// envelope sheet.
TEST_F(EnvImageEndToEnd, AnEnvelopeWithoutFormImagesIsAPageOfTheDocumentsEnvelope) {
    ASSERT_TRUE(SetPageSize(m_handle, MAILPAGETYPE_ENVELOPE,
                            {PAPERSIZETYPE_ENVELOPE_233X391, 880.63, 1477.80}));
    const std::vector<COMPOSEENVIMAGEATTRIBUTE> items{
        Record(REGIONTYPE_OTHER, PAPERSIZETYPE(256), ORIENTATION_PORTRAIT)};
    HeapText printer;
    ASSERT_TRUE(CopyHeapText(PDF_DRIVER_PRINTER_NAME, printer));
    ASSERT_TRUE(PrintEnvImage(nullptr, printer.release(), &items));
    EXPECT_EQ(TakeError(), kNoError);
    const testsupport::PdfFacts pdf = testsupport::ReadPdf(m_dir / "tmpEnvImage.pdf");
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.sizes[0].first, kEnvelopeWidth, 0.5);
    EXPECT_NEAR(pdf.sizes[0].second, 3910 * 72 / 254.0, 0.5);
}

}  // namespace
