// The printer-family print paths on the virtual QS, QT and QR printers of the
// driver simulator, with every job call recorded. Each page of the test
// package shows a black page of its own width (page n of the identity PDF is
// 40n points wide and 3000 high), so the ink on the printer's page while the
// callback runs tells which mail page was drawn.
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/page_fixture.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "package/package_fixture.h"
#include "package/packagecontext.h"
#include "pdfviewer/pdfdocument.h"
#include "piececore/errors.h"
#include "piececore/graphics.h"
#include "platform_env.h"
#include "printing/controller/driver_codes.h"
#include "printing/family/family_print.h"
#include "printing/family_path.h"
#include "printing/job_recorder.h"
#include "printing/print_record.h"
#include "spooler/printdc.h"
#include "testsupport/printer_env.h"
#include "testsupport/tempdir.h"
#include "win32/profile.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using piececore_test::ErrorPair;
using piececore_test::JobCall;
using piececore_test::JobRecorder;
using piececore_test::TakeError;

constexpr int kIdentityPages = 40;
// The viewer's code for a page it could not draw.
constexpr auto kDrawingError = static_cast<std::uint16_t>(AvsViewerSDK::ErrorCode::Drawing);
constexpr double kIdentityStep = 40;      // points of width per page number
constexpr double kIdentityHeight = 3000;  // points

void WriteIdentityPdf(const fs::path& path) {
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), 10, 10));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    for (int n = 1; n <= kIdentityPages; ++n) {
        cairo_pdf_surface_set_size(surface.get(), kIdentityStep * n, kIdentityHeight);
        cairo_rectangle(cr.get(), 0, 0, kIdentityStep * n, kIdentityHeight);
        cairo_fill(cr.get());
        cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

// The progress callback: what it was given and what the printer's page
// showed when it ran; it answers 1 on the call g_stopAt (1-based).
struct ProgressCall {
    int done;
    int total;
    int shown;    // the identity page drawn, 0 none
    bool bitmap;  // the page came from a bitmap (opaque white around the page)
};
std::vector<ProgressCall> g_progress;
int g_stopAt = 0;
std::function<void(int call)> g_onProgress;
HDC g_dc = nullptr;  // the device context of the last page started

// The printer's page as drawn so far, rendered at a tenth of 600 dpi onto a
// transparent image and read along its middle row: an identity page fitted
// to the page's length is 40n / 3000 of that length wide and black; a page
// picture from a bitmap is opaque white around it, one played from a
// metafile or drawn directly leaves the rest transparent.
ProgressCall LookAtPage(int done, int total) {
    const gdi::CairoAccess access = gdi::CairoOf(g_dc);
    cairo_surface_t* page = cairo_get_target(access.get());
    const double dpi = GetDeviceCaps(g_dc, LOGPIXELSY);
    const double scale = 60.0 / dpi;
    const int width = static_cast<int>(GetDeviceCaps(g_dc, HORZRES) * scale);
    const int height = static_cast<int>(GetDeviceCaps(g_dc, VERTRES) * scale);
    const gdi::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        const gdi::CairoPtr cr(cairo_create(image.get()));
        cairo_scale(cr.get(), scale, scale);
        cairo_set_source_surface(cr.get(), page, 0, 0);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(image.get());
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(image.get()) +
        static_cast<std::ptrdiff_t>(height / 2) * cairo_image_surface_get_stride(image.get()));
    int black = 0;
    bool white = false;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t argb = row[x];
        black += (argb >> 24) > 128 && (argb & 0xFFFFFF) < 0x404040;
        white = white || argb == 0xFFFFFFFFU;
    }
    const double length = 1122.52 * 60.0 / 96.0;  // A4's length at the rendering's scale
    const int shown =
        static_cast<int>(std::lround(black / length * kIdentityHeight / kIdentityStep));
    return {done, total, shown, white};
}

ULONG Progress(int done, int total) {
    g_progress.push_back(LookAtPage(done, total));
    const int call = static_cast<int>(g_progress.size());
    if (g_onProgress) g_onProgress(call);
    return call == g_stopAt ? 1 : 0;
}

std::vector<int> Shown() {
    std::vector<int> shown;
    for (const auto& call : g_progress) shown.push_back(call.shown);
    return shown;
}

const char kFamilyPrintersConfig[] =
    "[printer Family QS]\ndriver = ORVEX VELTRIM QS5250\n"
    "[printer Family QS 300]\ndriver = ORVEX VELTRIM QS5250\nresolution = 300\n"
    "[printer Family QS 301]\ndriver = ORVEX VELTRIM QS5250\nresolution = 301\n"
    "[printer Family QT]\ndriver = ORVEX Huemark QT7150\n"
    "[printer Family QR]\ndriver = ORVEX VELTRIM QR100\n"
    "[printer Family QR 300]\ndriver = ORVEX VELTRIM QR100\nresolution = 300\n"
    "[printer First refused]\ndriver = ORVEX VELTRIM QS5250\nrefuse-levels = 3\n"
    "[printer Second refused]\ndriver = ORVEX VELTRIM QS5250\nrefuse-kinds = 4\n"
    "[printer No block]\ndriver = Plain Test Printer\n";

