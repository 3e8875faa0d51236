// PDF documents as the platform holds them: opening, the cache, and drawing
// a page fitted into a box, checked on the pixels of a DIB section.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "pdf/pdf_fixture.h"
#include "pdf/pdfcache.h"
#include "piececore/errors.h"
#include "platform_env.h"
#include "testsupport/dib.h"
#include "testsupport/qpdf.h"
#include "testsupport/tempdir.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using piececore_test::ErrorPair;
using piececore_test::SystemPath;
using piececore_test::TakeError;

class PdfTest : public testing::Test {
protected:
    // Reading the error pair clears it, so each test starts from 0, 0 whatever an earlier test
    // left behind.
    void SetUp() override { TakeError(); }
    // The open-PDF cache outlives a test, so it is cleared to keep one test's wrappers from being
    // found by the next.
    void TearDown() override { ClearOpenPdfCache(); }

    // A one-page halves PDF of width x height points in the test folder.
    fs::path Halves(const char* name, double width, double height) {
        fs::path path = m_dir / name;
        piececore_test::WriteHalvesPdf(path, width, height);
        return path;
    }

    std::unique_ptr<PdfDocumentWrapper> Open(const fs::path& path, bool deleteOnClose = false) {
        auto wrapper = std::make_unique<PdfDocumentWrapper>();
        // With deleteOnClose true, destroying the wrapper deletes the file, as
        // WrapperDeletesItsFileOnlyWhenAsked checks.
        EXPECT_TRUE(wrapper->OpenPdfSource(SystemPath(path).c_str(), deleteOnClose));
        return wrapper;
    }

    testsupport::TempDir m_dir;
};

TEST_F(PdfTest, OpenFailuresLeaveTheirPair) {
    testsupport::WriteFile(m_dir / "text.pdf", "not a PDF at all");
    const fs::path printable = Halves("printable.pdf", 72, 72);
    ASSERT_NO_FATAL_FAILURE(testsupport::ForbidPrinting(printable, m_dir / "locked.pdf"));
    const struct {
        const char* name;
        std::u16string path;
        ErrorPair error;
        // Whether the wrapper still holds the document after the failed call. Only the file with
        // printing forbidden opens before it is refused.
        bool open;
    } cases[] = {
        {"missing", SystemPath(m_dir / "missing.pdf"), {ERRCAT_PDFVIEWER, 2}, false},
        {"damaged", SystemPath(m_dir / "text.pdf"), {ERRCAT_PDFVIEWER, 4}, false},
        {"printing forbidden",
         SystemPath(m_dir / "locked.pdf"),
         {ERRCAT_INTERNAL, ERRINT_PRINT_FORBIDDEN},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfDocumentWrapper wrapper;
        EXPECT_FALSE(wrapper.OpenPdfSource(c.path.c_str(), false));
        EXPECT_EQ(TakeError(), c.error);
        EXPECT_EQ(wrapper.isOpen(), c.open);
        // The wrapper keeps the requested path even when the open fails.
        EXPECT_EQ(std::u16string(wrapper.FilePath()), c.path);
    }
    PdfDocumentWrapper wrapper;
    // A null path and a null reference name are both refused with system detail 22.
    EXPECT_FALSE(wrapper.OpenPdfSource(nullptr, false));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, 22));
    EXPECT_FALSE(wrapper.SetReferenceName(nullptr));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_SYSTEM, 22));
}

TEST_F(PdfTest, WrapperDeletesItsFileOnlyWhenAsked) {
    const fs::path kept = Halves("kept.pdf", 72, 72);
    const fs::path dropped = Halves("dropped.pdf", 72, 72);
    // reset destroys the wrapper immediately, so the existence checks below see whether it deleted
    // its file.
    Open(kept, false).reset();
    Open(dropped, true).reset();
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(dropped));
}

TEST_F(PdfTest, CacheFindsTheFirstWrapperOfAName) {
    const fs::path a = Halves("a.pdf", 72, 72);
    const fs::path b = Halves("b.pdf", 72, 72);
    // Both wrappers share the name pdf_7, and a is appended first, so the lookup must return a.
    for (const fs::path& path : {a, b}) {
        auto wrapper = Open(path);
        ASSERT_TRUE(wrapper->SetReferenceName(u"pdf_7"));
        ASSERT_TRUE(AppendOpenPdf(std::move(wrapper)));
    }
    PdfDocumentWrapper* found = FindOpenPdf(u"pdf_7");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::u16string(found->FilePath()), SystemPath(a));
    // Lookup matches the whole name exactly: a different case or a bare prefix finds nothing.
    EXPECT_EQ(FindOpenPdf(u"PDF_7"), nullptr);
    EXPECT_EQ(FindOpenPdf(u"pdf_"), nullptr);
    ClearOpenPdfCache();
    EXPECT_EQ(FindOpenPdf(u"pdf_7"), nullptr);
}

