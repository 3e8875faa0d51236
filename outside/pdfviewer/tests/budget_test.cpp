// Hostile pages drawn in a process of their own, on the screen and for
// print: each is refused with a clear error or drawn, and the process that
// asked for it grows by no more than a page's budget (on the screen it
// grows by the page's pixels alone: the renderer draws it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "draw_targets.h"
#include "gdi/printdc.h"
#include "hostile_pdfs.h"
#include "page_limits.h"
#include "pdfviewer/pdfdocument.h"
#include "print_sink.h"
#include "testsupport/dib.h"
#include "testsupport/freshprocess.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/scan_pdfs.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace {

using AvsViewerSDK::PDFDocument;
using pdfviewertest::HiddenPicture;

constexpr char kFileVariable[] = "TOLVANE_HOSTILE_FILE";
constexpr char kPrintVariable[] = "TOLVANE_HOSTILE_PRINT";
constexpr char kDrawnVariable[] = "TOLVANE_HOSTILE_DRAWN";
// What this process may grow by for one page: on the screen, about the
// page's pixels; in print, what the viewer states a printed page may take.
constexpr std::size_t kScreenGrowth = std::size_t{256} << 20;
constexpr std::size_t kPrintGrowth = pdfviewer::kPrintBudgetBytes;

// A line of /proc/self/status in bytes ("VmHWM").
std::size_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) return std::stoul(line.substr(prefix.size())) * 1024;
    }
    return 0;
}

// Starts the peak resident size afresh from what is resident now.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Page 1 drawn at 200 % on a 96 dpi screen, or printed at 600 dpi on
// letter paper.
bool DrawFirstPage(PDFDocument& document, bool print, const std::filesystem::path& printed) {
    if (!print) {
        gditest::Dib dib(1632, 2112);
        return document.drawPage(1, dib.dc(), POINT{0, 0}, 2.0f, true);
    }
    gdi::PrinterPage paper;
    paper.dpiX = paper.dpiY = 600;
    paper.physicalWidth = paper.width = 5100;
    paper.physicalHeight = paper.height = 6600;
    HDC dc = gdi::CreatePrinterDc(paper, std::make_shared<pdfviewertest::PdfSink>(printed));
    const DOCINFOW info{sizeof(DOCINFOW), u"budget", nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(dc, &info), 0);
    EXPECT_GT(StartPage(dc), 0);
    const bool drawn = document.drawPage(1, dc, POINT{0, 0}, 1.0f, true);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    return drawn;
}

// In the child: the file of the environment drawn once, the outcome and the
// peak's growth checked.
void DrawHostilePage() {
    const std::filesystem::path file = std::getenv(kFileVariable);
    const bool print = std::string(std::getenv(kPrintVariable)) == "1";
    const std::string expectDrawn = std::getenv(kDrawnVariable);
    ASSERT_TRUE(ResetPeak());
    const std::size_t before = StatusBytes("VmHWM");
    {
        PDFDocument document;
        const std::u16string wide = win32::Utf8ToUtf16(file.string());
        ASSERT_TRUE(document.openDocument(wide.c_str(), nullptr, 1, nullptr, nullptr, nullptr));
        const bool drawn = DrawFirstPage(document, print, file.string() + ".printed.pdf");
        if (expectDrawn != "*") {
            EXPECT_EQ(drawn, expectDrawn == "1");
        }
        if (!drawn) {
            EXPECT_TRUE(document.isFatalError());
            const std::uint16_t code = document.getErrorCode();
            EXPECT_TRUE(pdfviewertest::IsPageRefusal(code)) << code;
            std::printf("refused: %s\n",
                        win32::Utf16ToUtf8(pdfviewertest::ErrorText(document)).c_str());
        }
    }
    const std::size_t growth = StatusBytes("VmHWM") - before;
    std::printf("peak growth: %zu MB\n", growth >> 20);
    EXPECT_LE(growth, print ? kPrintGrowth : kScreenGrowth);
}

struct FreshOutcome {
    bool print;
    bool passed;
    std::string output;
};