// "RSE" for each of count pages.
std::string Pages(int count) {
    std::string pages;
    for (int i = 0; i < count; ++i) pages += "RSE";
    return pages;
}

// A record for a printer with these jobs, each a list of mails given by
// their enclosure pages; the mails are numbered 1, 2, ... across the jobs.
PrintContext Record(const char16_t* printer, const std::vector<std::vector<int>>& jobs) {
    std::vector<std::vector<int>> pageCounts = jobs;
    for (std::vector<int>& job : pageCounts) {
        for (int& count : job) ++count;  // the envelope page
    }
    PrintContext context;
    context.attribute = piececore_test::JobsRecord(u"Family job", printer, u"", pageCounts);
    return context;
}

// A recorded DEVMODE: its standard fields, its private block and the QR
// settings block.
class Sent {
public:
    explicit Sent(const DEVMODEW* dm)
        : m_dm(dm), m_block(FindControllerBlock(const_cast<DEVMODEW*>(dm))) {}
    const DEVMODEW& operator*() const { return *m_dm; }
    const DEVMODEW* operator->() const { return m_dm; }
    bool HasBlock() const { return m_block != nullptr; }
    std::uint32_t Block32(int offset) const { return Read32(m_block + offset); }
    int Block8(int offset) const { return m_block[offset]; }
    int Block16(int offset) const { return m_block[offset] | (m_block[offset + 1] << 8); }
    std::uint32_t Qr(int offset) const {
        return Read32(reinterpret_cast<const BYTE*>(m_dm) + m_dm->dmSize + 600 + offset);
    }

private:
    static std::uint32_t Read32(const BYTE* at) {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    const DEVMODEW* m_dm;
    const BYTE* m_block;
};

class FamilyPathTest : public piececore_test::PackageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PackageTest::SetUp());
        printertest::UseNoCups(m_dir.path());
        printertest::WritePrintersConfig(kFamilyPrintersConfig);
        // No pause between pages.
        piececore_test::SkipPagePauses(true);
        // The progress calls look at the printer's page as this process drew
        // it: the pages of files are drawn here, not as parts a renderer draws.
        m_partJobs = gdi::RegisteredPartJobs();
        gdi::RegisterPartJobs(nullptr);
        ASSERT_NO_FATAL_FAILURE(WriteIdentityPdf(m_dir / "identity.pdf"));
        ASSERT_EQ(
            GetPdfSourceList()->AddSource(
                u"identity", piececore_test::SystemPath(m_dir / "identity.pdf").c_str(), &m_source),
            S_OK);
        ASSERT_EQ(m_source->SetPageCount(kIdentityPages), S_OK);
        Restart();
        GetCancelFlag();
    }
    void TearDown() override {
        gdi::RegisterPartJobs(m_partJobs);
        piececore_test::SkipPagePauses(false);
        WriteProfileStringW(u"Printing", u"EmfMaxSize", nullptr);
        printertest::RemovePrintersConfig();
        m_recorder.reset();
        g_onProgress = nullptr;
        PackageTest::TearDown();
    }

    // A new recorder and progress log.
    void Restart() {
        m_recorder.reset();
        m_recorder = std::make_unique<JobRecorder>();
        m_recorder->after = [](JobCall call, HDC dc) {
            if (call == JobCall::StartPage) g_dc = dc;
        };
        g_progress.clear();
        g_stopAt = 0;
        g_onProgress = nullptr;
        TakeError();
    }

    // Appends a mail of enclosures enclosure pages and an envelope page; page
    // p of mail m shows identity page 10 m + p.
    void AddMail(int enclosures) {
        const LONG mail = m_mails++;
        for (int p = 1; p <= enclosures + 1; ++p) {
            piececore_test::AppendSourcePage(
                mail, m_source, p <= enclosures ? MAILPAGETYPE_ENCLOSURE : MAILPAGETYPE_ENVELOPE,
                static_cast<USHORT>(10 * mail + p));
        }
    }
    // Mail m's page p (from 1) shows identity page n from now on.
    static void ShowOnPage(LONG mail, LONG page, USHORT identity) {
        IMailListPtr mails;
        IMailPtr found;
        IPageBasePtr pageBase;
        IPageContentPtr content;
        IContentListPtr contents;
        IContentReferencePtr reference;
        ASSERT_EQ(GetCurrentDocument()->GetMails(&mails), S_OK);
        ASSERT_EQ(mails->GetMail(mail, &found), S_OK);
        ASSERT_EQ(found->GetPage(page - 1, &pageBase), S_OK);
        ASSERT_EQ(pageBase.QueryInterface(content), S_OK);
        ASSERT_EQ(content->GetContents(&contents), S_OK);
        ASSERT_EQ(contents->GetReference(0, &reference), S_OK);
        ASSERT_EQ(reference->SetPageNumber(identity), S_OK);
    }

    const JobRecorder& Recorder() const { return *m_recorder; }
    std::vector<Sent> Resets() const {
        std::vector<Sent> resets;
        for (const DEVMODEW* dm : m_recorder->Resets()) resets.emplace_back(dm);
        return resets;
    }

    testsupport::TempDir m_dir;
    IPdfSourcePtr m_source;
    LONG m_mails = 0;
    std::unique_ptr<JobRecorder> m_recorder;
    gdi::PartJobFactory m_partJobs = nullptr;
};

