// Pages of two files whose pictures carry the same object number, printed
// alternately in one job on the PDF driver's printer, a virtual family
// printer and a CUPS queue: every page shows its own picture. A page of an
// ordinary scan prints on them too.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gdi/printdc.h"
#include "pdfdriver/pdfdrv.h"
#include "pdfviewer/pdfdocument.h"
#include "spooler/printdc.h"
#include "spooler/printer.h"
#include "testsupport/cupsd.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/picture_pdfs.h"
#include "testsupport/printer_env.h"
#include "testsupport/runprogram.h"
#include "testsupport/scan_pdfs.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace fs = std::filesystem;

namespace {

using AvsViewerSDK::PDFDocument;
using testsupport::PictureCoding;
using testsupport::PictureColour;

std::unique_ptr<PDFDocument> Open(const fs::path& path) {
    auto document = std::make_unique<PDFDocument>();
    const std::u16string wide = win32::Utf8ToUtf16(path.string());
    if (!document->openDocument(wide.c_str(), nullptr, 1, nullptr, nullptr, nullptr))
        return nullptr;
    return document;
}

// Pages of red, blue, red, blue in one job named "Two files".
void PrintAlternately(const std::u16string& printer, PDFDocument& red, PDFDocument& blue) {
    HDC dc = CreateDCW(nullptr, printer.c_str(), nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"Two files", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    for (PDFDocument* file : {&red, &blue, &red, &blue}) {
        ASSERT_GT(StartPage(dc), 0);
        EXPECT_TRUE(file->drawPage(1, dc, POINT{0, 0}, 1.0f, true));
        ASSERT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

// Each page's colour in the middle of its picture (100 points from the
// printable area's corner), within a step of JPEG's rounding.
void ExpectRedThenBlue(const fs::path& pdf) {
    ASSERT_EQ(testsupport::ReadPdf(pdf).pages, 4);
    for (int index = 0; index < 4; ++index) {
        const testsupport::PdfPicture page = testsupport::RenderPdfPage(pdf, index, 72);
        ASSERT_GT(page.width, 0);
        // The printable area starts within a few millimetres of the paper's corner.
        const std::uint32_t pixel = page.At(110, 110) & 0xfefefeu;
        EXPECT_EQ(pixel, index % 2 == 0 ? 0xfe0000u : 0x0000feu) << "page " << index + 1;
    }
}

// The PDF driver's printer saving into a folder of the test, a family
// printer and a CUPS queue filing its jobs, on a private cupsd.
class EveryPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(m_cupsd.Start(reason)) << reason;
        ASSERT_TRUE(m_cupsd.AddQueue("plain", "file://" + m_device.string(), "Plain Test Printer",
                                     "Plain queue"))
            << m_cupsd.Log();
        printertest::WritePrintersConfig(
            "[printer Two QS]\ndriver = ORVEX VELTRIM QS5250\noutput = " + (m_dir / "QS").string() +
            "\n");
        PdfDrv::PtlParamDriverSettings settings;
        PdfDrv::PtlParamCommonSettings common = settings.getCommon();
        common.setViewAuto(0);
        common.setPathSaveStyle(PdfDrv::PTLDRV_PATHSAVE_FIXED);
        common.setSavePath(win32::Utf8ToUtf16(m_saved.string()).c_str());
        common.setReplaceSamename(1);
        settings.setCommon(common);
        ASSERT_EQ(settings.toDriver(), 0);
        fs::create_directories(m_saved);
    }
    void TearDown() override { printertest::RemovePrintersConfig(); }

    // The queue's last job, its PostScript made a PDF to be read.
    void QueuedAsPdf(const fs::path& pdf) {
        const std::string ps = printertest::FiledJob("plain", m_device);
        ASSERT_FALSE(ps.empty()) << m_cupsd.Log();
        testsupport::WriteFile(m_dir / "plain received.ps", ps);
        ASSERT_EQ(testsupport::RunProgram(
                      {"ps2pdf", (m_dir / "plain received.ps").string(), pdf.string()}),
                  0);
        fs::remove(m_device);
    }

    const testsupport::TempDir m_dir;
    printertest::PrivateCupsd m_cupsd{m_dir.path()};
    const fs::path m_device = m_dir / "plain.ps";
    const fs::path m_saved = m_dir / "saved";
};

using TwoFilesInOneJob = EveryPrinter;

TEST_F(TwoFilesInOneJob, EveryPageShowsItsOwnPictureOnEveryPrinter) {
    for (const PictureCoding coding : {PictureCoding::Jpeg, PictureCoding::Flate}) {
        SCOPED_TRACE(coding == PictureCoding::Jpeg ? "JPEG" : "Flate");
        ASSERT_TRUE(testsupport::WriteColourPicture(m_dir / "red.pdf", PictureColour::Red, coding));
        ASSERT_TRUE(
            testsupport::WriteColourPicture(m_dir / "blue.pdf", PictureColour::Blue, coding));
        const auto red = Open(m_dir / "red.pdf");
        const auto blue = Open(m_dir / "blue.pdf");
        ASSERT_TRUE(red && blue);

        ASSERT_NO_FATAL_FAILURE(PrintAlternately(PDF_DRIVER_PRINTER_NAME, *red, *blue));
        ASSERT_NO_FATAL_FAILURE(ExpectRedThenBlue(m_saved / "Two files.pdf"));
        ASSERT_NO_FATAL_FAILURE(PrintAlternately(u"Two QS", *red, *blue));
        ASSERT_NO_FATAL_FAILURE(ExpectRedThenBlue(m_dir / "QS" / "Two files.pdf"));
        ASSERT_NO_FATAL_FAILURE(PrintAlternately(u"plain", *red, *blue));
        ASSERT_NO_FATAL_FAILURE(QueuedAsPdf(m_dir / "plain.pdf"));
        ASSERT_NO_FATAL_FAILURE(ExpectRedThenBlue(m_dir / "plain.pdf"));
        fs::remove_all(m_dir / "QS");
    }
}

// The page in one job named "Scan", drawn at its place on the paper.
void PrintOnce(const std::u16string& printer, PDFDocument& file) {
    HDC dc = CreateDCW(nullptr, printer.c_str(), nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"Scan", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(file.drawPage(1, dc, POINT{0, 0}, 1.0f, true));
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

// The scan's grey in the middle of the printed page.
void ExpectScanned(const fs::path& pdf) {
    ASSERT_EQ(testsupport::ReadPdf(pdf).pages, 1);
    const testsupport::PdfPicture page = testsupport::RenderPdfPage(pdf, 0, 36);
    ASSERT_GT(page.width, 0);
    const std::uint32_t pixel = page.At(page.width / 2, page.height / 2) & 0xffffffu;
    EXPECT_NEAR(static_cast<int>(pixel & 0xff), 0x80, 2) << std::hex << pixel;
}

// An A4 colour scan at 600 dpi (4960 x 7016 pixels), the commonest
// enclosure, prints on the PDF driver's printer and on a CUPS queue.
using ScannedPage = EveryPrinter;

TEST_F(ScannedPage, AColourScanAt600DpiPrintsOnThePdfDriversPrinterAndACupsQueue) {
    for (const bool jpeg : {true, false}) {
        SCOPED_TRACE(jpeg ? "JPEG" : "Flate");
        const testsupport::Scan scan{testsupport::kA4Width600, testsupport::kA4Height600, true,
                                     jpeg};
        ASSERT_TRUE(testsupport::WriteScan(m_dir / "scan.pdf", scan));
        const auto file = Open(m_dir / "scan.pdf");
        ASSERT_TRUE(file);
        ASSERT_NO_FATAL_FAILURE(PrintOnce(PDF_DRIVER_PRINTER_NAME, *file));
        ASSERT_NO_FATAL_FAILURE(ExpectScanned(m_saved / "Scan.pdf"));
        ASSERT_NO_FATAL_FAILURE(PrintOnce(u"plain", *file));
        ASSERT_NO_FATAL_FAILURE(QueuedAsPdf(m_dir / "plain.pdf"));
        ASSERT_NO_FATAL_FAILURE(ExpectScanned(m_dir / "plain.pdf"));
    }
}

}  // namespace