TEST_F(PdfTest, EvictionDropsEveryWrapperOfTheNameAndItsFile) {
    const struct {
        const char* file;
        const char16_t* name;
    } wrappers[] = {{"a.pdf", u"pdf_7"}, {"b.pdf", u"pdf_7"}, {"c.pdf", u"pdf_8"}};
    for (const auto& w : wrappers) {
        auto wrapper = Open(Halves(w.file, 72, 72), true);
        ASSERT_TRUE(wrapper->SetReferenceName(w.name));
        ASSERT_TRUE(AppendOpenPdf(std::move(wrapper)));
    }
    // Evicting pdf_7 removes both of its wrappers and deletes both files, because they were opened
    // with deleteOnClose. pdf_8 is untouched.
    EvictOpenPdf(u"pdf_7");
    EXPECT_EQ(FindOpenPdf(u"pdf_7"), nullptr);
    EXPECT_FALSE(fs::exists(m_dir / "a.pdf"));
    EXPECT_FALSE(fs::exists(m_dir / "b.pdf"));
    ASSERT_NE(FindOpenPdf(u"pdf_8"), nullptr);
    EXPECT_TRUE(fs::exists(m_dir / "c.pdf"));
    // Neither a null name nor a name differing only in case evicts anything, so pdf_8 survives
    // both calls.
    EvictOpenPdf(nullptr);
    EvictOpenPdf(u"PDF_8");
    EXPECT_NE(FindOpenPdf(u"pdf_8"), nullptr);
}

enum class Ink { White, Red, Blue };

// Each colour must pass wide thresholds, so slightly blended pixels still classify. Any pixel
// outside the three bands records a failure.
Ink InkAt(const gditest::Dib& dib, int x, int y) {
    const COLORREF c = dib.At(x, y);
    if (GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60) return Ink::Red;
    if (GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 60) return Ink::Blue;
    if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200) return Ink::White;
    // ADD_FAILURE does not stop the test. White is returned so the caller's comparison still runs
    // and reports the probe's position.
    ADD_FAILURE() << "unexpected colour " << std::hex << c << " at " << x << ", " << y;
    return Ink::White;
}

struct Probe {
    int x;
    int y;
    Ink ink;
};

struct DrawCase {
    const char* name;
    double pageWidth;  // points; the left half is red, the right half blue
    double pageHeight;
    // boxWidth and boxHeight are in PIXEL96, 96 per inch. A 144-point page, two inches wide,
    // therefore needs 192 of them.
    double boxWidth;  // PIXEL96
    double boxHeight;
    POINT origin;
    // Sets the DC's resolution and so the device pixels per PIXEL96: 96 dpi is one to one.
    int dpi;
    // In degrees. 90 puts the page's red left half at the top of the box and 270 puts the blue
    // right half there.
    double turnAngle;
    // Swaps left and right. In a 192-wide box blue shows at x 40 and red at x 150.
    bool halfTurn;
    // When false, a page smaller than the box stays at its natural size, centred. A larger page is
    // shrunk to fit either way.
    bool enlarge;
    // Multiplies with dpi / 96. At 192 dpi with zoom 0.5 one PIXEL96 is one device pixel, so the
    // last case probes the same pixels as the natural-size case.
    float zoom;
    std::vector<Probe> probes;  // device pixels
};

// A 144 x 72 pt page is 192 x 96 PIXEL96; a 72 x 36 pt page 96 x 48.
const DrawCase kDrawCases[] = {
    {"larger page shrunk to fit at the origin",
     144,
     72,
     96,
     48,
     {10, 10},
     96,
     0,
     false,
     false,
     1,
     {{20, 30, Ink::Red},
      {90, 30, Ink::Blue},
      {120, 30, Ink::White},
      {20, 70, Ink::White},
      {5, 5, Ink::White}}},
    {"smaller page centred at natural size",
     72,
     36,
     192,
     96,
     {0, 0},
     96,
     0,
     false,
     false,
     1,
     {{44, 40, Ink::White},
      {52, 40, Ink::Red},
      {140, 40, Ink::Blue},
      {148, 40, Ink::White},
      {100, 20, Ink::White},
      {100, 76, Ink::White}}},
    {"smaller page enlarged to fill",
     72,
     36,
     192,
     96,
     {0, 0},
     96,
     0,
     false,
     true,
     1,
     {{4, 4, Ink::Red}, {188, 92, Ink::Blue}, {196, 50, Ink::White}, {50, 100, Ink::White}}},
    {"wide page turned a quarter into a tall box",
     144,
     72,
     96,
     192,
     {0, 0},
     96,
     90,
     false,
     false,
     1,
     {{48, 40, Ink::Red}, {48, 150, Ink::Blue}, {100, 100, Ink::White}}},
    {"turned three quarters",
     144,
     72,
     96,
     192,
     {0, 0},
     96,
     270,
     false,
     false,
     1,
     {{48, 40, Ink::Blue}, {48, 150, Ink::Red}}},
    {"half turn",
     144,
     72,
     192,
     96,
     {0, 0},
     96,
     0,
     true,
     false,
     1,
     {{40, 48, Ink::Blue}, {150, 48, Ink::Red}}},
    {"zoom and device resolution scale offsets and page",
     72,
     36,
     192,
     96,
     {0, 0},
     192,
     0,
     false,
     false,
     0.5f,
     {{44, 40, Ink::White},
      {52, 40, Ink::Red},
      {140, 40, Ink::Blue},
      {148, 40, Ink::White},
      {100, 76, Ink::White}}},
};

