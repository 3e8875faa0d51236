// Draws the pages of a PDF file at 96 and 300 dpi through the viewer library
// into a DIB section over a file in memory (which the renderer draws into as
// into a view's page buffer file, whatever the page's size), and with
// poppler alone into a cairo image surface of
// the same size; prints them at 300 dpi through the viewer library on the
// PDF driver's printer as the product prints (its printer device context
// and job writer, the job drawn from parts by a renderer, into a PDF file
// in the documents folder of the run's own root), as a print job that a
// renderer writes straight from page parts (to nothing), and with
// poppler's drawing for print alone onto a PDF file (once, and five times
// over as a run of mails does); reads the text of one area of each page
// through both
// (length, then text, as the platform asks). It compares the processor time
// of the drawing or reading, the library's renderer processes included, and
// the peak memory of the whole run (the renderers' not included). Each run
// is a fresh process of this program, so that its peak memory is its own;
// the best of a few runs counts (the machine may be busy). Not a test: run
// it by hand on a release build.
//
//   pdfviewer_bench [file.pdf [pages, default 100]]
//   pdfviewer_bench --sample out.pdf
//   pdfviewer_bench --small    (small pages, wall time: the fixed cost of a page)
//   pdfviewer_bench --small out.pdf   (only writes the small pages)
//
// Without a file, a sample of 100 A4 pages with text and a scanned picture
// each is written first; --sample only writes it.
#include <cairo-pdf.h>
#include <fcntl.h>
#include <poppler.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document.h"
#include "errors.h"
#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/printdc.h"
#include "page_limits.h"
#include "pdf_printer.h"
#include "pdfviewer/pdfdocument.h"
#include "remote_print.h"
#include "testsupport/bench_clock.h"
#include "testsupport/runprogram.h"
#include "views/memorydc.h"
#include "win32/folders.h"
#include "win32/text.h"
#include "win32/unique_fd.h"