bool PrintOn(PrinterFamily family, PrintContext& context, PrintProgressCallback callback) {
    switch (family) {
        case PrinterFamily::QS:
            return PrintQsFamily(context, callback);
        case PrinterFamily::QT:
            return PrintQtFamily(context, callback);
        case PrinterFamily::QR:
            break;
    }
    return PrintQrFamily(context, callback);
}

// The page rules on a QS printer: which pages are started, which drawn and
// with which page of the mail, and the page kind sent with each.
TEST_F(FamilyPathTest, PageRulesDecideTheStartedAndTheDrawnPages) {
    AddMail(5);
    AddMail(3);
    struct Case {
        const char* what;
        int duplex;
        VARIABLEPATTERNTYPE pattern;
        int tailFlag;
        std::vector<int> mails;  // enclosure pages of each mail
        std::vector<int> shown;  // per started page: identity page drawn, 0 none
        std::vector<int> kinds;  // page kind (offset 50) at each page's reset
        int added;               // pages added to the job's total
    };
    const Case cases[] = {
        {"three enclosure pages with duplex: a blank back page, the envelope as page 4",
         1,
         VARIABLEPATTERNTYPE_NONE,
         0,
         {3},
         {1, 2, 3, 0, 4},
         {1, 1, 1, 3, 0},
         1},
        {"variable pattern 1 with duplex: the second page of every mail is a placeholder",
         2,
         VARIABLEPATTERNTYPE_HEAD1,
         0,
         {4, 2},
         {1, 0, 2, 3, 4, 11, 0, 12},
         {1, 3, 1, 1, 0, 1, 3, 0},
         0},
        {"variable pattern 2 with the tail flag, no duplex: index 3 a placeholder",
         0,
         VARIABLEPATTERNTYPE_TAIL1,
         1,
         {5},
         {1, 2, 3, 0, 4, 5},
         {1, 1, 1, 3, 1, 0},
         0},
        {"variable pattern 3, duplex and tail flag: index 1 meets both rules",
         1,
         VARIABLEPATTERNTYPE_HEAD1_TAIL1,
         1,
         {3},
         {1, 0, 1, 0, 2},
         {1, 3, 1, 3, 0},
         1},
        {"variable pattern 5 with the tail flag: the page two before the end",
         0,
         VARIABLEPATTERNTYPE_TAIL2,
         1,
         {4},
         {1, 0, 2, 3, 4},
         {1, 3, 1, 1, 0},
         0},
        {"tail flag 0: no tail placeholder",
         0,
         VARIABLEPATTERNTYPE_TAIL1,
         0,
         {3},
         {1, 2, 3, 4},
         {1, 1, 1, 0},
         0},
        {"a mail without enclosure pages", 1, VARIABLEPATTERNTYPE_NONE, 0, {0}, {1}, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PrintContext context = Record(u"Family QS", {c.mails});
        context.attribute.duplex = DUPLEXTYPE(c.duplex);
        context.attribute.variablePattern = c.pattern;
        context.attribute.tailFlag = c.tailFlag;
        EXPECT_TRUE(PrintQsFamily(context, Progress));
        EXPECT_EQ(TakeError(), ErrorPair(0, 0));

        const int pages = static_cast<int>(c.shown.size());
        EXPECT_EQ(Recorder().Sequence(), "RD" + Pages(pages) + "F");
        EXPECT_EQ(Shown(), c.shown);
        const std::vector<Sent> resets = Resets();
        ASSERT_EQ(resets.size(), c.kinds.size() + 1);
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(resets[i + 1].Block8(50), c.kinds[i]) << "page " << i + 1;
        }
        const int total = context.attribute.jobPageTotals[1] + c.added;
        ASSERT_EQ(g_progress.size(), c.shown.size());
        for (int i = 0; i < pages; ++i) {
            EXPECT_EQ(g_progress[static_cast<std::size_t>(i)].done, i + 1);
            EXPECT_EQ(g_progress[static_cast<std::size_t>(i)].total, total);
        }
        EXPECT_EQ(resets.back().Block32(28), static_cast<std::uint32_t>(total));
    }
}

