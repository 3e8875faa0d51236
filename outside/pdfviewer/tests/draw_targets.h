// A page drawn as the platform draws it: on a screen's page buffer, or on a
// printer whose job goes to a PDF file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "gdi/printdc.h"
#include "pdfviewer/pdfdocument.h"
#include "print_sink.h"
#include "testsupport/dib.h"

namespace pdfviewertest {

// The current error's message.
inline std::u16string ErrorText(const AvsViewerSDK::PDFDocument& document) {
    const int length = document.getErrorMessage(nullptr, 0);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'?');
    document.getErrorMessage(text.data(), length + 1);
    text.pop_back();
    return text;
}

// Whether a page refused ended as a hostile page must: too large, too long
// to draw, its drawing failed, or out of memory.
inline bool IsPageRefusal(std::uint16_t code) {
    using AvsViewerSDK::ErrorCode;
    return code == static_cast<std::uint16_t>(ErrorCode::TooLarge) ||
           code == static_cast<std::uint16_t>(ErrorCode::TooLong) ||
           code == static_cast<std::uint16_t>(ErrorCode::Drawing) ||
           code == static_cast<std::uint16_t>(ErrorCode::Memory);
}

// The page at scale on a 96 dpi buffer of width x height pixels.
inline bool DrawOnScreen(AvsViewerSDK::PDFDocument& document, int page, float scale,
                         int width = 240, int height = 320) {
    gditest::Dib dib(width, height);
    return document.drawPage(page, dib.dc(), POINT{0, 0}, scale, true);
}

// The page printed at natural size on letter paper at dpi, into a PDF file.
inline bool PrintOnPaper(AvsViewerSDK::PDFDocument& document, int page,
                         const std::filesystem::path& printed, int dpi = 300) {
    gdi::PrinterPage paper;
    paper.dpiX = paper.dpiY = dpi;
    paper.physicalWidth = paper.width = dpi * 17 / 2;
    paper.physicalHeight = paper.height = dpi * 11;
    HDC dc = gdi::CreatePrinterDc(paper, std::make_shared<PdfSink>(printed));
    if (dc == nullptr) return false;
    const DOCINFOW info{sizeof(DOCINFOW), u"page", nullptr, nullptr, 0};
    const bool started = StartDocW(dc, &info) > 0 && StartPage(dc) > 0;
    const bool drawn = started && document.drawPage(page, dc, POINT{0, 0}, 1.0f, true);
    const bool ended = started && EndPage(dc) > 0 && EndDoc(dc) > 0;
    DeleteDC(dc);
    return drawn && ended;
}

}  // namespace pdfviewertest