namespace {

constexpr int kRuns = 5;
constexpr int kSamplePages = 100;

// Whether a run measures the wall time a person waits rather than the
// processor time.
bool g_wallTime = false;

// The processor time of this process and of the library's renderers so far;
// the wall time when the run measures that.
double CpuSeconds() {
    return g_wallTime ? testsupport::bench::WallSeconds() : testsupport::bench::CpuSeconds();
}

// Pixels that a length in points covers at a resolution.
int Pixels(double points, int dpi) {
    return static_cast<int>(std::ceil(points * dpi / 72));
}

// A DIB section over a file in memory, as a view's page buffer is over a
// file, selected into a memory device context at a resolution; made again
// only when a page needs another size (fresh memory costs page faults that
// would hide the drawing). When `fresh`, each page gets a page buffer of
// its own as a view makes one (over a file of the page-buffer folder,
// filled white), the one before going first, at the resolution set last.
class Target {
public:
    explicit Target(int dpi, bool fresh = false)
        : m_dc(CreateCompatibleDC(nullptr)), m_dpi(dpi), m_fresh(fresh) {
        gdi::SetDcResolution(m_dc, dpi, dpi);
    }
    ~Target() {
        Release();
        DeleteDC(m_dc);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    void SetDpi(int dpi) { m_dpi = dpi; }

    HDC Fit(LONG width, LONG height) {
        if (m_fresh) return NewBuffer(width, height);
        if (m_bitmap == nullptr || width != m_width || height != m_height) {
            Release();
            BITMAPINFO info{};
            info.bmiHeader = {
                sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            void* bits = nullptr;
            const win32::UniqueFd file(::memfd_create("bench-page", MFD_CLOEXEC));
            const auto bytes = static_cast<off_t>(width) * height * 4;
            if (!file || ::ftruncate(file.get(), bytes) != 0) return nullptr;
            m_bitmap = gdi::CreateFileDIBSection(&info, file.get(), 0, &bits);
            m_previous = SelectObject(m_dc, m_bitmap);
            m_width = width;
            m_height = height;
        }
        return m_bitmap != nullptr ? m_dc : nullptr;
    }

private:
    HDC NewBuffer(LONG width, LONG height) {
        m_buffer.reset();
        m_buffer = std::make_unique<CFileMappedMemDc>();
        const SIZE size{width, height};
        m_buffer->CreateFilled(nullptr, &size, RGB(255, 255, 255));
        HDC dc = m_buffer->GetSafeHdc();
        if (!m_buffer->HasFile() || dc == nullptr) return nullptr;
        gdi::SetDcResolution(dc, m_dpi, m_dpi);
        return dc;
    }

    void Release() {
        m_buffer.reset();
        if (m_bitmap == nullptr) return;
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
    }

    HDC m_dc;
    int m_dpi;
    bool m_fresh;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    LONG m_width = 0;
    LONG m_height = 0;
    std::unique_ptr<CFileMappedMemDc> m_buffer;
};

// What a session does once: the first page drawn small, untimed, which
// starts the library's renderer process and opens the file in it (and sets
// up poppler and fontconfig on either side).
bool WarmUp(AvsViewerSDK::PDFDocument& document) {
    Target small(24);
    HDC dc = small.Fit(200, 300);
    return dc != nullptr && document.drawPage(1, dc, POINT{0, 0}, 1.0f, true);
}
void WarmUp(PopplerDocument* document) {
    PopplerPage* page = poppler_document_get_page(document, 0);
    if (page == nullptr) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 300);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 24 / 72.0, 24 / 72.0);
    poppler_page_render(page, cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(page);
}

// The viewer library: each page on white paper into a DIB section of the
// page's size (a new one for each page when `fresh`, made white and drawn
// into without paper as a view does; each page one dpi finer
// than the one before when `zoomed`, as zoom steps make: each buffer of a
// size no buffer had). The drawing time in seconds; negative on failure.
double DrawWithViewer(const std::string& file, int pages, int dpi, bool fresh, bool zoomed) {
    AvsViewerSDK::PDFDocument document;
    document.setLoadPageCount(10);
    document.setLoadMemoryLimit(524288000);
    const std::u16string path = win32::Utf8ToUtf16(file);
    if (!document.openDocument(path.c_str(), nullptr, 1, nullptr, nullptr, nullptr)) return -1;
    if (!WarmUp(document)) return -1;
    Target target(dpi, fresh);
    const double start = CpuSeconds();
    for (int page = 1; page <= std::min(pages, document.getPageCount()); ++page) {
        double width = 0;
        double height = 0;
        if (!document.getPageSize(page, &width, &height)) return -1;
        const int at = zoomed ? dpi + page - 1 : dpi;
        target.SetDpi(at);
        HDC dc = target.Fit(Pixels(width / 20, at), Pixels(height / 20, at));
        // A view's buffer is white already: the page goes on without paper.
        if (dc == nullptr || !document.drawPage(page, dc, POINT{0, 0}, 1.0f, !fresh)) return -1;
    }
    return CpuSeconds() - start;
}

// poppler alone, reading its file: each page on white into a cairo image
// surface of the same size, kept while the size stays (made for each page
// when `fresh`), at finer resolutions when `zoomed` as the library's.
double DrawWithPoppler(const std::string& file, int pages, int dpi, bool fresh, bool zoomed) {
    gchar* uri = g_filename_to_uri(std::filesystem::absolute(file).c_str(), nullptr, nullptr);
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, nullptr);
    g_free(uri);
    if (document == nullptr) return -1;
    WarmUp(document);
    cairo_surface_t* surface = nullptr;
    bool failed = false;
    const double start = CpuSeconds();
    for (int index = 0; index < std::min(pages, poppler_document_get_n_pages(document)); ++index) {
        PopplerPage* page = poppler_document_get_page(document, index);
        if (page == nullptr) {
            failed = true;
            break;
        }
        double width = 0;
        double height = 0;
        poppler_page_get_size(page, &width, &height);
        const int at = zoomed ? dpi + index : dpi;
        const int w = Pixels(width, at);
        const int h = Pixels(height, at);
        if (fresh || surface == nullptr || cairo_image_surface_get_width(surface) != w ||
            cairo_image_surface_get_height(surface) != h) {
            cairo_surface_destroy(surface);
            surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        }
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, at / 72.0, at / 72.0);
        poppler_page_render(page, cr);
        cairo_destroy(cr);
        g_object_unref(page);
    }
    const double took = CpuSeconds() - start;
    cairo_surface_destroy(surface);
    g_object_unref(document);
    return failed ? -1 : took;
}