// The job's mail numbers choose the package's mails, in the job's order.
TEST_F(FamilyPathTest, TheMailNumbersChooseTheMails) {
    AddMail(1);
    AddMail(2);
    PrintContext context = Record(u"Family QS", {{2, 1}});
    context.attribute.jobMailNumbers[1] = {2, 1};
    ASSERT_TRUE(PrintQsFamily(context, Progress));
    EXPECT_EQ(Shown(), (std::vector<int>{11, 12, 13, 1, 2}));
}

// Every reset of a QS print of two jobs hands the driver the DEVMODE paper
// and tray of the page and the page settings as they stand.
TEST_F(FamilyPathTest, EachResetCarriesThePagesDevModeAndSettings) {
    AddMail(1);
    AddMail(0);
    AddMail(1);
    PrintContext context = Record(u"Family QS", {{1, 0}, {1}});
    PrintAttribute& a = context.attribute;
    a.duplex = DUPLEXTYPE(2);
    a.copies = 3;
    a.firstPageTray = 2;
    a.pageTrays = {{1, 4}};
    a.envelopePaper = {PAPERSIZETYPE_ENVELOPE_233X391, 880.63, 1477.80};
    ASSERT_TRUE(PrintQsFamily(context, nullptr));
    EXPECT_EQ(Recorder().Sequence(), "RD" + Pages(4) + "F" + "RD" + Pages(3) + "F");
    EXPECT_EQ(a.pageTrays, (std::map<int, int>{{1, 4}, {2, 0}}));  // the lookup adds page 2

    struct Expected {
        const char* what;
        std::vector<std::pair<int, std::uint32_t>> words;  // 32-bit settings
        std::vector<std::pair<int, int>> bytes;            // 8-bit settings
        SHORT paper, width, length, source;                // 0: not checked
    };
    const Expected expected[] = {
        {"job 1, before its document",
         {{20, 0}, {24, 0}, {28, 0}},
         {{14, 3}, {16, 4}, {49, 2}, {50, 1}, {51, 1}, {57, 2}, {58, 1}},
         0,
         0,
         0,
         0},
        {"mail 1, enclosure page",
         {{20, 1}, {24, 2}, {28, 4}, {32, 1}, {36, 0}, {40, 2}, {44, 1}},
         {{50, 1}, {51, 1}, {57, 4}},
         DMPAPER_A4,
         2100,
         2970,
         257},
        {"mail 1, blank back page",
         {{20, 2}, {40, 2}, {44, 2}},
         {{50, 3}, {51, 0}, {57, 0}},
         DMPAPER_A4,
         2100,
         2970,
         15},
        {"mail 1, envelope page",
         {{20, 3}, {36, 1}, {44, 2}},
         {{50, 0}, {51, 2}, {57, 0}},
         DMPAPER_USER,
         2330,
         3910,
         15},
        {"mail 2, its only page",
         {{20, 4}, {36, 1}, {40, 0}, {44, 0}},
         {{50, 0}, {51, 3}},
         DMPAPER_USER,
         2330,
         3910,
         15},
        {"job 2, before its document: the counts are still job 1's",
         {{20, 4}, {24, 2}, {28, 4}},
         {{58, 1}},
         0,
         0,
         0,
         0},
        {"job 2, first page: the page number runs on",
         {{20, 5}, {24, 1}, {28, 3}, {40, 2}, {44, 1}},
         {{50, 1}, {51, 1}, {57, 4}},
         DMPAPER_A4,
         2100,
         2970,
         257},
    };
    const std::vector<Sent> resets = Resets();
    ASSERT_GE(resets.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.what);
        const Sent& sent = resets[i];
        ASSERT_TRUE(sent.HasBlock());
        for (const auto& [offset, value] : e.words)
            EXPECT_EQ(sent.Block32(offset), value) << offset;
        for (const auto& [offset, value] : e.bytes) EXPECT_EQ(sent.Block8(offset), value) << offset;
        EXPECT_EQ(sent->dmCopies, 3);
        if (e.paper == 0) continue;
        EXPECT_EQ(sent->dmPaperSize, e.paper);
        EXPECT_EQ(sent->dmPaperWidth, e.width);
        EXPECT_EQ(sent->dmPaperLength, e.length);
        EXPECT_EQ(sent->dmDefaultSource, e.source);
    }
}

