// The whole draw path over a PDF file: the file is opened, and each of its
// first pages is drawn at low resolution on the screen (a memory device
// context), its text read in an area, and each is printed, turned a quarter
// further, by a printer device context whose pages become a PDF stream.
// Every call ends drawn (or read) or with a clear error in the queue.
#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../tests/print_sink.h"
#include "fuzzsupport/root.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/printdc.h"
#include "pdfviewer/pdfdocument.h"
#include "testsupport/dib.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

namespace {

using AvsViewerSDK::PDFDocument;

constexpr int kMaxPages = 4;
// The screen picture and the printed sheet, in pixels (a page is scaled to
// fit the larger side).
constexpr int kScreenSide = 160;
constexpr int kPrintDpi = 72;
constexpr int kSheetSide = 200;
constexpr int kTextCapacity = 256;

void Require(bool condition) {
    if (!condition) std::abort();
}

// A failed call leaves a fatal error with a message as the queue's current.
void RequireClearError(const PDFDocument& document) {
    Require(document.hasError());
    Require(document.isFatalError());
    Require(document.getErrorCode() != 0);
    Require(document.getErrorMessage(nullptr, 0) > 0);
}

// The scale that fits the page, as turned, into `side` pixels at `dpi`.
float FitScale(PDFDocument& document, int page, int dpi, int side) {
    double width = 0;
    double height = 0;
    document.clearError();
    if (!document.getPageSize(page, &width, &height)) {
        RequireClearError(document);
        return 1.0f;
    }
    Require(std::isfinite(width) && std::isfinite(height) && width >= 0 && height >= 0);
    const double longest = std::max(width, height) / 1440.0 * dpi;
    return longest > side ? static_cast<float>(side / longest) : 1.0f;
}

void Draw(PDFDocument& document, int page, HDC dc, float scale) {
    document.clearError();
    if (!document.drawPage(page, dc, POINT{0, 0}, scale, true)) RequireClearError(document);
}

void DrawOnScreen(PDFDocument& document, int page) {
    const gditest::Dib screen(kScreenSide, kScreenSide);
    Require(screen.ok());
    Draw(document, page, screen.dc(),
         FitScale(document, page, GetDeviceCaps(screen.dc(), LOGPIXELSX), kScreenSide));
}

// One print job of the pages, each turned a quarter further than the file
// turns it.
void Print(PDFDocument& document, int pages) {
    gdi::PrinterPage sheet;
    sheet.dpiX = sheet.dpiY = kPrintDpi;
    sheet.physicalWidth = sheet.width = kSheetSide;
    sheet.physicalHeight = sheet.height = kSheetSide;
    HDC dc = gdi::CreatePrinterDc(sheet, std::make_shared<pdfviewertest::PdfSink>());
    Require(dc != nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"fuzz", nullptr, nullptr, 0};
    Require(StartDocW(dc, &info) > 0);
    for (int page = 1; page <= pages; ++page) {
        document.clearError();
        if (!document.setPageRotation(page, document.getPageRotation(page) + 90)) {
            RequireClearError(document);
        }
        Require(StartPage(dc) > 0);
        Draw(document, page, dc, FitScale(document, page, kPrintDpi, kSheetSide));
        Require(EndPage(dc) > 0);
    }
    Require(EndDoc(dc) > 0);
    DeleteDC(dc);
}

// The text of the page's upper left quarter: its length, then the text.
void ReadText(PDFDocument& document, int page) {
    double width = 0;
    double height = 0;
    document.clearError();
    if (!document.getPageSize(page, &width, &height)) return;
    const RECT area{0, 0, static_cast<LONG>(std::min(width / 2, 1e9)),
                    static_cast<LONG>(std::min(height / 2, 1e9))};
    const int length = document.getTextInRect(page, area, nullptr, 0);
    if (length < 0) {
        RequireClearError(document);
        return;
    }
    WCHAR text[kTextCapacity];
    const int copied = document.getTextInRect(page, area, text, kTextCapacity);
    Require(copied == std::min(length, kTextCapacity));
}

}  // namespace

// fontconfig keeps its parsed configuration for the life of the process.
// Seen by the sanitizer's run-time, which may be a library of its own.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::u16string file = [] {
        return win32::Utf8ToUtf16((fuzzsupport::PrivateRoot() / "input.pdf").string());
    }();
    testsupport::WriteFile(win32::Utf16ToUtf8(file),
                           std::string(reinterpret_cast<const char*>(data), size));
    PDFDocument document;
    if (!document.openDocument(file.c_str(), nullptr, 1, nullptr, nullptr, nullptr)) {
        RequireClearError(document);
        return 0;
    }
    const int pages = std::min(document.getPageCount(), kMaxPages);
    for (int page = 1; page <= pages; ++page) {
        DrawOnScreen(document, page);
        ReadText(document, page);
    }
    Print(document, pages);
    return 0;
}