using pdfviewerbench::kPaperHeight;
using pdfviewerbench::kPaperWidth;
using pdfviewerbench::kPrintDpi;
using pdfviewerbench::PdfPrinterDc;

// Marks over a printed page, as an address block is: three lines of text,
// in the printer's pixels.
void DrawMarks(cairo_t* cr, int page) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10.0 * kPrintDpi / 72);
    for (int line = 0; line < 3; ++line) {
        cairo_move_to(cr, 300, 200 + line * 50);
        cairo_show_text(
            cr, ("Mail " + std::to_string(page) + ", address line " + std::to_string(line + 1))
                    .c_str());
    }
    cairo_restore(cr);
}

// One job of the pages, `mails` times over, on the printer; with marks
// over each page when asked.
bool PrintJobOn(HDC dc, AvsViewerSDK::PDFDocument& document, int pages, int mails,
                bool marks = false) {
    const DOCINFOW info{sizeof(DOCINFOW), u"bench", nullptr, nullptr, 0};
    bool ok = StartDocW(dc, &info) > 0;
    for (int mail = 0; ok && mail < mails; ++mail) {
        for (int page = 1; ok && page <= std::min(pages, document.getPageCount()); ++page) {
            ok = StartPage(dc) > 0 && document.drawPage(page, dc, POINT{0, 0}, 1.0f, false);
            if (ok && marks) DrawMarks(gdi::CairoOf(dc).get(), page);
            ok = ok && EndPage(dc) > 0;
        }
    }
    return EndDoc(dc) > 0 && ok;
}

// The viewer library as the product prints: the pages printed `mails` times
// over in one job on the PDF driver's printer. The printing time in
// seconds; negative on failure.
double PrintWithViewer(const std::string& file, int pages, int mails, bool marks = false) {
    AvsViewerSDK::PDFDocument document;
    document.setLoadPageCount(10);
    document.setLoadMemoryLimit(524288000);
    const std::u16string path = win32::Utf8ToUtf16(file);
    if (!document.openDocument(path.c_str(), nullptr, 1, nullptr, nullptr, nullptr)) return -1;
    HDC dc = PdfPrinterDc();
    // As the other side's warm-up: a job of one page starts the renderers
    // and opens the file in them.
    bool ok = dc != nullptr && WarmUp(document) && PrintJobOn(dc, document, 1, 1);
    const double start = CpuSeconds();
    ok = ok && PrintJobOn(dc, document, pages, mails, marks);
    const double took = CpuSeconds() - start;
    if (dc != nullptr) DeleteDC(dc);
    return ok ? took : -1;
}

// The pages printed `mails` times over as one job that a renderer writes
// (to nothing, as the PDF stream of the other sides keeps nothing).
void PrintJobPages(pdfviewer::renderer::RendererPool& pool, pdfviewer::OpenedDocument& document,
                   int pages, int mails, int output) {
    pdfviewer::RemotePrintJob job(pool, pdfviewer::renderer::PrintTarget::Pdf, output);
    gdi::PrinterPage paper;
    paper.dpiX = paper.dpiY = kPrintDpi;
    paper.physicalWidth = paper.width = kPaperWidth;
    paper.physicalHeight = paper.height = kPaperHeight;
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, kPrintDpi / 72.0, kPrintDpi / 72.0);
    for (int mail = 0; mail < mails; ++mail) {
        for (int page = 1; page <= std::min(pages, document.PageCount()); ++page) {
            job.BeginSheet(paper);
            job.AddPage(document, page, matrix, {}, false);
            job.EndSheet();
        }
    }
    job.End();
}