// The QT family differs from the QS family in three bytes of the settings.
TEST_F(FamilyPathTest, TheQtFamilySendsItsOwnOptionBytes) {
    AddMail(0);
    struct Case {
        PrinterFamily family;
        const char16_t* printer;
        int option1584;
        int byte63, byte66, byte67;
    };
    const Case cases[] = {
        {PrinterFamily::QS, u"Family QS", 1, 1, 1, 0},
        {PrinterFamily::QT, u"Family QT", 1, 2, 0, 5},
        {PrinterFamily::QT, u"Family QT", 0, 2, 0, 5},  // 1584 is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "1584 = " << c.option1584);
        Restart();
        PrintContext context = Record(c.printer, {{0}});
        context.attribute.controllerOption1584 = c.option1584;
        context.attribute.controllerOption1596 = 1;
        context.attribute.controllerOption1600 = 5;
        context.attribute.controllerOption1788 = 1;
        ASSERT_TRUE(PrintOn(c.family, context, nullptr));
        for (const Sent& sent : Resets()) {
            EXPECT_EQ(sent.Block8(63), c.byte63);
            EXPECT_EQ(sent.Block8(66), c.byte66);
            EXPECT_EQ(sent.Block8(67), c.byte67);
        }
    }
}

// The QR family: no access exchange and no page settings; the standard
// fields and the QR settings block are written once, then only the paper
// changes.
TEST_F(FamilyPathTest, TheQrFamilyWritesItsSettingsOnceAndThePaperPerPage) {
    AddMail(1);
    struct Case {
        int media;
        int duplex;
        DWORD mediaType;
        std::uint32_t qrMedia;
        SHORT dmDuplex;
        int pages;  // with the blank back page under duplex
    };
    const Case cases[] = {{6, 2, 261, 7, DMDUP_HORIZONTAL, 3}, {0, 0, 268, 0, DMDUP_SIMPLEX, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "media " << c.media << ", duplex " << c.duplex);
        Restart();
        PrintContext context = Record(u"Family QR", {{1}});
        PrintAttribute& a = context.attribute;
        a.paper = {PAPERSIZETYPE_B5, 687.87, 971.34};
        a.envelopePaper = {PAPERSIZETYPE_ENVELOPE_233X391, 880.63, 1477.80};
        a.media = c.media;
        a.duplex = DUPLEXTYPE(c.duplex);
        a.copies = 2;
        a.pageTrays = {{1, 3}};  // not read on this path
        ASSERT_TRUE(PrintQrFamily(context, nullptr));
        EXPECT_EQ(Recorder().Sequence(), "R" + std::string("RD") + Pages(c.pages) + "F");
        const std::vector<Sent> resets = Resets();
        ASSERT_EQ(resets.size(), static_cast<std::size_t>(c.pages) + 2);
        // Right after the device context is made: value 2 with command 0.
        EXPECT_EQ(resets[0].Block16(14), 2);
        EXPECT_EQ(resets[0].Block8(16), 0);
        const SHORT source = resets[1]->dmDefaultSource;
        for (std::size_t i = 1; i < resets.size(); ++i) {
            SCOPED_TRACE(i);
            const Sent& sent = resets[i];
            EXPECT_EQ(sent->dmOrientation, DMORIENT_PORTRAIT);
            EXPECT_EQ(sent->dmCopies, 2);
            EXPECT_EQ(sent->dmDuplex, c.dmDuplex);
            EXPECT_EQ(sent->dmMediaType, c.mediaType);
            EXPECT_EQ(sent->dmDefaultSource, source);
            EXPECT_EQ(sent.Qr(3352), c.qrMedia);
            EXPECT_EQ(sent.Qr(3336), static_cast<std::uint32_t>(c.duplex));
            EXPECT_EQ(sent.Qr(3312), 1U);  // envelope index of 262
            const bool envelope = i + 1 == resets.size();
            EXPECT_EQ(sent->dmPaperSize,
                      envelope ? SHORT{PAPERSIZETYPE_ENVELOPE_233X391} : DMPAPER_B5);
            EXPECT_EQ(sent->dmPaperWidth, envelope ? 2330 : 1820);
            EXPECT_EQ(sent->dmPaperLength, envelope ? 3910 : 2570);
            // The block stays as the preparation left it.
            EXPECT_EQ(sent.Block8(16), 0);
            EXPECT_EQ(sent.Block32(20), 0U);
        }
    }
}

