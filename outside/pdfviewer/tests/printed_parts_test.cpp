// Pages printed on a printer whose job takes parts: each page of a file is
// drawn once, by the job's renderer, between this process's drawing as the
// calls came, and the sheets are those the printer's own surface gets when
// the page is drawn here; a page the renderer cannot draw fails its page at
// EndPage, named, and the next job prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "hostile_pdfs.h"
#include "page_limits.h"
#include "pdfviewer/pdfdocument.h"
#include "picture_marks.h"
#include "print_sink.h"
#include "sample_pdfs.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/picture_pdfs.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace {

using AvsViewerSDK::PDFDocument;
using Layout = pdfviewertest::SampleLayout;

// Letter paper at 100 dpi, printable to its edges (as the PDF driver's
// printer, which the sink of the pages drawn here stands for).
constexpr int kDpi = 100;
gdi::PrinterPage Letter() {
    gdi::PrinterPage page;
    page.dpiX = page.dpiY = kDpi;
    page.physicalWidth = page.width = 850;
    page.physicalHeight = page.height = 1100;
    return page;
}

std::unique_ptr<PDFDocument> Open(const std::filesystem::path& path) {
    auto document = std::make_unique<PDFDocument>();
    const std::u16string wide = win32::Utf8ToUtf16(path.string());
    if (!document->openDocument(wide.c_str(), nullptr, 1, nullptr, nullptr, nullptr))
        return nullptr;
    return document;
}

void Fill(HDC dc, double x, double y, double width, double height, double r, double g, double b) {
    const gdi::CairoAccess cr = gdi::CairoOf(dc);
    cairo_set_source_rgb(cr.get(), r, g, b);
    cairo_rectangle(cr.get(), x, y, width, height);
    cairo_fill(cr.get());
}

// Pixels of the printable area over the red block of the sample's page 1.
constexpr double kRedX = Layout::kRedLeft * kDpi / 72, kRedY = Layout::kRedTop * kDpi / 72;

// Sheet 1: a green field, page 1 over it (on no paper), a blue square over
// that; sheet 2: page 2 on its paper, cut by a clip. Whether the last
// recording of each sheet held drawing, when the sink tells.
void PrintSheets(PDFDocument& document, const std::shared_ptr<gdi::PrintJobSink>& sink,
                 const pdfviewertest::PartSink* parts = nullptr) {
    HDC dc = gdi::CreatePrinterDc(Letter(), sink);
    const DOCINFOW info{20, u"parts", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    Fill(dc, kRedX - 40, kRedY - 40, 300, 180, 0, 1, 0);
    EXPECT_TRUE(document.drawPage(1, dc, POINT{0, 0}, 1.0f, false));
    Fill(dc, kRedX + 10, kRedY + 10, 30, 30, 0, 0, 1);
    ASSERT_GT(EndPage(dc), 0);
    if (parts != nullptr) {
        EXPECT_TRUE(parts->drawnAtEnd);
    }
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(IntersectClipRect(dc, 0, 0, 100, 300), 0);
    EXPECT_TRUE(document.drawPage(2, dc, POINT{0, 0}, 1.0f, true));
    ASSERT_GT(EndPage(dc), 0);
    // The page went to the renderer: nothing of it was drawn here.
    if (parts != nullptr) {
        EXPECT_FALSE(parts->drawnAtEnd);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

TEST(PrintedParts, EachPageIsDrawnByTheRendererBetweenTheDrawingAsHere) {
    ASSERT_NE(gdi::RegisteredPartJobs(), nullptr) << "the library registers its part jobs";
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    const auto document = Open(dir / "sample.pdf");
    ASSERT_TRUE(document);
    const auto parts = std::make_shared<pdfviewertest::PartSink>(dir / "parts.pdf");
    ASSERT_NO_FATAL_FAILURE(PrintSheets(*document, parts, parts.get()));
    ASSERT_NO_FATAL_FAILURE(
        PrintSheets(*document, std::make_shared<pdfviewertest::PdfSink>(dir / "here.pdf")));

    ASSERT_EQ(testsupport::ReadPdf(dir / "parts.pdf").pages, 2);
    const testsupport::PdfPicture first = testsupport::RenderPdfPage(dir / "parts.pdf", 0, kDpi);
    EXPECT_EQ(first.At(int(kRedX) - 20, int(kRedY) - 20), 0x00ff00u);
    EXPECT_EQ(first.At(int(kRedX) + 60, int(kRedY) + 20), 0xff0000u);
    EXPECT_EQ(first.At(int(kRedX) + 25, int(kRedY) + 25), 0x0000ffu);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(
            testsupport::DifferingPixels(testsupport::RenderPdfPage(dir / "parts.pdf", index, kDpi),
                                         testsupport::RenderPdfPage(dir / "here.pdf", index, kDpi)),
            0);
    }
}

// Whether the process holds the file open: through a descriptor, or mapped.
bool Holds(long process, const std::filesystem::path& wanted) {
    const std::filesystem::path proc = "/proc/" + std::to_string(process);
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(proc / "fd", error)) {
        if (std::filesystem::read_symlink(fd.path(), error) == wanted) return true;
    }
    std::ifstream maps(proc / "maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.ends_with(" " + wanted.string())) return true;
    }
    return false;
}

// Whether a page renderer of this process holds the file open.
bool ARendererHolds(const std::filesystem::path& path) {
    const std::filesystem::path wanted = std::filesystem::canonical(path);
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream listed(task.path() / "children");
        for (long child = 0; listed >> child;) {
            if (Holds(child, wanted)) return true;
        }
    }
    return false;
}