double PrintInRenderer(const std::string& file, int pages, int mails) {
    try {
        const auto document =
            pdfviewer::OpenedDocument::Open(file, std::nullopt, pdfviewer::LoadSettings{});
        const std::filesystem::path lib =
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "lib";
        pdfviewer::renderer::RendererPool pool((lib / pdfviewer::kRendererProgram).string(), 1,
                                               pdfviewer::kRendererMemoryBytes);
        const win32::UniqueFd output(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        // As the other side's warm-up: the renderer started, the file open in it.
        PrintJobPages(pool, *document, 1, 1, output.get());
        const double start = CpuSeconds();
        PrintJobPages(pool, *document, pages, mails, output.get());
        return CpuSeconds() - start;
    } catch (const pdfviewer::Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return -1;
    }
}

// poppler alone: the pages drawn for print onto a PDF file (beside the
// viewer's, in the run's documents folder), `mails` times.
double PrintWithPoppler(const std::string& file, int pages, int mails, bool marks = false) {
    gchar* uri = g_filename_to_uri(std::filesystem::absolute(file).c_str(), nullptr, nullptr);
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, nullptr);
    g_free(uri);
    if (document == nullptr) return -1;
    WarmUp(document);
    pdfviewerbench::PopplerPrint print;
    const double start = CpuSeconds();
    const int count = std::min(pages, poppler_document_get_n_pages(document));
    for (int mail = 0; mail < mails; ++mail) {
        for (int index = 0; index < count; ++index) {
            PopplerPage* page = poppler_document_get_page(document, index);
            if (page == nullptr) break;
            print.Sheet(page, [&](cairo_t* cr) {
                if (marks) DrawMarks(cr, index + 1);
            });
            g_object_unref(page);
        }
    }
    const bool ok = print.Finish();
    const double took = CpuSeconds() - start;
    g_object_unref(document);
    return ok ? took : -1;
}

// The area whose text is read: the first lines of a sample page, in points.
constexpr PopplerRectangle kTextArea{72, 225, 522, 300};
constexpr double kTwipsPerPoint = 20;

// The viewer library: the text of the area of each page, its length asked
// first. The reading time in seconds; negative on failure.
double ReadWithViewer(const std::string& file, int pages) {
    AvsViewerSDK::PDFDocument document;
    document.setLoadPageCount(10);
    document.setLoadMemoryLimit(524288000);
    const std::u16string path = win32::Utf8ToUtf16(file);
    if (!document.openDocument(path.c_str(), nullptr, 1, nullptr, nullptr, nullptr)) return -1;
    const RECT area{static_cast<LONG>(kTextArea.x1 * kTwipsPerPoint),
                    static_cast<LONG>(kTextArea.y1 * kTwipsPerPoint),
                    static_cast<LONG>(kTextArea.x2 * kTwipsPerPoint),
                    static_cast<LONG>(kTextArea.y2 * kTwipsPerPoint)};
    // As the drawing's warm-up: the renderer started, the file open in it.
    if (document.getTextInRect(1, RECT{0, 0, 20, 20}, nullptr, 0) < 0) return -1;
    std::size_t characters = 0;
    const double start = CpuSeconds();
    for (int page = 1; page <= std::min(pages, document.getPageCount()); ++page) {
        const int length = document.getTextInRect(page, area, nullptr, 0);
        if (length < 0) return -1;
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        if (document.getTextInRect(page, area, text.data(), length + 1) < 0) return -1;
        characters += static_cast<std::size_t>(length);
    }
    const double took = CpuSeconds() - start;
    return characters > 0 ? took : -1;
}

// poppler alone: the text of the same area of each page.
double ReadWithPoppler(const std::string& file, int pages) {
    gchar* uri = g_filename_to_uri(std::filesystem::absolute(file).c_str(), nullptr, nullptr);
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, nullptr);
    g_free(uri);
    if (document == nullptr) return -1;
    std::size_t characters = 0;
    const double start = CpuSeconds();
    for (int index = 0; index < std::min(pages, poppler_document_get_n_pages(document)); ++index) {
        PopplerPage* page = poppler_document_get_page(document, index);
        if (page == nullptr) break;
        PopplerRectangle area = kTextArea;
        gchar* text = poppler_page_get_text_for_area(page, &area);
        characters += text != nullptr ? std::strlen(text) : 0;
        g_free(text);
        g_object_unref(page);
    }
    const double took = CpuSeconds() - start;
    g_object_unref(document);
    return characters > 0 ? took : -1;
}

struct Measure {
    double seconds = std::numeric_limits<double>::infinity();
    long peakKiB = std::numeric_limits<long>::max();
};

