#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>

#include <cairo-pdf.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/printdc.h"
#include "hostile_pdfs.h"
#include "pdfviewer/pdfdocument.h"
#include "print_sink.h"
#include "sample_pdfs.h"
#include "testsupport/dib.h"
#include "testsupport/intime.h"
#include "testsupport/pdf_facts.h"
#include "testsupport/qpdf.h"
#include "testsupport/slow_pdfs.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

// poppler's reading of a page's text and of a page, counted: the library's
// calls come here first and go on to poppler.
namespace {
int g_pageTextReads = 0;
int g_pageReads = 0;
}  // namespace
extern "C" __attribute__((visibility("default"))) char* poppler_page_get_text_for_area(void* page,
                                                                                       void* area) {
    using Read = char* (*)(void*, void*);
    static const auto read =
        reinterpret_cast<Read>(dlsym(RTLD_NEXT, "poppler_page_get_text_for_area"));
    ++g_pageTextReads;
    return read(page, area);
}
// The records this process sends: the requests to its renderers among them.
namespace {
std::atomic<int> g_sentRecords{0};
}  // namespace
extern "C" __attribute__((visibility("default"))) ssize_t sendmsg(int socket, const msghdr* message,
                                                                  int flags) {
    using Send = ssize_t (*)(int, const msghdr*, int);
    static const auto send = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "sendmsg"));
    ++g_sentRecords;
    return send(socket, message, flags);
}
// poppler's readings of a whole file, by either front-end, counted.
namespace {
int g_fileReads = 0;
}  // namespace
extern "C" __attribute__((visibility("default"))) void* poppler_document_new_from_file(
    const char* uri, const char* password, void** error) {
    using Read = void* (*)(const char*, const char*, void**);
    static const auto read =
        reinterpret_cast<Read>(dlsym(RTLD_NEXT, "poppler_document_new_from_file"));
    ++g_fileReads;
    return read(uri, password, error);
}
namespace poppler {
__attribute__((visibility("default"))) document* document::load_from_file(const std::string& path,
                                                                          const std::string& owner,
                                                                          const std::string& user) {
    using Read = document* (*)(const std::string&, const std::string&, const std::string&);
    static const auto read =
        reinterpret_cast<Read>(dlsym(RTLD_NEXT,
                                     "_ZN7poppler8document14load_from_fileERKNSt7__cxx1112basic_"
                                     "stringIcSt11char_traitsIcESaIcEEES8_S8_"));
    ++g_fileReads;
    return read(path, owner, user);
}
}  // namespace poppler
extern "C" __attribute__((visibility("default"))) void* poppler_document_get_page(void* document,
                                                                                  int index) {
    using Read = void* (*)(void*, int);
    static const auto read = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "poppler_document_get_page"));
    ++g_pageReads;
    return read(document, index);
}