// Pages of more files on one sheet than a renderer holds open: the first
// eight are parts, the ninth is drawn here after its trial; all print. The
// ninth file is not opened in the job's renderer, where it would take the
// place of one of the sheet's files.
TEST(PrintedParts, APageOfANinthFileOnASheetIsDrawnHere) {
    const testsupport::TempDir dir;
    std::vector<std::filesystem::path> paths;
    std::vector<std::unique_ptr<PDFDocument>> files;
    for (int i = 0; i < 9; ++i) {
        paths.push_back(dir / ("sample-" + std::to_string(i) + ".pdf"));
        pdfviewertest::WriteSample(paths.back());
        files.push_back(Open(paths.back()));
    }
    const auto parts = std::make_shared<pdfviewertest::PartSink>(dir / "nine.pdf");
    HDC dc = gdi::CreatePrinterDc(Letter(), parts);
    const DOCINFOW info{20, u"nine", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    // Page 3's green block, (0, 0)-(100, 50) points, from each file, 30
    // points apart.
    for (int i = 0; i < 9; ++i) {
        const POINT at{0, static_cast<LONG>(30 * i * kDpi / 72)};
        EXPECT_TRUE(files[static_cast<std::size_t>(i)]->drawPage(3, dc, at, 1.0f, false)) << i;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(ARendererHolds(paths[static_cast<std::size_t>(i)])) << i;
    }
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_TRUE(parts->drawnAtEnd);  // the ninth
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    const testsupport::PdfPicture sheet = testsupport::RenderPdfPage(dir / "nine.pdf", 0, kDpi);
    const int last = static_cast<int>(30 * 8 * kDpi / 72) + static_cast<int>(40 * kDpi / 72);
    EXPECT_EQ(sheet.At(50, last), 0x00ff00u);
    EXPECT_EQ(sheet.At(50, last + 30), 0xffffffu);
}

std::size_t Occurrences(const std::filesystem::path& path, const std::string& key) {
    const std::string file = testsupport::ReadFile(path);
    std::size_t count = 0;
    for (auto at = file.find(key); at != std::string::npos; at = file.find(key, at + 1)) ++count;
    return count;
}

// A job's pages drawn by the job's renderer, or here, into the file.
std::shared_ptr<gdi::PrintJobSink> Sink(bool renderer, const std::filesystem::path& output) {
    if (renderer) return std::make_shared<pdfviewertest::PartSink>(output);
    return std::make_shared<pdfviewertest::PdfSink>(output);
}

// Pages of two files whose pictures carry the same object number, in one
// job, alternately: each page shows its own picture, each picture is stored
// once, and a JPEG picture is stored as it came. Drawn by the job's renderer
// and drawn here.
TEST(PrintedParts, PagesOfTwoFilesShowTheirOwnPictures) {
    using Coding = testsupport::PictureCoding;
    using Colour = testsupport::PictureColour;
    ASSERT_TRUE(pdfviewer::PictureMarksInForce());
    const testsupport::TempDir dir;
    for (const Coding coding : {Coding::Jpeg, Coding::Flate}) {
        ASSERT_TRUE(testsupport::WriteColourPicture(dir / "red.pdf", Colour::Red, coding));
        ASSERT_TRUE(testsupport::WriteColourPicture(dir / "blue.pdf", Colour::Blue, coding));
        const auto red = Open(dir / "red.pdf");
        const auto blue = Open(dir / "blue.pdf");
        ASSERT_TRUE(red && blue);
        for (const bool renderer : {true, false}) {
            SCOPED_TRACE(testing::Message() << (coding == Coding::Jpeg ? "JPEG" : "Flate")
                                            << (renderer ? " by the renderer" : " here"));
            const std::filesystem::path output = dir / (renderer ? "parts.pdf" : "here.pdf");
            HDC dc = gdi::CreatePrinterDc(Letter(), Sink(renderer, output));
            const DOCINFOW info{20, u"two files", nullptr, nullptr, 0};
            ASSERT_GT(StartDocW(dc, &info), 0);
            for (PDFDocument* file : {red.get(), blue.get(), red.get(), blue.get()}) {
                ASSERT_GT(StartPage(dc), 0);
                EXPECT_TRUE(file->drawPage(1, dc, POINT{0, 0}, 1.0f, true));
                ASSERT_GT(EndPage(dc), 0);
            }
            ASSERT_GT(EndDoc(dc), 0);
            DeleteDC(dc);
            for (int index = 0; index < 4; ++index) {
                const testsupport::PdfPicture page =
                    testsupport::RenderPdfPage(output, index, kDpi);
                // JPEG's colours are within a step of the plain ones.
                const std::uint32_t pixel = page.At(100 * kDpi / 72, 100 * kDpi / 72) & 0xfefefeu;
                EXPECT_EQ(pixel, index % 2 == 0 ? 0xfe0000u : 0x0000feu) << "page " << index + 1;
            }
            EXPECT_EQ(testsupport::ImageObjects(output), 2);
            EXPECT_EQ(Occurrences(output, "/DCTDecode"), coding == Coding::Jpeg ? 2u : 0u);
        }
    }
}

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// How printing page 1 of the file on a printer whose job takes parts ended:
// empty when it printed, else the failure's message.
std::string PrintFailure(const std::filesystem::path& file, const std::filesystem::path& output) {
    const auto document = Open(file);
    if (!document) return "not opened";
    const auto sink = std::make_shared<pdfviewertest::PartSink>(output);
    HDC dc = gdi::CreatePrinterDc(Letter(), sink);
    const DOCINFOW info{20, u"hostile", nullptr, nullptr, 0};
    std::string failure;
    if (StartDocW(dc, &info) <= 0 || StartPage(dc) <= 0) {
        failure = "not started";
    } else if (!document->drawPage(1, dc, POINT{0, 0}, 1.0f, true)) {
        std::u16string message(static_cast<std::size_t>(document->getErrorMessage(nullptr, 0)),
                               u' ');
        document->getErrorMessage(message.data(), static_cast<int>(message.size()) + 1);
        failure = win32::Utf16ToUtf8(message);
        AbortDoc(dc);
    } else if (EndPage(dc) <= 0) {
        const std::optional<gdi::PartFailure> told = gdi::TakePartFailure();
        failure = told ? told->message : "EndPage failed untold";
        EXPECT_EQ(EndDoc(dc), SP_ERROR);  // the job failed as a whole
    } else if (EndDoc(dc) <= 0) {
        failure = "EndDoc failed";
    }
    DeleteDC(dc);
    return failure;
}

TEST(PrintedParts, AHostilePageFailsItsPageNamedAndTheNextJobPrints) {
    const testsupport::TempDir dir;
    pdfviewertest::WriteSample(dir / "sample.pdf");
    // poppler aborts on this picture when it draws it for print.
    pdfviewertest::WritePictureClaiming(dir / "absurd.pdf", 2147483647, 2147483647,
                                        pdfviewertest::PictureAt::Page);
    const std::string failure = PrintFailure(dir / "absurd.pdf", dir / "absurd printed.pdf");
    EXPECT_NE(failure.find("Page 1 cannot be printed"), std::string::npos) << failure;
    EXPECT_NE(failure.find("SIGABRT"), std::string::npos) << failure;
    EXPECT_FALSE(std::filesystem::exists(dir / "absurd printed.pdf") &&
                 testsupport::ReadPdf(dir / "absurd printed.pdf").pages > 0);
    EXPECT_EQ(PrintFailure(dir / "sample.pdf", dir / "sample printed.pdf"), "");
    EXPECT_EQ(testsupport::ReadPdf(dir / "sample printed.pdf").pages, 1);
    const std::size_t descriptors = OpenDescriptors();

    // The fuzz target's regressions: each printed, or refused with a clear
    // error that names the page; the next job prints.
    for (const auto& entry : std::filesystem::directory_iterator(
             testsupport::EnvironmentPath("PDFVIEWER_FUZZ_REGRESSIONS"))) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string refused = PrintFailure(entry.path(), dir / "regression.pdf");
        if (!refused.empty() && refused != "not opened") {
            EXPECT_NE(refused.find("Page 1"), std::string::npos) << refused;
            std::printf("refused: %s\n", refused.c_str());
        }
        EXPECT_EQ(PrintFailure(dir / "sample.pdf", dir / "sample printed.pdf"), "");
    }
    // Every job let its files and renderers' descriptors go.
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

// Jobs open at once beyond the print renderers: the next one is refused at
// once (its pages are then drawn here) instead of waiting for one of the
// jobs before it, which may be open on the same thread.
TEST(PrintedParts, AJobBeyondThePrintRenderersIsRefusedNotWaitedFor) {
    const testsupport::TempDir dir;
    std::vector<win32::UniqueFd> files;
    std::vector<std::unique_ptr<gdi::PartJob>> jobs;
    for (std::size_t i = 0; i <= pdfviewer::kPrintRenderers; ++i) {
        const std::filesystem::path path = dir / ("job" + std::to_string(i) + ".pdf");
        files.emplace_back(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        ASSERT_TRUE(files.back());
        jobs.push_back(gdi::StartPartJob(gdi::PartTarget::Pdf, files.back().get()));
    }
    for (std::size_t i = 0; i < pdfviewer::kPrintRenderers; ++i) EXPECT_TRUE(jobs[i]) << i;
    EXPECT_FALSE(jobs.back());
    // A renderer given back takes the next job.
    jobs.front().reset();
    EXPECT_TRUE(gdi::StartPartJob(gdi::PartTarget::Pdf, files.back().get()));
}

}  // namespace
