// Times drawing the pages of a PDF file into a DIB section through the
// viewer library at 96 and 300 dpi, and the same pages rendered by pdftocairo
// (which also encodes and writes a PNG file per page) in the same run.
//
//   pdfviewer_bench <file.pdf> [pages, default 100]
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "pdfviewer/pdfdocument.h"
#include "testsupport/runprogram.h"
#include "win32/text.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A DIB section selected into a memory device context at a resolution,
// made again only when a page needs another size (fresh memory costs page
// faults that would hide the drawing).
class Target {
public:
    explicit Target(int dpi) : m_dc(CreateCompatibleDC(nullptr)) {
        gdi::SetDcResolution(m_dc, dpi, dpi);
    }
    ~Target() {
        Release();
        DeleteDC(m_dc);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    HDC Fit(LONG width, LONG height) {
        if (m_bitmap == nullptr || width != m_width || height != m_height) {
            Release();
            BITMAPINFO info{};
            info.bmiHeader = {
                sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            void* bits = nullptr;
            m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            m_previous = SelectObject(m_dc, m_bitmap);
            m_width = width;
            m_height = height;
        }
        return m_bitmap != nullptr ? m_dc : nullptr;
    }

private:
    void Release() {
        if (m_bitmap == nullptr) return;
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
    }

    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    LONG m_width = 0;
    LONG m_height = 0;
};

// Draws one page, on white paper, into a DIB section of the page's size.
bool DrawOne(AvsViewerSDK::PDFDocument& document, int page, int dpi, Target& target) {
    double width = 0;
    double height = 0;
    if (!document.getPageSize(page, &width, &height)) return false;
    HDC dc = target.Fit(static_cast<LONG>(std::ceil(width * dpi / 1440)),
                        static_cast<LONG>(std::ceil(height * dpi / 1440)));
    return dc != nullptr && document.drawPage(page, dc, POINT{0, 0}, 1.0f, true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file.pdf> [pages]\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    const int wanted = argc > 2 ? std::atoi(argv[2]) : 100;

    AvsViewerSDK::PDFDocument document;
    document.setLoadPageCount(10);
    document.setLoadMemoryLimit(524288000);
    const std::u16string path = win32::Utf8ToUtf16(file);
    if (!document.openDocument(path.c_str(), nullptr, 1, nullptr, nullptr, nullptr)) {
        std::fprintf(stderr, "cannot open %s (code %u)\n", file.c_str(), document.getErrorCode());
        return 1;
    }
    const int pages = std::min(wanted, document.getPageCount());
    std::string folder = (std::filesystem::temp_directory_path() / "pdfbench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 1;

    std::printf("%-12s %5s %6s %10s %10s\n", "renderer", "dpi", "pages", "seconds", "ms/page");
    for (const int dpi : {96, 300}) {
        Target target(dpi);
        auto start = Clock::now();
        for (int page = 1; page <= pages; ++page) {
            if (!DrawOne(document, page, dpi, target)) {
                std::fprintf(stderr, "page %d failed (code %u)\n", page, document.getErrorCode());
                return 1;
            }
        }
        double took = Seconds(start);
        std::printf("%-12s %5d %6d %10.3f %10.1f\n", "viewer", dpi, pages, took,
                    took * 1000 / pages);

        start = Clock::now();
        const int rc =
            testsupport::RunProgram({"pdftocairo", "-png", "-r", std::to_string(dpi), "-f", "1",
                                     "-l", std::to_string(pages), file, folder + "/page"});
        took = Seconds(start);
        if (rc != 0) {
            std::fprintf(stderr, "pdftocairo failed (%d)\n", rc);
        } else {
            std::printf("%-12s %5d %6d %10.3f %10.1f\n", "pdftocairo", dpi, pages, took,
                        took * 1000 / pages);
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove(entry.path());
        }
    }
    std::filesystem::remove(folder);
    return 0;
}