// What a run measures: drawing at a resolution (dpi above 0), the text of
// an area (0), or printing the pages once or as a run of mails does.
constexpr int kText = 0;
constexpr int kPrintOnce = -1;
constexpr int kPrintMails = -5;
// Printing the pages once with marks over each.
constexpr int kPrintMarks = -2;
// Printing as a job a renderer writes: -100 - mails.
constexpr int kJobOnce = -101;
constexpr int kJobMails = -105;
// Drawing at a resolution into a view's page buffer of its own for each
// page: kFresh + dpi; each page at a finer resolution than the one before,
// from dpi on: kZoomed + dpi.
constexpr int kFresh = 10000;
constexpr int kZoomed = 20000;

// In a fresh process: "seconds peak-KiB" into the file out.
int RunOne(const std::string& who, int dpi, const std::string& file, int pages,
           const std::string& out) {
    double took = 0;
    if (dpi == kText) {
        took = who == "viewer" ? ReadWithViewer(file, pages) : ReadWithPoppler(file, pages);
    } else if (dpi == kPrintMarks) {
        took = who == "viewer" ? PrintWithViewer(file, pages, 1, true)
                               : PrintWithPoppler(file, pages, 1, true);
    } else if (dpi < -100) {
        took = who == "viewer" ? PrintInRenderer(file, pages, -dpi - 100)
                               : PrintWithPoppler(file, pages, -dpi - 100);
    } else if (dpi < 0) {
        took = who == "viewer" ? PrintWithViewer(file, pages, -dpi)
                               : PrintWithPoppler(file, pages, -dpi);
    } else {
        const bool zoomed = dpi > kZoomed;
        const bool fresh = dpi > kFresh;
        const int at = zoomed ? dpi - kZoomed : fresh ? dpi - kFresh : dpi;
        took = who == "viewer" ? DrawWithViewer(file, pages, at, fresh, zoomed)
                               : DrawWithPoppler(file, pages, at, fresh, zoomed);
    }
    std::error_code ec;
    std::filesystem::remove_all(win32::LocationPath(win32::Location::Documents), ec);
    if (took < 0) return 1;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::ofstream(out) << took << ' ' << usage.ru_maxrss << '\n';
    return 0;
}

// One run in a fresh process; of the wall time when asked.
bool RunFresh(const std::string& who, int dpi, const std::string& file, int pages,
              const std::filesystem::path& folder, Measure& best, bool wall = false,
              std::vector<double>* times = nullptr) {
    const std::string out = (folder / "result").string();
    std::vector<std::string> arguments = {
        "/proc/self/exe", "--run", who, std::to_string(dpi), file, std::to_string(pages), out};
    if (wall) arguments.emplace_back("wall");
    if (testsupport::RunProgram(arguments) != 0) return false;
    Measure one;
    std::ifstream(out) >> one.seconds >> one.peakKiB;
    best.seconds = std::min(best.seconds, one.seconds);
    if (times != nullptr) times->push_back(one.seconds);
    best.peakKiB = std::min(best.peakKiB, one.peakKiB);
    return true;
}

// The best time and the lowest peak of kRuns runs each, taken in turns so
// that a change in the machine's load falls on both.
bool Compare(int dpi, const std::string& file, int pages, const std::filesystem::path& folder,
             Measure& viewer, Measure& poppler) {
    for (int run = 0; run < kRuns; ++run) {
        if (!RunFresh("viewer", dpi, file, pages, folder, viewer) ||
            !RunFresh("poppler", dpi, file, pages, folder, poppler)) {
            return false;
        }
    }
    return true;
}

// A letter page: a scanned picture (noise, which does not compress) above
// forty lines of text.
void WriteSamplePage(cairo_t* cr, cairo_surface_t* picture, int number) {
    cairo_save(cr);
    cairo_translate(cr, 72, 60);
    cairo_scale(cr, 450.0 / cairo_image_surface_get_width(picture),
                150.0 / cairo_image_surface_get_height(picture));
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int line = 0; line < 40; ++line) {
        const std::string text = "Page " + std::to_string(number) + ", line " +
                                 std::to_string(line + 1) +
                                 ": the quick brown fox jumps over the lazy dog 0123456789";
        cairo_move_to(cr, 72, 240 + line * 14);
        cairo_show_text(cr, text.c_str());
    }
}

// Pages of a sample file, each with a picture of noise of its own.
struct NoisePages {
    double width;  // points
    double height;
    double fontSize;   // points
    int pictureWidth;  // pixels
    int pictureHeight;
    int pages;
};