// Preparation: the printer opened, the private block found, the access
// exchanges, the device context; any failure ends the call before a document.
TEST_F(FamilyPathTest, PreparationFailuresEndTheCallBeforeAnyDocument) {
    struct Case {
        const char* what;
        const char16_t* printer;
        PrinterFamily family;
        int jobs;
        bool result;
        const char* sequence;
        ErrorPair error;
    };
    // A printer that cannot be opened fails with the spooler's reason: here
    // no CUPS server answers, so a name of no local printer is not known.
    const ErrorPair unreachable{ERRCAT_SYSTEM, RPC_S_SERVER_UNAVAILABLE};
    const Case cases[] = {
        {"no job: nothing printed", u"Family QS", PrinterFamily::QS, 0, true, "", {0, 0}},
        {"no job on a QR printer: its one reset",
         u"Family QR",
         PrinterFamily::QR,
         0,
         true,
         "R",
         {0, 0}},
        {"first exchange refused", u"First refused", PrinterFamily::QS, 1, false, "", {0, 0}},
        {"the exchanges run before the job count is read",
         u"First refused",
         PrinterFamily::QS,
         0,
         false,
         "",
         {0, 0}},
        {"third exchange refused", u"Second refused", PrinterFamily::QT, 1, false, "", {0, 0}},
        {"no private block", u"No block", PrinterFamily::QS, 1, false, "", {0, 0}},
        {"no private block on a QR printer", u"No block", PrinterFamily::QR, 1, false, "", {0, 0}},
        {"no such printer", u"Missing", PrinterFamily::QS, 1, false, "", unreachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PrintContext context = Record(c.printer, std::vector<std::vector<int>>(c.jobs, {0}));
        EXPECT_EQ(PrintOn(c.family, context, Progress), c.result);
        EXPECT_EQ(Recorder().Sequence(), c.sequence);
        EXPECT_EQ(TakeError(), c.error);
    }
}

// The working DEVMODE cut short after the printer is opened: a block whose
// settings (up to offset 72 from its marker) do not lie inside the driver
// bytes is no block, and a QR driver area below 3956 bytes fails.
TEST_F(FamilyPathTest, ADevModeTooShortForTheSettingsPrintsNothing) {
    AddMail(0);
    // The simulator's block starts at driver byte 200.
    constexpr WORD kBlock = 200;
    struct Case {
        const char* what;
        const char16_t* printer;
        PrinterFamily family;
        WORD driverExtra;
        bool result;
        const char* sequence;
    };
    const Case cases[] = {
        {"the marker only", u"Family QS", PrinterFamily::QS, kBlock + 12, false, ""},
        {"the settings one byte short", u"Family QS", PrinterFamily::QS, kBlock + 71, false, ""},
        {"QR: 3955 driver bytes", u"Family QR", PrinterFamily::QR, 3955, false, "R"},
        {"QR: 3956 driver bytes", u"Family QR", PrinterFamily::QR, 3956, true, "RRDRSEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PrintContext context = Record(c.printer, {{0}});
        const std::unique_ptr<FamilyPrinter> printer =
            FamilyPrinter::Open(context.attribute.printerName);
        ASSERT_NE(printer, nullptr);
        printer->DevMode()->dmDriverExtra = c.driverExtra;
        EXPECT_EQ(PrintOnPrinter(context, nullptr, *FamilySettingsFor(c.family), *printer),
                  c.result);
        EXPECT_EQ(Recorder().Sequence(), c.sequence);
    }
}

// A document the user cancels ends the call with true and the cancel flag;
// any other failure to start one with false and the spooler's error. Later
// jobs are not printed.
TEST_F(FamilyPathTest, ADocumentThatDoesNotStartEndsTheCall) {
    AddMail(0);
    AddMail(0);
    struct Case {
        const char16_t* printer;
        PrinterFamily family;
        DWORD error;
        bool result;
        const char* sequence;
        const char* output;
    };
    const Case cases[] = {
        {u"Family QS", PrinterFamily::QS, ERROR_CANCELLED, true, "RD", ""},
        {u"Family QS", PrinterFamily::QS, ERROR_ACCESS_DENIED, false, "RD", ""},
        {u"Family QR", PrinterFamily::QR, ERROR_CANCELLED, true, "RRD", "StartDoc is failed.\n"},
        {u"Family QR", PrinterFamily::QR, ERROR_ACCESS_DENIED, false, "RRD",
         "StartDoc is failed.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sequence << " " << c.error);
        Restart();
        m_recorder->Fail({JobCall::StartDoc, 1, SP_ERROR, c.error});
        PrintContext context = Record(c.printer, {{0}, {0}});
        testing::internal::CaptureStdout();
        EXPECT_EQ(PrintOn(c.family, context, Progress), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(Recorder().Sequence(), c.sequence);
        EXPECT_EQ(GetCancelFlag(), c.error == ERROR_CANCELLED ? 1 : 0);
        // Any failure but the user's cancel gives the spooler's reason.
        const ErrorPair reason =
            c.error == ERROR_CANCELLED ? ErrorPair(0, 0) : ErrorPair(ERRCAT_SYSTEM, c.error);
        EXPECT_EQ(TakeError(), reason);
    }
}

// The callback's 1 aborts the document and ends the call; a document that
// cannot be aborted fails it with the family's pair.
TEST_F(FamilyPathTest, TheCallbackStopsThePrint) {
    AddMail(1);
    AddMail(1);
    struct Case {
        const char16_t* printer;
        PrinterFamily family;
        bool abortFails;
        bool result;
        ErrorPair error;
    };
    const Case cases[] = {
        {u"Family QS", PrinterFamily::QS, false, true, {0, 0}},
        {u"Family QS", PrinterFamily::QS, true, false, {ERRCAT_SYSTEM, ERROR_ACCESS_DENIED}},
        {u"Family QR", PrinterFamily::QR, false, true, {0, 0}},
        {u"Family QR", PrinterFamily::QR, true, false, {ERRCAT_INTERNAL, ERRINT_PRINT_JOB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.family == PrinterFamily::QR ? "QR" : "QS")
                                        << (c.abortFails ? ", abort fails" : ""));
        Restart();
        if (c.abortFails) m_recorder->Fail({JobCall::AbortDoc, 1, SP_ERROR, ERROR_ACCESS_DENIED});
        g_stopAt = 1;
        PrintContext context = Record(c.printer, {{1}, {1}});
        EXPECT_EQ(PrintOn(c.family, context, Progress), c.result);
        const std::string prepared = c.family == PrinterFamily::QR ? "R" : "";
        EXPECT_EQ(Recorder().Sequence(), prepared + "RDRSA");
        EXPECT_EQ(Shown(), std::vector<int>{1});  // drawn before the callback
        EXPECT_EQ(TakeError(), c.error);
    }
}

// A failing page step ends the call with false and without EndDoc.
TEST_F(FamilyPathTest, AFailingPageEndsTheCall) {
    AddMail(1);
    GRAPHICSOBJECTATTRIBUTE badMark{};
    badMark.type = GRAPHICSOBJECTTYPE_TEXTBLOCK;
    badMark.width = 10;
    badMark.height = 10;
    badMark.horizontalAlignment = 5;
    struct Case {
        const char* what;
        void (*arm)(JobRecorder&, PrintAttribute&, const GRAPHICSOBJECTATTRIBUTE&);
        const char* sequence;
        ErrorPair error;
    };
    const Case cases[] = {
        {"StartPage fails",
         [](JobRecorder& r, PrintAttribute&, const GRAPHICSOBJECTATTRIBUTE&) {
             r.Fail({JobCall::StartPage, 2, 0, ERROR_ACCESS_DENIED});
         },
         "RDRSERS",
         {ERRCAT_SYSTEM, ERROR_ACCESS_DENIED}},
        {"EndPage fails",
         [](JobRecorder& r, PrintAttribute&, const GRAPHICSOBJECTATTRIBUTE&) {
             r.Fail({JobCall::EndPage, 1, 0, ERROR_ACCESS_DENIED});
         },
         "RDRSE",
         {ERRCAT_SYSTEM, ERROR_ACCESS_DENIED}},
        // As the job's renderer reports a page it could not draw: the
        // viewer's drawing error, taken, so the next job starts clean.
        {"EndPage fails on a page the job's renderer could not draw",
         [](JobRecorder& r, PrintAttribute&, const GRAPHICSOBJECTATTRIBUTE&) {
             r.Fail({JobCall::EndPage, 1, 0, ERROR_INVALID_DATA});
             r.before = [](JobCall call, HDC) {
                 if (call == JobCall::EndPage) gdi::SetPartFailure(kDrawingError, "Page 1 failed");
             };
         },
         "RDRSE",
         {ERRCAT_PDFVIEWER, kDrawingError}},
        {"EndPage fails without a reason",
         [](JobRecorder& r, PrintAttribute&, const GRAPHICSOBJECTATTRIBUTE&) {
             r.Fail({JobCall::EndPage, 1, 0, ERROR_SUCCESS});
         },
         "RDRSE",
         {ERRCAT_INTERNAL, ERRINT_PRINT_JOB}},
        {"the mail has fewer pages than the record says",
         [](JobRecorder&, PrintAttribute& a, const GRAPHICSOBJECTATTRIBUTE&) {
             a.jobMailPageCounts[1] = {4};
         },
         "RDRSERSERS", piececore_test::kInvalidIndex},
        {"a mark with a bad alignment",
         [](JobRecorder&, PrintAttribute& a, const GRAPHICSOBJECTATTRIBUTE& mark) {
             a.marks = {mark};
         },
         "RDRSERS",
         {ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT}},
        {"the job's mail numbers do not cover its mails",
         [](JobRecorder&, PrintAttribute& a, const GRAPHICSOBJECTATTRIBUTE&) {
             a.jobMailPageCounts[1] = {2, 2};
         },
         "",
         {ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PrintContext context = Record(u"Family QS", {{1}});
        c.arm(*m_recorder, context.attribute, badMark);
        EXPECT_FALSE(PrintQsFamily(context, Progress));
        EXPECT_EQ(Recorder().Sequence(), c.sequence);
        EXPECT_EQ(TakeError(), c.error);
        EXPECT_FALSE(gdi::TakePartFailure().has_value());
    }
}

// A job is handed over as it ends: a hand-over that fails (the queue's
// server gone, the disk full) fails the call with the spooler's error, and
// later jobs are not printed.
TEST_F(FamilyPathTest, AJobLostAtItsEndFailsTheCall) {
    AddMail(1);
    AddMail(1);
    const struct {
        const char16_t* printer;
        PrinterFamily family;
        DWORD error;
        const char* sequence;
        ErrorPair pair;
    } cases[] = {
        {u"Family QS",
         PrinterFamily::QS,
         RPC_S_SERVER_UNAVAILABLE,
         "RDRSERSEF",
         {ERRCAT_SYSTEM, RPC_S_SERVER_UNAVAILABLE}},
        {u"Family QT",
         PrinterFamily::QT,
         ERROR_DISK_FULL,
         "RDRSERSEF",
         {ERRCAT_SYSTEM, ERROR_DISK_FULL}},
        {u"Family QR",
         PrinterFamily::QR,
         ERROR_SUCCESS,
         "RRDRSERSEF",
         {ERRCAT_INTERNAL, ERRINT_PRINT_JOB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        Restart();
        m_recorder->Fail({JobCall::EndDoc, 1, SP_ERROR, c.error});
        PrintContext context = Record(c.printer, {{1}, {1}});
        EXPECT_FALSE(PrintOn(c.family, context, Progress));
        EXPECT_EQ(Recorder().Sequence(), c.sequence);
        EXPECT_EQ(TakeError(), c.pair);
    }
}

// The document pattern 1: the enclosure pages are mail 0's, drawn once per
// job and replayed; the envelope of every mail is its own.
TEST_F(FamilyPathTest, CommonEnclosurePagesAreDrawnOncePerJob) {
    AddMail(2);
    AddMail(0);
    AddMail(0);
    PrintContext context = Record(u"Family QS", {{2, 2, 2}, {2}});
    context.attribute.docPattern = DOCPATTERNTYPE_ENVELOPE_PAGES;
    context.attribute.jobMailNumbers[2] = {1};
    // Once mail 0's first page is printed it shows another page: a page
    // drawn again would show it.
    g_onProgress = [](int call) {
        if (call == 1) ShowOnPage(0, 1, 30);
    };
    ASSERT_TRUE(PrintQsFamily(context, Progress));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 1, 2, 11, 1, 2, 21,  // job 1
                                         30, 2, 3}));                  // job 2 draws anew
}

// The document pattern 2: one envelope image per job, printed from a bitmap
// on a QS or QT printer of 300 dpi or when its metafile is over the limit,
// on a QR printer only over the limit.
TEST_F(FamilyPathTest, TheEnvelopeImageIsABitmapByResolutionAndSize) {
    AddMail(0);
    AddMail(0);
    struct Case {
        const char16_t* printer;
        PrinterFamily family;
        const char16_t* limit;  // EmfMaxSize; null: the default
        bool bitmap;
    };
    const Case cases[] = {
        {u"Family QS 300", PrinterFamily::QS, nullptr, true},
        {u"Family QS", PrinterFamily::QS, nullptr, false},
        // Just over 300 dpi: a bitmap only over the limit, and a small one.
        {u"Family QS 301", PrinterFamily::QS, u"1", true},
        {u"Family QS 301", PrinterFamily::QS, nullptr, false},
        {u"Family QR 300", PrinterFamily::QR, nullptr, false},
        {u"Family QR 300", PrinterFamily::QR, u"1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << win32::Utf16ToUtf8(c.printer) << ", limit " << (c.limit ? "1" : "default"));
        Restart();
        ShowOnPage(0, 1, 1);
        WriteProfileStringW(u"Printing", u"EmfMaxSize", c.limit);
        PrintContext context = Record(c.printer, {{0, 0}});
        context.attribute.docPattern = DOCPATTERNTYPE_ADDRESS_LIST;
        g_onProgress = [](int call) {
            if (call == 1) ShowOnPage(0, 1, 5);
        };
        ASSERT_TRUE(PrintOn(c.family, context, Progress));
        EXPECT_EQ(Shown(), (std::vector<int>{1, 1}));
        ASSERT_EQ(g_progress.size(), 2U);
        EXPECT_EQ(g_progress[0].bitmap, c.bitmap);
        EXPECT_EQ(g_progress[1].bitmap, c.bitmap);
    }
}

// The print leaves the process's locale as it was.
TEST_F(FamilyPathTest, TheProcessLocaleStays) {
    AddMail(0);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The user's default differs from the locale in force.
    const char* previous = std::getenv("LC_ALL");
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("LC_ALL", before == "C" ? "C.UTF-8" : "C", 1);
    PrintContext qs = Record(u"Family QS", {{0}});
    EXPECT_TRUE(PrintQsFamily(qs, nullptr));
    PrintContext qr = Record(u"Family QR", {{0}});
    EXPECT_TRUE(PrintQrFamily(qr, nullptr));
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    if (previous != nullptr) {
        ::setenv("LC_ALL", saved.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

}  // namespace