TEST_F(PdfTest, DrawsThePageFittedCentredAndTurned) {
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        auto wrapper = Open(Halves("page.pdf", c.pageWidth, c.pageHeight));
        gditest::Dib dib(200, 200);
        ASSERT_TRUE(dib.ok());
        ASSERT_TRUE(gdi::SetDcResolution(dib.dc(), c.dpi, c.dpi));
        // The DIB starts white, so anything the drawing leaves untouched reads as White.
        ASSERT_TRUE(PatBlt(dib.dc(), 0, 0, 200, 200, WHITENESS));
        EXPECT_TRUE(wrapper->DrawPdfPage(1, c.turnAngle, dib.dc(), &c.origin, c.boxWidth,
                                         c.boxHeight, c.halfTurn, c.enlarge, c.zoom, 0, false));
        EXPECT_EQ(TakeError(), ErrorPair(0, 0));
        // Natural-size trace: the 96 x 48 PIXEL96 page centred in a 192 x 96 box sits at x 48 to
        // 144 and y 24 to 72, with red left of x 96. So x 44 is white, 52 red, 140 blue, 148
        // white, and y 20 and 76 are white.
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
            EXPECT_EQ(InkAt(dib, p.x, p.y), p.ink);
        }
        // The page leaves with the turn it came with.
        EXPECT_EQ(wrapper->getPageRotation(1), 0);
    }
}

TEST_F(PdfTest, ExtraHalfTurnAppliesOnlyToATurnedPageWithoutKeepTurn) {
    const struct {
        int keepTurn;
        bool extraHalfTurn;
        Ink top;
    } cases[] = {{0, false, Ink::Red}, {0, true, Ink::Blue}, {1, true, Ink::Red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keepTurn) + (c.extraHalfTurn ? " extra" : ""));
        auto wrapper = Open(Halves("page.pdf", 144, 72));
        // 96 x 192 PIXEL96 is the 144 x 72 pt page turned a quarter, 72 x 144 pt, so the turned
        // page fills the box.
        gditest::Dib dib(96, 192);
        ASSERT_TRUE(PatBlt(dib.dc(), 0, 0, 96, 192, WHITENESS));
        const POINT origin{0, 0};
        EXPECT_TRUE(wrapper->DrawPdfPage(1, 90, dib.dc(), &origin, 96, 192, false, false, 1,
                                         c.keepTurn, c.extraHalfTurn));
        // Only keepTurn 0 with the extra half turn puts blue at the top. With keepTurn 1 the extra
        // half turn is ignored, and red stays on top as with no extra turn.
        EXPECT_EQ(InkAt(dib, 48, 40), c.top);
    }
}

TEST_F(PdfTest, FatalViewerErrorFailsTheDrawing) {
    auto wrapper = Open(Halves("page.pdf", 72, 72));
    gditest::Dib dib(20, 20);
    const POINT origin{0, 0};
    // Page 4 does not exist in this one-page file, so the viewer fails. The failure moves into the
    // platform's pair as viewer detail 5, and hasError shows the wrapper holds no error
    // afterwards.
    EXPECT_FALSE(wrapper->DrawPdfPage(4, 0, dib.dc(), &origin, 96, 96, false, false, 1, 0, false));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PDFVIEWER, 5));
    EXPECT_FALSE(wrapper->hasError());
    // The queue is empty again: the next drawing succeeds.
    EXPECT_TRUE(wrapper->DrawPdfPage(1, 0, dib.dc(), &origin, 96, 96, false, false, 1, 0, false));
    EXPECT_EQ(TakeError(), ErrorPair(0, 0));
}

}  // namespace
