// Pages of two files whose pictures carry the same object number, printed
// alternately in one job on the PDF driver's printer, a virtual family
// printer and a CUPS queue: every page shows its own picture.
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

TEST(TwoFilesInOneJob, EveryPageShowsItsOwnPictureOnEveryPrinter) {
    const testsupport::TempDir dir;
    printertest::PrivateCupsd cupsd(dir.path());
    std::string reason;
    ASSERT_TRUE(cupsd.Start(reason)) << reason;
    const fs::path device = dir / "plain.ps";
    ASSERT_TRUE(
        cupsd.AddQueue("plain", "file://" + device.string(), "Plain Test Printer", "Plain queue"))
        << cupsd.Log();
    printertest::WritePrintersConfig("[printer Two QS]\ndriver = ORVEX VELTRIM QS5250\noutput = " +
                                     (dir / "QS").string() + "\n");
    // The PDF driver's printer saves into a folder of this test.
    const fs::path saved = dir / "saved";
    PdfDrv::PtlParamDriverSettings settings;
    PdfDrv::PtlParamCommonSettings common = settings.getCommon();
    common.setViewAuto(0);
    common.setPathSaveStyle(PdfDrv::PTLDRV_PATHSAVE_FIXED);
    common.setSavePath(win32::Utf8ToUtf16(saved.string()).c_str());
    common.setReplaceSamename(1);
    settings.setCommon(common);
    ASSERT_EQ(settings.toDriver(), 0);
    fs::create_directories(saved);
    for (const PictureCoding coding : {PictureCoding::Jpeg, PictureCoding::Flate}) {
        SCOPED_TRACE(coding == PictureCoding::Jpeg ? "JPEG" : "Flate");
        ASSERT_TRUE(testsupport::WriteColourPicture(dir / "red.pdf", PictureColour::Red, coding));
        ASSERT_TRUE(testsupport::WriteColourPicture(dir / "blue.pdf", PictureColour::Blue, coding));
        const auto red = Open(dir / "red.pdf");
        const auto blue = Open(dir / "blue.pdf");
        ASSERT_TRUE(red && blue);

        ASSERT_NO_FATAL_FAILURE(PrintAlternately(PDF_DRIVER_PRINTER_NAME, *red, *blue));
        ASSERT_NO_FATAL_FAILURE(ExpectRedThenBlue(saved / "Two files.pdf"));
        ASSERT_NO_FATAL_FAILURE(PrintAlternately(u"Two QS", *red, *blue));
        ASSERT_NO_FATAL_FAILURE(ExpectRedThenBlue(dir / "QS" / "Two files.pdf"));
        // The queue's PostScript, made a PDF to be read.
        ASSERT_NO_FATAL_FAILURE(PrintAlternately(u"plain", *red, *blue));
        const std::string ps = printertest::FiledJob("plain", device);
        ASSERT_FALSE(ps.empty()) << cupsd.Log();
        testsupport::WriteFile(dir / "plain received.ps", ps);
        ASSERT_EQ(testsupport::RunProgram({"ps2pdf", (dir / "plain received.ps").string(),
                                           (dir / "plain.pdf").string()}),
                  0);
        ASSERT_NO_FATAL_FAILURE(ExpectRedThenBlue(dir / "plain.pdf"));
        fs::remove_all(dir / "QS");
        fs::remove(device);
    }
    printertest::RemovePrintersConfig();
}

}  // namespace