namespace {

using AvsViewerSDK::ErrorCode;
using AvsViewerSDK::PDFDocument;
using gditest::Dib;
using pdfviewertest::PdfSink;
using pdfviewertest::SampleLayout;

using gditest::kBlack;
using gditest::kGreen;
using gditest::kRed;
using gditest::kWhite;

std::uint16_t Code(ErrorCode code) {
    return static_cast<std::uint16_t>(code);
}

using testsupport::Wide;

// The memory of this process that is resident now.
std::size_t ResidentBytes() {
    std::size_t pages = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

class Viewer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new testsupport::TempDir;
        pdfviewertest::WriteSample(Sample());
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static std::filesystem::path Sample() { return *s_dir / "sample.pdf"; }
    static std::filesystem::path Path(const std::string& name) { return *s_dir / name; }

    // A document opened as the platform opens one.
    static std::unique_ptr<PDFDocument> Open(const std::filesystem::path& path,
                                             const WCHAR* password = nullptr) {
        auto document = std::make_unique<PDFDocument>();
        document->setLoadPageCount(10);
        document->setLoadMemoryLimit(524288000);
        const std::u16string wide = Wide(path);
        document->openDocument(wide.c_str(), password, 1, nullptr, nullptr, nullptr);
        return document;
    }

    // The text in a rectangle, asked for as the platform asks: the length
    // first, then the text into a buffer of that many characters.
    static std::u16string TextIn(PDFDocument& document, int page, const RECT& twips) {
        const int length = document.getTextInRect(page, twips, nullptr, 0);
        if (length < 0) return u"<failed>";
        std::u16string text(static_cast<std::size_t>(length), u'?');
        EXPECT_EQ(document.getTextInRect(page, twips, text.data(), length), length);
        return text;
    }

    static std::u16string Message(const PDFDocument& document) {
        const int length = document.getErrorMessage(nullptr, 0);
        std::u16string text(static_cast<std::size_t>(length) + 1, u'?');
        EXPECT_EQ(document.getErrorMessage(text.data(), length + 1), length);
        EXPECT_EQ(text.back(), 0);  // terminated
        text.pop_back();
        return text;
    }

private:
    static testsupport::TempDir* s_dir;
};
testsupport::TempDir* Viewer::s_dir = nullptr;

TEST_F(Viewer, ReportsPagesAndSizesInTwips) {
    const auto document = Open(Sample());
    ASSERT_TRUE(document->isOpen());
    EXPECT_FALSE(document->hasError());
    EXPECT_TRUE(document->isEnablePrintout());
    ASSERT_EQ(document->getPageCount(), 3);
    const struct {
        int page;
        double width, height;
    } sizes[] = {{1, 12240, 15840}, {2, 15840, 12240}, {3, 4000, 2000}};
    for (const auto& want : sizes) {
        SCOPED_TRACE(want.page);
        double width = 0, height = 0;
        ASSERT_TRUE(document->getPageSize(want.page, &width, &height));
        EXPECT_DOUBLE_EQ(width, want.width);
        EXPECT_DOUBLE_EQ(height, want.height);
        EXPECT_EQ(document->getPageRotation(want.page), 0);
    }
    for (const int page : {0, 4}) {
        SCOPED_TRACE(page);
        double width = -1, height = -1;
        EXPECT_FALSE(document->getPageSize(page, &width, &height));
        EXPECT_TRUE(document->isFatalError());
        EXPECT_EQ(document->getErrorCode(), Code(ErrorCode::PageRange));
        document->abandonError();
        EXPECT_FALSE(document->hasError());
    }
}

TEST_F(Viewer, StartsFromTheTurnTheFileSetsAndAcceptsAnyRightAngle) {
    for (const int fileTurn : {90, 180, 270}) {
        SCOPED_TRACE(fileTurn);
        const auto path = Path("turned" + std::to_string(fileTurn) + ".pdf");
        testsupport::RotatePage(Sample(), path, 3, fileTurn);
        const auto document = Open(path);
        ASSERT_TRUE(document->isOpen());
        EXPECT_EQ(document->getPageRotation(3), fileTurn);
        EXPECT_EQ(document->getPageRotation(2), 0);
        const bool sideways = fileTurn != 180;
        double width = 0, height = 0;
        ASSERT_TRUE(document->getPageSize(3, &width, &height));
        EXPECT_EQ(width, sideways ? 2000 : 4000);
        EXPECT_EQ(height, sideways ? 4000 : 2000);

        // The platform turns a page by adding to its turn and later sets the
        // turn it read back.
        ASSERT_TRUE(document->setPageRotation(3, fileTurn + 270));
        EXPECT_EQ(document->getPageRotation(3), (fileTurn + 270) % 360);
        ASSERT_TRUE(document->getPageSize(3, &width, &height));
        EXPECT_EQ(width, sideways ? 4000 : 2000);
        ASSERT_TRUE(document->setPageRotation(3, fileTurn));
        ASSERT_TRUE(document->getPageSize(3, &width, &height));
        EXPECT_EQ(width, sideways ? 2000 : 4000);
    }
    const auto document = Open(Sample());
    const std::pair<int, int> turns[] = {{360, 0}, {450, 90}, {720 + 180, 180}, {-90, 270}};
    for (const auto& [given, kept] : turns) {
        EXPECT_TRUE(document->setPageRotation(1, given));
        EXPECT_EQ(document->getPageRotation(1), kept) << given;
    }
    EXPECT_FALSE(document->hasError());
    EXPECT_FALSE(document->setPageRotation(1, 45));
    EXPECT_EQ(document->getErrorCode(), Code(ErrorCode::Rotation));
    EXPECT_EQ(document->getPageRotation(1), 270);
    EXPECT_EQ(document->getPageRotation(2), 0);  // turns belong to one page
}

TEST_F(Viewer, DrawsAtTheOriginAndScaleOfTheDeviceContext) {
    const auto document = Open(Sample());
    ASSERT_TRUE(document->isOpen());
    // The red block's centre, in points, and a point well outside it.
    const double redX = (SampleLayout::kRedLeft + SampleLayout::kRedRight) / 2;
    const double redY = (SampleLayout::kRedTop + SampleLayout::kRedBottom) / 2;
    const struct {
        const char* what;
        int dpi;
        float scale;
        POINT origin;
    } cases[] = {
        {"96 dpi", 96, 1.0f, {0, 0}},
        {"offset origin", 96, 1.0f, {30, 40}},
        {"192 dpi at half scale", 192, 0.5f, {0, 0}},
        {"72 dpi at 1.25", 72, 1.25f, {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dib dib(900, 1200);
        ASSERT_TRUE(dib.ok());
        ASSERT_TRUE(gdi::SetDcResolution(dib.dc(), c.dpi, c.dpi));
        ASSERT_TRUE(document->drawPage(1, dib.dc(), c.origin, c.scale, true));
        const double pixelsPerPoint = static_cast<double>(c.dpi) * c.scale / 72.0;
        auto at = [&](double x, double y) {
            return dib.At(c.origin.x + int(x * pixelsPerPoint),
                          c.origin.y + int(y * pixelsPerPoint));
        };
        EXPECT_EQ(at(redX, redY), kRed);
        EXPECT_EQ(at(36, 36), kWhite);  // paper
        EXPECT_EQ(at(redX, 200), kWhite);
        EXPECT_EQ(dib.At(899, 1199), kBlack);  // beyond the page: untouched
        if (c.origin.x > 0) {
            EXPECT_EQ(dib.At(c.origin.x - 1, c.origin.y + 10), kBlack);
        }
    }
    // Without paper only the content is drawn.
    Dib dib(900, 1200);
    ASSERT_TRUE(document->drawPage(1, dib.dc(), POINT{0, 0}, 1.0f, false, true));
    EXPECT_EQ(dib.At(int(redX * 96 / 72), int(redY * 96 / 72)), kRed);
    EXPECT_EQ(dib.At(48, 48), kBlack);
    EXPECT_FALSE(document->hasError());
}

// A page buffer over a file, bottom-up after a header, as the views keep
// one; what is drawn reaches the file.
class FileDib {
public:
    FileDib(const std::filesystem::path& path, int width, int height)
        : m_width(width), m_height(height) {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::size_t bytes = kHeader + std::size_t(width) * height * 4;
        if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(bytes)) != 0) return;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bitmap = gdi::CreateFileDIBSection(&info, m_fd, kHeader, &bits);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~FileDib() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDib(const FileDib&) = delete;
    FileDib& operator=(const FileDib&) = delete;

    HDC dc() const { return m_dc; }
    bool ok() const { return m_bitmap != nullptr && m_previous != nullptr; }
    // The colour at (x, y) as the file holds it.
    COLORREF At(int x, int y) const {
        std::uint32_t word = 0;
        const auto row = static_cast<std::size_t>(m_height - 1 - y);
        const off_t at = static_cast<off_t>(kHeader + (row * m_width + x) * 4);
        if (::pread(m_fd, &word, sizeof word, at) != sizeof word) return kGreen;
        return RGB(static_cast<BYTE>(word >> 16), static_cast<BYTE>(word >> 8),
                   static_cast<BYTE>(word));
    }

private:
    static constexpr std::size_t kHeader = 64;
    int m_width;
    int m_height;
    int m_fd = -1;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// The renderer draws straight into pixels that lie in a file (a page buffer
// file, a large bitmap in shared memory), and into a small bitmap through
// pixels laid on: the same page within the same clip either way.
TEST_F(Viewer, DrawsIntoAPageBufferFileAsIntoAnyBitmap) {
    const auto document = Open(Sample());
    ASSERT_TRUE(document->isOpen());
    constexpr int kWidth = 430;
    constexpr int kHeight = 560;
    const POINT origin{10, 12};
    const RECT clip{40, 30, 300, 420};
    const HBRUSH green = CreateSolidBrush(kGreen);
    auto draw = [&](HDC dc, bool paper) {
        const RECT all{0, 0, 2000, 2000};
        FillRect(dc, &all, green);
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        const bool drawn = document->drawPage(1, dc, origin, 0.5f, paper);
        RestoreDC(dc, saved);
        return drawn;
    };
    for (const bool paper : {true, false}) {
        SCOPED_TRACE(paper ? "on paper" : "without paper");
        Dib laidOn(kWidth, kHeight);  // under a megabyte: pixels laid on
        Dib shared(kWidth, 700);      // a megabyte and more: shared memory
        FileDib file(Path("buffer"), kWidth, kHeight);
        ASSERT_TRUE(laidOn.ok() && shared.ok() && file.ok());
        ASSERT_TRUE(draw(laidOn.dc(), paper));
        ASSERT_TRUE(draw(shared.dc(), paper));
        ASSERT_TRUE(draw(file.dc(), paper));
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF want = laidOn.At(x, y);
                const bool inClip =
                    x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                if (!inClip) {
                    ASSERT_EQ(want, kGreen) << x << "," << y;
                }
                auto near = [&](COLORREF got) {
                    return std::abs(GetRValue(got) - GetRValue(want)) <= 2 &&
                           std::abs(GetGValue(got) - GetGValue(want)) <= 2 &&
                           std::abs(GetBValue(got) - GetBValue(want)) <= 2;
                };
                if (!near(shared.At(x, y)) || !near(file.At(x, y))) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        const double redX = (SampleLayout::kRedLeft + SampleLayout::kRedRight) / 2;
        const double redY = (SampleLayout::kRedTop + SampleLayout::kRedBottom) / 2;
        EXPECT_EQ(file.At(origin.x + int(redX * 96 / 144), origin.y + int(redY * 96 / 144)), kRed);
        EXPECT_EQ(file.At(clip.left + 1, clip.bottom - 2), paper ? kWhite : kGreen);
    }
    DeleteObject(green);
    EXPECT_FALSE(document->hasError());
}

// A renderer started for a thread that has ended serves the next page: the
// process it belongs to is the library's, not the thread's.
TEST_F(Viewer, ARendererOutlivesTheThreadThatStartedIt) {
    const auto document = Open(Sample());
    ASSERT_TRUE(document->isOpen());
    const double redX = (SampleLayout::kRedLeft + SampleLayout::kRedRight) / 2;
    const double redY = (SampleLayout::kRedTop + SampleLayout::kRedBottom) / 2;
    auto draw = [&] {
        Dib dib(900, 1200);
        const bool drawn = dib.ok() && document->drawPage(1, dib.dc(), POINT{0, 0}, 1.0f, true);
        return drawn && dib.At(int(redX * 96 / 72), int(redY * 96 / 72)) == kRed;
    };
    bool first = false;
    std::thread([&] { first = draw(); }).join();
    EXPECT_TRUE(first);
    // Long enough for a signal sent at the thread's end to land.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(draw());
    EXPECT_FALSE(document->hasError());
}

// A drawing whose thread's watch says it is cancelled while its renderer
// draws a page of seconds ends then: that renderer is ended, the page fails
// as cancelled and is not kept as refused (drawn again, it is drawn again),
// and the next page is drawn by a renderer started for it.
TEST_F(Viewer, ACancelledDrawingEndsItsRendererAtOnce) {
    const auto path = Path("slow.pdf");
    ASSERT_TRUE(testsupport::WriteSlowPdf(path, 1, 3000));
    const auto slow = Open(path);
    const auto healthy = Open(Sample());
    ASSERT_TRUE(slow->isOpen());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto before = testsupport::ChildProcessorTimes();
        std::atomic<bool> cancel{false};
        std::atomic<bool> ended{false};
        bool drawn = true;
        std::thread drawing([&] {
            AvsViewerSDK::watchCancel(
                [](void* flag) { return static_cast<std::atomic<bool>*>(flag)->load(); }, &cancel);
            Dib dib(595, 842);
            drawn = dib.ok() && slow->drawPage(1, dib.dc(), POINT{0, 0}, 1.0f, true);
            AvsViewerSDK::watchCancel(nullptr, nullptr);
            ended = true;
        });
        // The renderer that draws the page: one that has used a good part of
        // a second of processor time since.
        pid_t renderer = 0;
        while (renderer == 0 && !ended) {
            for (const auto& [pid, used] : testsupport::ChildProcessorTimes()) {
                const auto known = before.find(pid);
                const auto earlier =
                    known != before.end() ? known->second : std::chrono::milliseconds(0);
                if (used - earlier >= std::chrono::milliseconds(300)) renderer = pid;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(renderer, 0) << "the drawing ended before its renderer drew";
        cancel = true;
        drawing.join();
        EXPECT_FALSE(drawn);
        EXPECT_TRUE(slow->isFatalError());
        EXPECT_EQ(slow->getErrorCode(), Code(ErrorCode::Cancelled));
        slow->clearError();
        EXPECT_EQ(testsupport::ChildProcessorTimes().count(renderer), 0U)
            << "the renderer drew on after the cancel";
    }
    Dib dib(240, 320);
    EXPECT_TRUE(healthy->drawPage(1, dib.dc(), POINT{0, 0}, 0.3f, true));
    EXPECT_FALSE(healthy->hasError());
}

// Pages drawn on a printer are drawn as for print, whatever the caller asks:
// a picture the file stores once is stored once in the printed file, however
// many pages show it.
TEST_F(Viewer, PagesDrawnOnAPrinterShareTheirPictures) {
    const auto path = Path("pictures.pdf");
    pdfviewertest::WritePictureSample(path);
    ASSERT_EQ(testsupport::ImageObjects(path), 1);
    const auto document = Open(path);
    ASSERT_TRUE(document->isOpen());
    const auto printed = Path("printed.pdf");
    gdi::PrinterPage page;
    page.dpiX = page.dpiY = 300;
    page.physicalWidth = page.width = 2480;
    page.physicalHeight = page.height = 3508;
    HDC dc = gdi::CreatePrinterDc(page, std::make_shared<PdfSink>(printed));
    ASSERT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"pictures", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    for (int number = 1; number <= 2; ++number) {
        ASSERT_GT(StartPage(dc), 0);
        EXPECT_TRUE(document->drawPage(number, dc, POINT{100, 100}, 1.0f, false));
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(testsupport::ReadPdf(printed).pages, 2);
    EXPECT_EQ(testsupport::ImageObjects(printed), 1);
}

// Pages beyond the largest size a page may have are refused before the
// reader draws them.
TEST_F(Viewer, RefusesPagesBeyondTheLargestSize) {
    const struct {
        double width, height;
        bool drawn;
    } pages[] = {{14400, 14400, true}, {14401, 100, false}, {100, 1e9, false}};
    for (const auto& c : pages) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto path = Path("page.pdf");
        pdfviewertest::WritePageOf(path, c.width, c.height);
        const auto document = Open(path);
        ASSERT_TRUE(document->isOpen());
        Dib dib(100, 100);
        EXPECT_EQ(document->drawPage(1, dib.dc(), POINT{0, 0}, 0.001f, true), c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(document->getErrorCode(), Code(ErrorCode::TooLarge));
        }
    }
}

// The processes this one started that still run: the renderers.
std::set<pid_t> Renderers() {
    std::set<pid_t> children;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream listed(task.path() / "children");
        for (pid_t child = 0; listed >> child;) children.insert(child);
    }
    return children;
}

// A page refused on the screen is refused again at once, with the same
// error, at its size and larger for as long as the file is open: no renderer
// draws it again (the idle one, which it would end, lives on). A smaller
// size is tried again.
TEST_F(Viewer, APageRefusedOnTheScreenIsRefusedAgainAtOnce) {
    const auto path = Path("refused.pdf");
    // poppler aborts on this picture when it draws it as for print.
    pdfviewertest::WritePictureClaiming(path, 2147483647, 2147483647,
                                        pdfviewertest::PictureAt::Page);
    const auto hostile = Open(path);
    const auto healthy = Open(Sample());
    ASSERT_TRUE(hostile->isOpen());
    const auto draw = [&](float scale) {
        Dib dib(240, 320);
        return hostile->drawPage(1, dib.dc(), POINT{0, 0}, scale, true, true);
    };
    ASSERT_FALSE(draw(0.3f));
    ASSERT_TRUE(hostile->isFatalError());
    const std::uint16_t code = hostile->getErrorCode();
    const std::u16string refusal = Message(*hostile);
    hostile->clearError();
    Dib dib(240, 320);
    ASSERT_TRUE(healthy->drawPage(1, dib.dc(), POINT{0, 0}, 0.3f, true));
    const std::set<pid_t> idle = Renderers();
    ASSERT_FALSE(idle.empty());
    for (const float scale : {0.3f, 0.6f}) {
        SCOPED_TRACE(scale);
        EXPECT_FALSE(draw(scale));
        EXPECT_TRUE(hostile->isFatalError());
        EXPECT_EQ(hostile->getErrorCode(), code);
        EXPECT_EQ(Message(*hostile), refusal);
        hostile->clearError();
        EXPECT_EQ(Renderers(), idle);
    }
    EXPECT_FALSE(draw(0.1f));
    EXPECT_NE(Renderers(), idle);
}

TEST_F(Viewer, DrawsPagesAsTheyAreTurned) {
    const auto path = Path("turned90.pdf");
    testsupport::RotatePage(Sample(), path, 3, 90);
    const auto document = Open(path);
    ASSERT_TRUE(document->isOpen());
    // Page 3 (200 x 100 points, green block in its left half, top half) is
    // shown turned by 90 degrees: 100 wide, 200 tall, the block in the
    // right half of the top half. At 72 dpi a point is a pixel.
    struct Probe {
        int x, y;
        COLORREF color;
    };
    const struct {
        int turn;
        std::vector<Probe> probes;
    } cases[] = {
        {90, {{75, 50, kGreen}, {25, 50, kWhite}, {75, 150, kWhite}}},
        {180, {{150, 75, kGreen}, {50, 25, kWhite}, {150, 25, kWhite}}},  // upside down
        {0, {{50, 25, kGreen}, {150, 25, kWhite}, {50, 75, kWhite}}},     // as drawn
        {270, {{25, 150, kGreen}, {75, 150, kWhite}, {25, 50, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        ASSERT_TRUE(document->setPageRotation(3, c.turn));
        Dib dib(220, 220);
        ASSERT_TRUE(gdi::SetDcResolution(dib.dc(), 72, 72));
        ASSERT_TRUE(document->drawPage(3, dib.dc(), POINT{0, 0}, 1.0f, true));
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(dib.At(probe.x, probe.y), probe.color) << probe.x << "," << probe.y;
        }
        const bool sideways = c.turn % 180 != 0;
        EXPECT_EQ(dib.At(sideways ? 105 : 205, 10), kBlack);  // right of the page
    }
}

TEST_F(Viewer, ReadsTextInARectangleAsThePageIsTurned) {
    const auto document = Open(Sample());
    ASSERT_TRUE(document->isOpen());
    EXPECT_EQ(TextIn(*document, 1, SampleLayout::kAlphaTwips), u"ALPHA");
    EXPECT_EQ(TextIn(*document, 1, RECT{0, 0, 12240, 15840}),
              u"ALPHA\nLEFT1 RIGHT1\nLEFT2 RIGHT2\nOMEGA");
    // Only what lies inside: not the rest of the lines the rectangle touches.
    EXPECT_EQ(TextIn(*document, 1, SampleLayout::kLeftWordsTwips), u"LEFT1\nLEFT2");
    EXPECT_EQ(TextIn(*document, 1, RECT{3000, 7600, 6000, 8800}), u"RIGHT1\nRIGHT2");
    EXPECT_EQ(TextIn(*document, 1, RECT{1200, 5400, 6000, 8200}), u"ALPHA\nLEFT1 RIGHT1");
    const RECT empty{100, 100, 1000, 1000};
    EXPECT_EQ(document->getTextInRect(1, empty, nullptr, 0), 0);

    // A buffer with room gets a terminated copy; a short one the start.
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(document->getTextInRect(1, SampleLayout::kAlphaTwips, buffer, 8), 5);
    EXPECT_EQ(std::u16string(buffer), u"ALPHA");
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(document->getTextInRect(1, SampleLayout::kAlphaTwips, buffer, 3), 3);
    EXPECT_EQ(std::u16string(buffer, 4), u"ALP#");

    // Turned by 90 degrees, (x, y) on the page lies at (792 - y, x).
    ASSERT_TRUE(document->setPageRotation(1, 90));
    const RECT& a = SampleLayout::kAlphaTwips;
    const RECT turned{15840 - a.bottom, a.left, 15840 - a.top, a.right};
    EXPECT_EQ(TextIn(*document, 1, turned), u"ALPHA");
    EXPECT_EQ(TextIn(*document, 1, a), u"");
    EXPECT_EQ(TextIn(*document, 4, a), u"<failed>");
    EXPECT_EQ(document->getErrorCode(), Code(ErrorCode::PageRange));
}

TEST_F(Viewer, ReadsTheFileAsItNeedsItRatherThanHoldingItWhole) {
    constexpr std::size_t kPicture = 48u << 20;
    const auto path = Path("large.pdf");
    pdfviewertest::WriteLargeSample(path, kPicture);
    Open(Sample());  // what poppler sets up once is not counted
    const std::size_t before = ResidentBytes();
    const auto document = Open(path);
    ASSERT_TRUE(document->isOpen());
    EXPECT_LT(ResidentBytes() - before, kPicture / 4);
    double width = 0, height = 0;
    EXPECT_TRUE(document->getPageSize(1, &width, &height));
    EXPECT_EQ(height, 15840);
}

// An area's text is read once for its length and its text; another area
// is read on its own (only what it takes in, not the whole page).
// The text is read by a renderer: this process never reads the file's
// content itself.
TEST_F(Viewer, ReadsAnAreasTextInARendererNeverHere) {
    const auto document = Open(Sample());
    ASSERT_TRUE(document->isOpen());
    const int before = g_pageTextReads;
    EXPECT_EQ(TextIn(*document, 1, SampleLayout::kAlphaTwips), u"ALPHA");
    EXPECT_EQ(TextIn(*document, 1, SampleLayout::kLeftWordsTwips), u"LEFT1\nLEFT2");
    // Another page has text of its own.
    EXPECT_EQ(TextIn(*document, 2, RECT{0, 0, 15840, 12240}), u"");
    EXPECT_EQ(TextIn(*document, 1, SampleLayout::kAlphaTwips), u"ALPHA");
    EXPECT_EQ(g_pageTextReads - before, 0);
    EXPECT_FALSE(document->hasError());
}

// Pages asked for one after another, the same few pages apart, have the
// area's text of the pages that follow read with theirs: a run of mails
// takes a few requests, each text as when read alone. A page turned
// otherwise, whose area lies elsewhere on it, is read for itself.
TEST_F(Viewer, AreaTextsOfPagesAskedInTurnComeInFewRequests) {
    constexpr int kPages = 40;
    const auto path = Path("mails.pdf");
    pdfviewertest::WriteMailSample(path, kPages);
    for (const int step : {1, 3}) {
        const int turned = 1 + 3 * step;
        std::map<int, std::u16string> texts[2];  // read last page first, and in turn
        int requests[2] = {};
        for (const int inTurn : {0, 1}) {
            const auto document = Open(path);
            ASSERT_TRUE(document->isOpen());
            ASSERT_TRUE(document->setPageRotation(turned, 90));
            const int before = g_sentRecords;
            for (int i = 0; i <= (kPages - 1) / step; ++i) {
                const int page = inTurn != 0 ? 1 + i * step : 1 + ((kPages - 1) / step - i) * step;
                texts[inTurn][page] = TextIn(*document, page, SampleLayout::kAlphaTwips);
            }
            requests[inTurn] = g_sentRecords - before;
            EXPECT_FALSE(document->hasError());
        }
        EXPECT_EQ(texts[1], texts[0]) << step;
        for (const auto& [page, text] : texts[1]) {
            if (page != turned) {
                EXPECT_EQ(text, u"MAIL " + win32::Utf8ToUtf16(std::to_string(page))) << page;
            }
        }
        EXPECT_NE(texts[1][turned], u"MAIL " + win32::Utf8ToUtf16(std::to_string(turned)));
        EXPECT_LT(requests[1] * 2, requests[0]) << step;
    }
}

// A page's size, its drawing on the screen and its text come from a
// renderer: this process reads none of the file's pages for them.
TEST_F(Viewer, ReadsNoPageHereForItsSizeItsDrawingOrItsText) {
    const auto document = Open(Sample());
    ASSERT_TRUE(document->isOpen());
    const int before = g_pageReads;
    double width = 0, height = 0;
    for (int page = 3; page >= 1; --page) {
        ASSERT_TRUE(document->getPageSize(page, &width, &height));
    }
    EXPECT_EQ(width, 12240);  // page 1: 612 x 792 points
    EXPECT_EQ(height, 15840);
    for (const int side : {300, 1200}) {  // in memory, and in shared memory
        Dib dib(side, side);
        ASSERT_TRUE(document->drawPage(1, dib.dc(), POINT{0, 0}, 1.0f, true));
        const double x = (SampleLayout::kRedLeft + SampleLayout::kRedRight) / 2 * 96 / 72;
        const double y = (SampleLayout::kRedTop + SampleLayout::kRedBottom) / 2 * 96 / 72;
        EXPECT_EQ(dib.At(int(x), int(y)), kRed) << side;
    }
    EXPECT_EQ(TextIn(*document, 3, SampleLayout::kAlphaTwips), u"");
    EXPECT_EQ(TextIn(*document, 1, SampleLayout::kAlphaTwips), u"ALPHA");
    EXPECT_EQ(g_pageReads - before, 0);
    EXPECT_FALSE(document->hasError());
}

// This process reads the file once, for its entries (its pages' count and
// turns, its permission to print): the renderers read the pages it shows
// and prints. A page drawn here has the file read here once more.
TEST_F(Viewer, ReadsTheFileHereOnceUnlessAPageIsDrawnHere) {
    const int before = g_fileReads;
    const auto document = Open(Sample());
    ASSERT_TRUE(document->isOpen());
    EXPECT_EQ(g_fileReads - before, 1);
    EXPECT_TRUE(document->isEnablePrintout());
    EXPECT_EQ(document->getPageRotation(1), 0);
    Dib dib(300, 300);
    ASSERT_TRUE(document->drawPage(1, dib.dc(), POINT{0, 0}, 1.0f, true));
    // Printed in parts, each page drawn by the job's renderer, and drawn here.
    const auto printPages = [&](const std::shared_ptr<gdi::PrintJobSink>& sink) {
        gdi::PrinterPage page;
        page.dpiX = page.dpiY = 72;
        page.physicalWidth = page.width = 612;
        page.physicalHeight = page.height = 792;
        HDC dc = gdi::CreatePrinterDc(page, sink);
        ASSERT_NE(dc, nullptr);
        const DOCINFOW info{sizeof(DOCINFOW), u"entries", nullptr, nullptr, 0};
        ASSERT_GT(StartDocW(dc, &info), 0);
        for (int number = 1; number <= 2; ++number) {
            ASSERT_GT(StartPage(dc), 0);
            EXPECT_TRUE(document->drawPage(number, dc, POINT{0, 0}, 1.0f, false));
            ASSERT_GT(EndPage(dc), 0);
        }
        ASSERT_GT(EndDoc(dc), 0);
        EXPECT_TRUE(DeleteDC(dc));
    };
    printPages(std::make_shared<pdfviewertest::PartSink>(Path("parts.pdf")));
    EXPECT_EQ(g_fileReads - before, 1);
    printPages(std::make_shared<PdfSink>(Path("here.pdf")));
    EXPECT_EQ(g_fileReads - before, 2);
    EXPECT_FALSE(document->hasError());
    for (const char* name : {"parts.pdf", "here.pdf"}) {
        EXPECT_EQ(testsupport::ReadPdf(Path(name)).pages, 2) << name;
    }
}

TEST_F(Viewer, TellsWhetherTheFileAllowsPrinting) {
    const auto locked = Path("noprint.pdf");
    testsupport::ForbidPrinting(Sample(), locked);
    const auto document = Open(locked);
    ASSERT_TRUE(document->isOpen());
    EXPECT_FALSE(document->isEnablePrintout());
    EXPECT_EQ(TextIn(*document, 1, SampleLayout::kAlphaTwips), u"ALPHA");  // still readable

    const auto secret = Path("password.pdf");
    testsupport::RequirePassword(Sample(), secret, "open-sesame");
    const auto refused = Open(secret);
    EXPECT_FALSE(refused->isOpen());
    EXPECT_FALSE(refused->isEnablePrintout());
    EXPECT_EQ(refused->getErrorCode(), Code(ErrorCode::Password));
    const auto wrong = Open(secret, u"guess");
    EXPECT_EQ(wrong->getErrorCode(), Code(ErrorCode::Password));
    EXPECT_NE(Message(*wrong).find(u"wrong"), std::u16string::npos);
    const auto opened = Open(secret, u"open-sesame");
    EXPECT_TRUE(opened->isOpen());
    EXPECT_TRUE(opened->isEnablePrintout());
}

TEST_F(Viewer, FilesThatCannotBeReadFailWithAFatalError) {
    const std::string sample = testsupport::ReadFile(Sample());
    testsupport::WriteFile(Path("junk.pdf"), "This is not a PDF file.\n");
    testsupport::WriteFile(Path("empty.pdf"), "");
    testsupport::WriteFile(Path("truncated.pdf"), sample.substr(0, sample.size() / 3));
    const struct {
        std::string name;
        ErrorCode code;
    } cases[] = {
        {"missing.pdf", ErrorCode::FileNotFound}, {"", ErrorCode::FileAccess},  // the folder
        {"junk.pdf", ErrorCode::Damaged},         {"empty.pdf", ErrorCode::Damaged},
        {"truncated.pdf", ErrorCode::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PDFDocument document;
        const std::u16string path = Wide(Path(c.name));
        EXPECT_FALSE(document.openDocument(path.c_str(), nullptr, 1, nullptr, nullptr, nullptr));
        EXPECT_FALSE(document.isOpen());
        ASSERT_TRUE(document.hasError());
        EXPECT_TRUE(document.isFatalError());
        EXPECT_EQ(document.getErrorCode(), Code(c.code));
        EXPECT_NE(Message(document).find(path), std::u16string::npos);
        document.clearError();
        EXPECT_FALSE(document.hasError());
        EXPECT_EQ(document.getErrorCode(), 0);
    }
}

// A FIFO is refused at once (the open used to wait in open(2) for a writer
// that never comes).
TEST_F(Viewer, AFifoIsRefusedAtOnce) {
    const std::filesystem::path fifo = Path("pipe.pdf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(testsupport::InTime([&]() -> std::string {
        PDFDocument document;
        const std::u16string path = Wide(fifo);
        if (document.openDocument(path.c_str(), nullptr, 1, nullptr, nullptr, nullptr)) {
            return "opened";
        }
        if (document.getErrorCode() != Code(ErrorCode::FileAccess)) return "another error";
        return "";
    }));
    struct stat info {};
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(Viewer, ReaderProblemsThatAreOvercomeAreQueuedAsNotFatal) {
    // A content stream whose length is wrong: the reader finds its end.
    std::string bytes = testsupport::ReadFile(Sample());
    const std::size_t length = bytes.find("/Length ");
    ASSERT_NE(length, std::string::npos);
    const std::size_t end = bytes.find('\n', length);
    bytes.replace(length, end - length, "/Length 3" + std::string(end - length - 9, ' '));
    testsupport::WriteFile(Path("badlength.pdf"), bytes);

    const auto document = Open(Path("badlength.pdf"));
    ASSERT_TRUE(document->isOpen());
    document->clearError();
    Dib dib(820, 1060);
    EXPECT_TRUE(document->drawPage(1, dib.dc(), POINT{0, 0}, 1.0f, true));
    ASSERT_TRUE(document->hasError());
    int reported = 0;
    while (document->hasError()) {
        EXPECT_FALSE(document->isFatalError());
        EXPECT_EQ(document->getErrorCode(), Code(ErrorCode::ReaderMessage));
        EXPECT_FALSE(Message(*document).empty());
        document->abandonError();
        ++reported;
    }
    EXPECT_GT(reported, 0);
    EXPECT_EQ(dib.At(192, 144), kRed);  // drawn all the same
}

TEST_F(Viewer, RefusesCallsItCannotServe) {
    PDFDocument closed;
    EXPECT_FALSE(closed.isOpen());
    EXPECT_EQ(closed.getPageCount(), 0);
    EXPECT_FALSE(closed.isEnablePrintout());
    const auto open = Open(Sample());
    ASSERT_TRUE(open->isOpen());
    const std::u16string sample = Wide(Sample());
    const std::u16string other = u"x";
    const RECT area{0, 0, 100, 100};
    Dib dib(10, 10);
    WCHAR buffer[4];
    const struct {
        const char* what;
        PDFDocument& document;
        std::function<bool()> call;
        ErrorCode code;
    } calls[] = {
        {"size when closed", closed,
         [&] {
             double w, h;
             return closed.getPageSize(1, &w, &h);
         },
         ErrorCode::NotOpen},
        {"turn when closed", closed, [&] { return closed.setPageRotation(1, 90); },
         ErrorCode::NotOpen},
        {"draw when closed", closed,
         [&] {
             return closed.drawPage(1, dib.dc(), POINT{0, 0}, 1.0f, true);
         },
         ErrorCode::NotOpen},
        {"text when closed", closed, [&] { return closed.getTextInRect(1, area, nullptr, 0) >= 0; },
         ErrorCode::NotOpen},
        {"no path", closed,
         [&] { return closed.openDocument(nullptr, nullptr, 1, nullptr, nullptr, nullptr); },
         ErrorCode::Argument},
        {"access mode", closed,
         [&] { return closed.openDocument(sample.c_str(), nullptr, 2, nullptr, nullptr, nullptr); },
         ErrorCode::Argument},
        {"reserved", closed,
         [&] {
             return closed.openDocument(sample.c_str(), nullptr, 1, nullptr, other.c_str(),
                                        nullptr);
         },
         ErrorCode::Argument},
        {"no place for the size", *open, [&] { return open->getPageSize(1, nullptr, nullptr); },
         ErrorCode::Argument},
        {"stale device context", *open,
         [&] {
             HDC gone = CreateCompatibleDC(nullptr);
             DeleteDC(gone);
             return open->drawPage(1, gone, POINT{0, 0}, 1.0f, true);
         },
         ErrorCode::DeviceContext},
        {"zero scale", *open,
         [&] {
             return open->drawPage(1, dib.dc(), POINT{0, 0}, 0.0f, true);
         },
         ErrorCode::Argument},
        {"negative capacity", *open, [&] { return open->getTextInRect(1, area, buffer, -1) >= 0; },
         ErrorCode::Argument},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.what);
        c.document.clearError();
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(c.document.isFatalError());
        EXPECT_EQ(c.document.getErrorCode(), Code(c.code));
    }
    EXPECT_TRUE(open->isOpen());
    // Opening another file closes the document first, even when that fails.
    const std::u16string missing = Wide(Path("missing.pdf"));
    EXPECT_FALSE(open->openDocument(missing.c_str(), nullptr, 1, nullptr, nullptr, nullptr));
    EXPECT_FALSE(open->isOpen());
    EXPECT_EQ(open->getPageCount(), 0);
    open->closeDocument();
    EXPECT_FALSE(open->isOpen());
}

}  // namespace