// The file drawn by DrawHostilePage in a process of its own.
FreshOutcome DrawInFreshProcess(const std::filesystem::path& file, bool print,
                                const std::string& drawn, const std::string& limits) {
    FreshOutcome outcome{print, false, {}};
    outcome.passed =
        testsupport::RunFreshCase("DrawHostilePage", outcome.output,
                                  {std::string(kFileVariable) + "=" + file.string(),
                                   std::string(kPrintVariable) + "=" + (print ? "1" : "0"),
                                   std::string(kDrawnVariable) + "=" + drawn, limits});
    return outcome;
}

const testsupport::FreshCase kFreshCases[] = {{"DrawHostilePage", DrawHostilePage}};
[[maybe_unused]] const bool g_registered =
    testsupport::RegisterFreshCase(kFreshCases, std::size(kFreshCases));

// A hostile page: its name, how it is written, and whether it is drawn
// ("1"), refused ("0") or either ("*").
struct HostileCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
    const char* drawn;
};
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr long long kAbsurd = 2147483647;
using pdfviewertest::WriteHiddenPicture;
const HostileCase kHostileCases[] = {
    // A million operations took 1.14 GB to print in the process.
    {"Flood", [](auto& p) { pdfviewertest::WriteOperatorFlood(p, 1000, 1000); }, "*"},
    {"Busy", [](auto& p) { pdfviewertest::WriteOperatorFlood(p, 100, 1000); }, "1"},
    // Printed 200 times, a picture of 4 MB took 890 MB.
    {"RepeatedPicture", [](auto& p) { pdfviewertest::WriteRepeatedPicture(p, 1000, 200); }, "*"},
    {"PictureDrawn20Times", [](auto& p) { pdfviewertest::WriteRepeatedPicture(p, 1000, 20); }, "1"},
    // 80 MB of content from a stream of a few hundred kilobytes.
    {"ContentBomb", [](auto& p) { pdfviewertest::WriteContentBomb(p, 80 << 20); }, "*"},
    {"Inline", [](auto& p) { WriteHiddenPicture(p, kAbsurd, kAbsurd, HiddenPicture::Inline); },
     "*"},
    {"InlineBomb", [](auto& p) { WriteHiddenPicture(p, 20000, 20000, HiddenPicture::Inline); },
     "*"},
    {"InlineWithin", [](auto& p) { WriteHiddenPicture(p, 64, 64, HiddenPicture::Inline); }, "1"},
    {"TilingCellPicture",
     [](auto& p) { WriteHiddenPicture(p, kAbsurd, kAbsurd, HiddenPicture::TilingCell); }, "*"},
    {"Type3GlyphPicture",
     [](auto& p) { WriteHiddenPicture(p, kAbsurd, kAbsurd, HiddenPicture::Type3Glyph); }, "*"},
    {"Type3InlinePicture",
     [](auto& p) { WriteHiddenPicture(p, 20000, 20000, HiddenPicture::Type3Inline); }, "*"},
    {"Type3Within", [](auto& p) { WriteHiddenPicture(p, 64, 64, HiddenPicture::Type3Glyph); }, "1"},
    {"HugeTilingCell", [](auto& p) { pdfviewertest::WriteTilingCell(p, 12000); }, "*"},
    {"TilingCellWithin", [](auto& p) { pdfviewertest::WriteTilingCell(p, 72); }, "1"},
};

class HostilePage : public testing::TestWithParam<HostileCase> {};