// The file of the pages, each drawn by page(cr, picture, number) with its
// picture and the font ready; false when it cannot be written.
bool WriteNoisePages(const std::string& path, const NoisePages& shape,
                     const std::function<void(cairo_t*, cairo_surface_t*, int)>& page) {
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), shape.width, shape.height);
    cairo_t* cr = cairo_create(pdf);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, shape.fontSize);
    std::minstd_rand random(1);
    cairo_surface_t* picture =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, shape.pictureWidth, shape.pictureHeight);
    for (int number = 1; number <= shape.pages; ++number) {
        cairo_surface_flush(picture);
        auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(picture));
        const int count = cairo_image_surface_get_stride(picture) / 4 * shape.pictureHeight;
        std::generate(pixels, pixels + count, [&] { return random() & 0xffffffu; });
        cairo_surface_mark_dirty(picture);
        page(cr, picture, number);
        cairo_show_page(cr);
    }
    cairo_surface_destroy(picture);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    const bool written = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return written;
}

// Small pages (A6 leaflets): a small scanned picture, a frame and a few
// lines of text each, whose drawing costs little beside what each page costs
// whatever it shows.
constexpr int kSmallPages = 36;
bool WriteSmallSample(const std::string& path) {
    return WriteNoisePages(path, {297, 420, 9, 200, 100, kSmallPages},
                           [](cairo_t* cr, cairo_surface_t* picture, int number) {
                               cairo_save(cr);
                               cairo_translate(cr, 48, 40);
                               cairo_set_source_surface(cr, picture, 0, 0);
                               cairo_paint(cr);
                               cairo_restore(cr);
                               cairo_set_source_rgb(cr, 0.2, 0.3, 0.8);
                               cairo_rectangle(cr, 20, 20, 257, 380);
                               cairo_stroke(cr);
                               cairo_set_source_rgb(cr, 0, 0, 0);
                               for (int line = 0; line < 12; ++line) {
                                   const std::string text = "Mail " + std::to_string(number) +
                                                            ", line " + std::to_string(line + 1);
                                   cairo_move_to(cr, 72, 200 + line * 14);
                                   cairo_show_text(cr, text.c_str());
                               }
                           });
}

bool WriteSample(const std::string& path) {
    return WriteNoisePages(path, {595, 842, 10, 600, 300, kSamplePages}, WriteSamplePage);
}

double Ratio(double ours, double theirs) {
    return theirs > 0 ? ours / theirs : 0;
}

}  // namespace