// The file, on the screen and printed, in a fresh process whose sanitizer
// (in the sanitizer build) ends it when it goes far beyond the budget.
TEST_P(HostilePage, IsRefusedOrDrawnWithinTheBudget) {
    const HostileCase& c = GetParam();
    const testsupport::TempDir dir;
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string limits =
        "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") +
        ":quarantine_size_mb=16:hard_rss_limit_mb=" + std::to_string((kPrintGrowth >> 20) * 4);
    const auto path = dir / (std::string(c.name) + ".pdf");
    c.write(path);
    // The page on the screen and printed, in two processes at once.
    std::future<FreshOutcome> screen =
        std::async(std::launch::async, DrawInFreshProcess, path, false, c.drawn, limits);
    const FreshOutcome printed = DrawInFreshProcess(path, true, c.drawn, limits);
    for (const FreshOutcome& outcome : {screen.get(), printed}) {
        SCOPED_TRACE(outcome.print ? "printed" : "on the screen");
        EXPECT_TRUE(outcome.passed) << outcome.output;
    }
}

INSTANTIATE_TEST_SUITE_P(DrawBudget, HostilePage, testing::ValuesIn(kHostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// A scan as scanners write it.
struct ScanCase {
    const char* name;
    testsupport::Scan scan;
};
void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.name;
}

const ScanCase kScanCases[] = {
    {"Jpeg600Dpi", {testsupport::kA4Width600, testsupport::kA4Height600, true, true}},
    {"Flate600Dpi", {testsupport::kA4Width600, testsupport::kA4Height600, true, false}},
    {"Grey1200Dpi", {2 * testsupport::kA4Width600, 2 * testsupport::kA4Height600, false, false}},
    {"EightAt300Dpi", {testsupport::kA4Width300, testsupport::kA4Height300, true, true, 8}},
};

class ScannedPage : public testing::TestWithParam<ScanCase> {};

// Scans as scanners write them print whole, by the job's renderer and
// drawn here: one A4 colour scan at 600 dpi (JPEG or compressed), one grey
// at 1200 dpi, eight colour scans at 300 dpi on one page.
TEST_P(ScannedPage, Prints) {
    const ScanCase& c = GetParam();
    const testsupport::TempDir dir;
    // A4 at 300 dpi.
    gdi::PrinterPage a4;
    a4.dpiX = a4.dpiY = 300;
    a4.physicalWidth = a4.width = 2480;
    a4.physicalHeight = a4.height = 3508;
    const std::filesystem::path file = dir / "scan.pdf";
    ASSERT_TRUE(testsupport::WriteScan(file, c.scan));
    PDFDocument document;
    const std::u16string wide = win32::Utf8ToUtf16(file.string());
    ASSERT_TRUE(document.openDocument(wide.c_str(), nullptr, 1, nullptr, nullptr, nullptr));
    for (const bool renderer : {true, false}) {
        SCOPED_TRACE(renderer ? "by the renderer" : "here");
        const std::filesystem::path output = dir / (renderer ? "parts.pdf" : "here.pdf");
        std::shared_ptr<gdi::PrintJobSink> sink;
        if (renderer) {
            sink = std::make_shared<pdfviewertest::PartSink>(output);
        } else {
            sink = std::make_shared<pdfviewertest::PdfSink>(output);
        }
        HDC dc = gdi::CreatePrinterDc(a4, sink);
        const DOCINFOW info{20, u"scan", nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &info), 0);
        ASSERT_GT(StartPage(dc), 0);
        EXPECT_TRUE(document.drawPage(1, dc, POINT{0, 0}, 1.0f, true))
            << win32::Utf16ToUtf8(pdfviewertest::ErrorText(document));
        const bool ended = EndPage(dc) > 0;
        const std::optional<gdi::PartFailure> failure = gdi::TakePartFailure();
        EXPECT_TRUE(ended) << (failure ? failure->message : "");
        EXPECT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        EXPECT_EQ(testsupport::ImageObjects(output), c.scan.perPage);
        const testsupport::PdfPicture page = testsupport::RenderPdfPage(output, 0, 10);
        if (page.width == 0) continue;
        // The middle of the first picture.
        const int columns = std::min(c.scan.perPage, 4);
        const int rows = (c.scan.perPage + columns - 1) / columns;
        const std::uint32_t middle = page.At(page.width / columns / 2, page.height / rows / 2);
        for (const int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<int>((middle >> shift) & 0xff), 0x80, 4) << std::hex << middle;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DrawBudget, ScannedPage, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