// The middle of the times.
double Median(std::vector<double> times) {
    if (times.empty()) return 0;
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

// The small pages drawn at 96 and 300 dpi, at 96 dpi into a page buffer of
// its own for each page (as a view draws them: made, filled white, drawn,
// let go) and so from 96 dpi on, each page one dpi finer (each buffer of a
// new size, as zoom steps make), and their areas' text read, each
// through the library and by poppler alone: the wall time a page takes,
// best and median of kRuns runs taken in turns.
int CompareSmallPages(const std::filesystem::path& folder) {
    const std::string file = (folder / "small.pdf").string();
    if (!WriteSmallSample(file)) return 1;
    std::printf(
        "%d small pages (A6, a few lines each); wall time a page, best and median of %d "
        "runs\n",
        kSmallPages, kRuns);
    std::printf("%9s | %9s %10s %6s | %9s %10s %6s\n", "what", "viewer ms", "poppler ms", "ratio",
                "median", "median", "ratio");
    for (const int dpi : {96, 300, kFresh + 96, kZoomed + 96, kText}) {
        Measure viewer;
        Measure poppler;
        std::vector<double> viewerTimes;
        std::vector<double> popplerTimes;
        for (int run = 0; run < kRuns; ++run) {
            if (!RunFresh("viewer", dpi, file, kSmallPages, folder, viewer, true, &viewerTimes) ||
                !RunFresh("poppler", dpi, file, kSmallPages, folder, poppler, true,
                          &popplerTimes)) {
                std::fprintf(stderr, "small pages at %d dpi failed\n", dpi);
                return 1;
            }
        }
        const std::string what = dpi == kText    ? "text"
                                 : dpi > kZoomed ? std::to_string(dpi - kZoomed) + " zoom"
                                 : dpi > kFresh  ? std::to_string(dpi - kFresh) + " new"
                                                 : std::to_string(dpi);
        const double viewerMedian = Median(viewerTimes);
        const double popplerMedian = Median(popplerTimes);
        std::printf("%9s | %9.3f %10.3f %6.2f | %9.3f %10.3f %6.2f\n", what.c_str(),
                    viewer.seconds * 1000 / kSmallPages, poppler.seconds * 1000 / kSmallPages,
                    Ratio(viewer.seconds, poppler.seconds), viewerMedian * 1000 / kSmallPages,
                    popplerMedian * 1000 / kSmallPages, Ratio(viewerMedian, popplerMedian));
    }
    return 0;
}

namespace {

// Where a person's session keeps a view's page buffer files: its runtime
// folder, in memory; the system's memory folder where no session gives one.
std::filesystem::path SessionFolder() {
    std::error_code ec;
    for (const char* folder :
         std::array<const char*, 2>{std::getenv("XDG_RUNTIME_DIR"), "/dev/shm"}) {
        if (folder != nullptr && *folder == '/' && std::filesystem::is_directory(folder, ec) &&
            ::access(folder, W_OK | X_OK) == 0) {
            return folder;
        }
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 7 && std::string(argv[1]) == "--run") {
        g_wallTime = argc == 8 && std::string(argv[7]) == "wall";
        return RunOne(argv[2], std::atoi(argv[3]), argv[4], std::atoi(argv[5]), argv[6]);
    }
    if (argc == 3 && std::string(argv[1]) == "--sample") return WriteSample(argv[2]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "--small") return WriteSmallSample(argv[2]) ? 0 : 1;
    if (argc == 2 && std::string(argv[1]) == "--small") {
        std::string folder = (SessionFolder() / "pdfbench-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) return 1;
        ::setenv("TOLVANE_ROOT", (std::filesystem::path(folder) / "root").c_str(), 1);
        const int status = CompareSmallPages(folder);
        std::filesystem::remove_all(folder);
        return status;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "pdfbench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 1;
    // The runs' machine root: their documents folder, where the printers
    // write.
    ::setenv("TOLVANE_ROOT", (std::filesystem::path(folder) / "root").c_str(), 1);
    const std::string file =
        argc > 1 ? std::filesystem::absolute(argv[1]).string() : folder + "/sample.pdf";
    const int pages = argc > 2 ? std::atoi(argv[2]) : kSamplePages;
    if (argc < 2 && !WriteSample(file)) {
        std::fprintf(stderr, "cannot write the sample\n");
        return 1;
    }
    std::printf("%s: %ju bytes, %d pages; best of %d runs\n", file.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(file)), pages, kRuns);
    std::printf("%6s | %9s %9s %6s | %10s %10s %6s\n", "what", "viewer s", "poppler s", "ratio",
                "viewer MB", "poppler MB", "ratio");
    int status = 0;
    for (const int dpi :
         {96, 300, kPrintOnce, kPrintMails, kPrintMarks, kJobOnce, kJobMails, kText}) {
        Measure viewer;
        Measure poppler;
        if (!Compare(dpi, file, pages, folder, viewer, poppler)) {
            std::fprintf(stderr, "drawing at %d dpi failed\n", dpi);
            status = 1;
            break;
        }
        const std::string what = dpi == kText         ? "text"
                                 : dpi == kPrintOnce  ? "print"
                                 : dpi == kPrintMails ? "print5"
                                 : dpi == kPrintMarks ? "marks"
                                 : dpi == kJobOnce    ? "job"
                                 : dpi == kJobMails   ? "job5"
                                                      : std::to_string(dpi);
        std::printf(
            "%6s | %9.3f %9.3f %6.2f | %10.1f %10.1f %6.2f\n", what.c_str(), viewer.seconds,
            poppler.seconds, Ratio(viewer.seconds, poppler.seconds),
            static_cast<double>(viewer.peakKiB) / 1024.0,
            static_cast<double>(poppler.peakKiB) / 1024.0,
            Ratio(static_cast<double>(viewer.peakKiB), static_cast<double>(poppler.peakKiB)));
    }
    std::filesystem::remove_all(folder);
    return status;
}
