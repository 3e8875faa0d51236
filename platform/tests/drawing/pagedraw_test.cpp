// The page drawing exports on the real package library and PDF viewer:
// pages and form images built in a new package, drawn into DIB sections and
// checked on their pixels. Every PDF is a halves page (left red, right blue),
// so the pixels show where a page went and how it was turned.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/page_fixture.h"
#include "drawing/pagedraw.h"
#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "package/package_fixture.h"
#include "package/packagecontext.h"
#include "pdf/page_documents.h"
#include "pdf/pdf_fixture.h"
#include "pdf/pdfcache.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "piececore/formimages.h"
#include "piececore/package.h"
#include "piececore/settings.h"
#include "platform_env.h"
#include "testsupport/dib.h"
#include "testsupport/tempdir.h"
#include "win32/folders.h"
#include "win32/text.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kNoError;
using piececore_test::kPackageFailure;
using piececore_test::SystemPath;
using piececore_test::TakeError;

using piececore_test::AddFormImage;
using piececore_test::Canvas;
using piececore_test::ExpectProbes;
using piececore_test::Ink;
using piececore_test::InkAt;
using piececore_test::Probe;

class PageDrawTest : public piececore_test::PackageTest {
protected:
    // A new PDF source: a halves page of width x height points.
    IPdfSourcePtr AddSource(const char16_t* name, double width, double height) {
        return piececore_test::AddHalvesSource(m_dir.path(), name, width, height);
    }

    // Appends a page showing page 1 of source to mail (made up to it).
    static void AddPage(LONG mail, const IPdfSourcePtr& source, MAILPAGETYPE kind,
                        LONG fitFlag = 0) {
        piececore_test::AppendSourcePage(mail, source, kind, 1, fitFlag);
    }

    void SetPaper(MAILPAGETYPE kind, PAPERSIZETYPE code, double width, double height) {
        ASSERT_TRUE(SetPageSize(m_handle, kind, PAPERSIZE{code, width, height}));
    }

    testsupport::TempDir m_dir;
};

// Letter is 816 x 1056 PIXEL96; at zoom 0.25 the box is 204 x 264 device
// pixels, or 264 x 204 turned. A fitted halves page of 96 x 192 or 192 x 96
// fills 132 along its short side (5.5 times), centred.
TEST_F(PageDrawTest, EnclosureIsFittedIntoThePaperAndTurnedForTheView) {
    SetPaper(MAILPAGETYPE_ENCLOSURE, PAPERSIZETYPE_LETTER, 816, 1056);
    AddPage(0, AddSource(u"pdf_0", 72, 144), MAILPAGETYPE_ENCLOSURE);  // narrow
    AddPage(1, AddSource(u"pdf_1", 144, 72), MAILPAGETYPE_ENCLOSURE);  // wide
    AddPage(2, AddSource(u"pdf_2", 36, 72), MAILPAGETYPE_ENCLOSURE, 1);
    const struct {
        const char* name;
        int mail;
        int rotation;
        std::vector<Probe> probes;
    } cases[] = {
        {"narrow page upright",
         0,
         0,
         {{60, 132, Ink::Red}, {140, 132, Ink::Blue}, {20, 132, Ink::White}}},
        {"narrow page turned by 90 into the turned box",
         0,
         90,
         {{132, 60, Ink::Red}, {132, 140, Ink::Blue}, {132, 20, Ink::White}}},
        {"wide page stays upright in the turned box",
         1,
         90,
         {{60, 100, Ink::Red}, {200, 100, Ink::Blue}, {132, 190, Ink::White}}},
        {"narrow page half turned for 180", 0, 180, {{60, 132, Ink::Blue}, {140, 132, Ink::Red}}},
        {"wide page turned by 270 and half turned for 270",
         1,
         270,
         {{60, 100, Ink::Blue}, {200, 100, Ink::Red}}},
        // Not enlarged: a 48 x 96 page at natural size in the middle, x 96..108.
        {"page kept at natural size",
         2,
         0,
         {{98, 132, Ink::Red},
          {105, 132, Ink::Blue},
          {80, 132, Ink::White},
          {102, 100, Ink::White}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(270, 270);
        EXPECT_TRUE(DrawEnclosure(m_handle, canvas.dib.dc(), 0.25, 1, nullptr, c.mail, c.rotation));
        EXPECT_EQ(TakeError(), kNoError);
        ExpectProbes(canvas.dib, c.probes);
    }
}

// The envelope paper is 400 x 800 PIXEL96: at zoom 0.25 a box of 100 x 200
// (200 x 100 turned). A wide page in the upright box is turned by the base
// turn; a portrait envelope adds a half turn when the tables give none.
TEST_F(PageDrawTest, EnvelopeTurnFollowsPatternPerforationAndOrientation) {
    SetPaper(MAILPAGETYPE_ENVELOPE, PAPERSIZETYPE_ENVELOPE_233X296, 400, 800);
    AddPage(0, AddSource(u"pdf_0", 144, 72), MAILPAGETYPE_ENVELOPE);  // wide
    AddPage(1, AddSource(u"pdf_1", 72, 144), MAILPAGETYPE_ENVELOPE);  // narrow
    const std::vector<Probe> redTop{{50, 50, Ink::Red}, {50, 150, Ink::Blue}};
    const std::vector<Probe> blueTop{{50, 50, Ink::Blue}, {50, 150, Ink::Red}};
    const std::vector<Probe> blueLeft{{25, 100, Ink::Blue}, {75, 100, Ink::Red}};
    const std::vector<Probe> wideRedTop{{100, 25, Ink::Red}, {100, 75, Ink::Blue}};
    const std::vector<Probe> wideBlueTop{{100, 25, Ink::Blue}, {100, 75, Ink::Red}};
    const struct {
        const char* name;
        int mail;
        bool plainTurn;
        int rotation;
        DOCPATTERNTYPE pattern;
        PERFORATION perforation;
        ORIENTATION orientation;
        std::vector<Probe> probes;
    } cases[] = {
        {"plain turn, portrait envelope: 90 and the extra half turn", 0, true, 180,
         DOCPATTERNTYPE_ADDRESS_LIST, PERFORATION_1, ORIENTATION_PORTRAIT, blueTop},
        {"plain turn, landscape envelope: 90 alone", 0, true, 180, DOCPATTERNTYPE_ADDRESS_LIST,
         PERFORATION_1, ORIENTATION_LANDSCAPE, redTop},
        {"address list, perforation 1, rotation 0: 90 and half, wide page", 0, false, 0,
         DOCPATTERNTYPE_ADDRESS_LIST, PERFORATION_1, ORIENTATION_PORTRAIT, blueTop},
        {"address list, perforation 1, rotation 0: 90 and half, narrow page", 1, false, 0,
         DOCPATTERNTYPE_ADDRESS_LIST, PERFORATION_1, ORIENTATION_PORTRAIT, blueLeft},
        {"other pattern, narrow page, perforation 0, rotation 270: 450", 1, false, 270,
         DOCPATTERNTYPE_VARIABLE_MAIL, PERFORATION_0, ORIENTATION_LANDSCAPE, wideRedTop},
        {"other pattern, narrow page, perforation 2, rotation 270: 270", 1, false, 270,
         DOCPATTERNTYPE_ENVELOPE_PAGES, PERFORATION_2, ORIENTATION_LANDSCAPE, wideBlueTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetDocPattern(m_handle, c.pattern));
        ASSERT_TRUE(SetPerforation(m_handle, c.perforation));
        ASSERT_TRUE(SetEnvOrientation(m_handle, c.orientation));
        Canvas canvas(210, 210);
        EXPECT_TRUE(DrawEnvelop(m_handle, canvas.dib.dc(), 0.25, 1, nullptr, c.mail, c.plainTurn,
                                c.rotation));
        EXPECT_EQ(TakeError(), kNoError);
        ExpectProbes(canvas.dib, c.probes);
    }
}

TEST(PageTurnTest, RotationsOutsideTheTablesTurnByTheDefault) {
    const struct {
        DOCPATTERNTYPE pattern;
        int perforation;
        bool narrow;
        int rotation;
        int baseTurn;
    } cases[] = {
        {DOCPATTERNTYPE_VARIABLE_MAIL, 0, true, 45, 270},
        {DOCPATTERNTYPE_VARIABLE_MAIL, 2, true, 45, 90},
        {DOCPATTERNTYPE_VARIABLE_MAIL, 0, false, -90, 90},
        {DOCPATTERNTYPE_ADDRESS_LIST, 0, true, 360, 90},
        {DOCPATTERNTYPE_VARIABLE_MAIL, 7, true, 270, 450},
        {DOCPATTERNTYPE_ADDRESS_LIST, -1, true, 90, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.perforation) + " " + std::to_string(c.rotation));
        const PageTurn turn =
            EnvelopeTurn(c.pattern, static_cast<PERFORATION>(c.perforation), c.narrow, c.rotation);
        EXPECT_EQ(turn.baseTurn, c.baseTurn);
        EXPECT_FALSE(turn.halfTurn);
    }
    EXPECT_EQ(EnclosureTurn(true, 45).baseTurn, 270);
    EXPECT_FALSE(EnclosureTurn(true, 45).halfTurn);
}

TEST_F(PageDrawTest, SettingsThatCannotBeReadLeaveTheirPairButDraw) {
    SetPaper(MAILPAGETYPE_ENVELOPE, PAPERSIZETYPE_ENVELOPE_233X296, 400, 800);
    AddPage(0, AddSource(u"pdf_0", 144, 72), MAILPAGETYPE_ENVELOPE);
    InjectFailure("Envelope.GetPerforation", kInjected);
    Canvas canvas(210, 210);
    EXPECT_TRUE(DrawEnvelop(m_handle, canvas.dib.dc(), 0.25, 1, nullptr, 0, false, 0));
    EXPECT_EQ(TakeError(), kPackageFailure);
    EXPECT_NE(InkAt(canvas.dib, 50, 50), Ink::White);
}

TEST_F(PageDrawTest, ASourceIsExportedOnceAndFoundByThePageDrawn) {
    SetPaper(MAILPAGETYPE_ENCLOSURE, PAPERSIZETYPE_LETTER, 816, 1056);
    const IPdfSourcePtr shared = AddSource(u"pdf_shared", 144, 72);
    AddPage(0, shared, MAILPAGETYPE_ENCLOSURE);
    AddPage(1, shared, MAILPAGETYPE_ENCLOSURE);
    AddPage(2, AddSource(u"pdf_other", 144, 72), MAILPAGETYPE_ENCLOSURE);
    AddPage(3, AddSource(u"pdf_first", 144, 72), MAILPAGETYPE_ENCLOSURE);
    AddPage(3, AddSource(u"pdf_second", 72, 144), MAILPAGETYPE_ENCLOSURE);
    Canvas canvas(270, 270);
    const HDC dc = canvas.dib.dc();

    ASSERT_TRUE(DrawEnclosure(m_handle, dc, 0.25, 1, nullptr, 0, 0));
    const PdfDocumentWrapper* cached = FindOpenPdf(u"pdf_shared");
    ASSERT_NE(cached, nullptr);
    const fs::path file = win32::ToLinuxPath(cached->FilePath());
    EXPECT_EQ(file, fs::path(win32::LocationPath(win32::Location::Temp)) / "pdf_shared.pdf");
    EXPECT_TRUE(fs::exists(file));

    // No export is possible from here on: the second mail's page finds the
    // cached source, a page of another source fails.
    InjectFailure("PdfSource.SaveAs", kInjected);
    EXPECT_TRUE(DrawEnclosure(m_handle, dc, 0.25, 1, nullptr, 1, 0));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_FALSE(DrawEnclosure(m_handle, dc, 0.25, 1, nullptr, 2, 0));
    EXPECT_EQ(TakeError(), kPackageFailure);
    EXPECT_EQ(FindOpenPdf(u"pdf_other"), nullptr);
    InjectFailure(nullptr, S_OK);

    // Page 2 of mail 3 brings its own source, not the first page's.
    EXPECT_TRUE(DrawEnclosure(m_handle, dc, 0.25, 2, nullptr, 3, 0));
    EXPECT_NE(FindOpenPdf(u"pdf_second"), nullptr);
    EXPECT_EQ(FindOpenPdf(u"pdf_first"), nullptr);

    // The cache owns the temporary files.
    ClearOpenPdfCache();
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(PageDrawTest, MailPageFailuresEndTheDrawingWithTheirPair) {
    SetPaper(MAILPAGETYPE_ENCLOSURE, PAPERSIZETYPE_LETTER, 816, 1056);
    AddPage(0, AddSource(u"pdf_0", 144, 72), MAILPAGETYPE_ENCLOSURE);
    AddPage(1, AddSource(u"../escape", 144, 72), MAILPAGETYPE_ENCLOSURE);
    // A file name beyond what the file system takes.
    AddPage(2, AddSource(std::u16string(300, u'a').c_str(), 144, 72), MAILPAGETYPE_ENCLOSURE);
    const struct {
        const char* name;
        const char* point;  // armed before the drawing; null for none
        int page;
        int mail;
        ErrorPair error;
    } cases[] = {
        {"missing page", nullptr, 2, 0, {ERRCAT_PACKAGE, static_cast<std::uint32_t>(E_INVALIDARG)}},
        {"missing mail", nullptr, 1, 5, {ERRCAT_PACKAGE, static_cast<std::uint32_t>(E_INVALIDARG)}},
        {"reference name", "PdfSource.GetName", 1, 0, kPackageFailure},
        {"page-content interface", "PageBase.GetKind", 1, 0, kPackageFailure},
        {"content reference", "ContentReference.GetFlag", 1, 0, kPackageFailure},
        {"paper size", "Settings.GetEnclosurePaper", 1, 0, kPackageFailure},
        {"name that leaves the temporary folder",
         nullptr,
         1,
         1,
         {ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT}},
        {"file name too long", nullptr, 1, 2, {ERRCAT_SYSTEM, ENAMETOOLONG}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.point != nullptr) InjectFailure(c.point, kInjected);
        Canvas canvas(10, 10);
        EXPECT_FALSE(DrawEnclosure(m_handle, canvas.dib.dc(), 0.25, c.page, nullptr, c.mail, 0));
        EXPECT_EQ(TakeError(), c.error);
        InjectFailure(nullptr, S_OK);
    }
    EXPECT_FALSE(fs::exists(fs::path(win32::LocationPath(win32::Location::Temp)).parent_path() /
                            "escape.pdf"));
    // A null handle fails in the paper-size step.
    Canvas canvas(10, 10);
    EXPECT_FALSE(DrawEnclosure(nullptr, canvas.dib.dc(), 1, 1, nullptr, 0, 0));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT));
    EXPECT_FALSE(DrawEnvelop(nullptr, canvas.dib.dc(), 1, 1, nullptr, 0, true, 0));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT));
}

// A temporary file path beyond MAX_PATH whose name the file system takes is
// exported and drawn.
TEST_F(PageDrawTest, ATemporaryPathOfAnyLengthIsBuilt) {
    SetPaper(MAILPAGETYPE_ENCLOSURE, PAPERSIZETYPE_LETTER, 816, 1056);
    const std::u16string name(250, u'b');
    AddPage(0, AddSource(name.c_str(), 144, 72), MAILPAGETYPE_ENCLOSURE);
    Canvas canvas(10, 10);
    EXPECT_TRUE(DrawEnclosure(m_handle, canvas.dib.dc(), 0.25, 1, nullptr, 0, 0));
    EXPECT_EQ(TakeError(), kNoError);
    const PdfDocumentWrapper* cached = FindOpenPdf(name.c_str());
    ASSERT_NE(cached, nullptr);
    EXPECT_GT(std::u16string_view(cached->FilePath()).size(), std::size_t{MAX_PATH});
    EXPECT_TRUE(fs::exists(win32::ToLinuxPath(cached->FilePath())));
}

TEST_F(PageDrawTest, FormImageOfAnUnknownRegionIsThatOfRegion5) {
    AddFormImage(REGIONTYPE_OTHER, AddSource(u"pdf_other", 144, 72));
    AddFormImage(REGIONTYPE_FRONT, AddSource(u"pdf_front", 72, 144));
    // 200 x 100 device pixels: the wide page fills it, the narrow one stands
    // 50 wide in its middle.
    const struct {
        int region;
        std::vector<Probe> probes;
    } cases[] = {
        {1, {{20, 50, Ink::Red}, {180, 50, Ink::Blue}}},
        {7, {{20, 50, Ink::Red}, {180, 50, Ink::Blue}}},
        {2, {{20, 50, Ink::White}, {90, 50, Ink::Red}, {110, 50, Ink::Blue}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        Canvas canvas(200, 100);
        EXPECT_TRUE(DrawFormImage(nullptr, canvas.dib.dc(), 1, 0, nullptr, 200, 100,
                                  static_cast<REGIONTYPE>(c.region)));
        EXPECT_EQ(TakeError(), kNoError);
        ExpectProbes(canvas.dib, c.probes);
    }
    Canvas canvas(10, 10);
    EXPECT_FALSE(DrawFormImage(nullptr, canvas.dib.dc(), 1, 0, nullptr, 10, 10, REGIONTYPE_BACK));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PACKAGE, static_cast<std::uint32_t>(VQD_E_NOTFOUND)));
}

// Form layout on paper 261, drawn as a view draws it: the device has the
// display's resolution. At 96 dpi (at another resolution every length
// below scales with it): a 192 x 96
// PIXEL96 halves page, cut whole and pasted at 100 x 50. Panel rectangles in
// pixels: back 801.26 x 371.34, front 801.26 x 415.75 below it; landscape,
// back 371.34 x 801.26 then front 415.75 wide. Panel origin: portrait
// (39.69, 11.34); landscape perforation 0 and 1 (321.26, 39.69).
struct LayoutCase {
    const char* name;
    ORIENTATION orientation;
    REGIONTYPE viewRegion;
    REGIONTYPE region;
    PERFORATION perforation;
    POINT_2D offset;
    std::vector<Probe> probes;  // at zoom 0.5
};

const LayoutCase kLayoutCases[] = {
    // Centre (400.63, 185.67) + offset 100: x 450.6..550.6, y 160.7..210.7.
    {"back panel view: upright, moved right",
     ORIENTATION_PORTRAIT,
     REGIONTYPE_BACK,
     REGIONTYPE_BACK,
     PERFORATION_0,
     {100, 0},
     {{232, 92, Ink::Red}, {268, 92, Ink::Blue}, {215, 92, Ink::White}, {150, 98, Ink::White}}},
    // Turned: x 290.3..390.3, y 172..222.
    {"whole sheet: back panel turned, moved left",
     ORIENTATION_PORTRAIT,
     REGIONTYPE_WHOLE_SHEET,
     REGIONTYPE_BACK,
     PERFORATION_0,
     {100, 0},
     {{152, 98, Ink::Blue}, {188, 98, Ink::Red}, {135, 98, Ink::White}, {250, 92, Ink::White}}},
    // Front panel centre (400.63, 579.21) + origin: x 390.3..490.3, y 565.5..615.5.
    {"whole sheet: front panel upright",
     ORIENTATION_PORTRAIT,
     REGIONTYPE_WHOLE_SHEET,
     REGIONTYPE_FRONT,
     PERFORATION_0,
     {0, 0},
     {{205, 295, Ink::Red}, {235, 295, Ink::Blue}, {250, 295, Ink::White}}},
    // Swapped, the front panel starts the panel area: centre x 207.9 + 321.3.
    {"landscape, perforation 1: front panel first",
     ORIENTATION_LANDSCAPE,
     REGIONTYPE_WHOLE_SHEET,
     REGIONTYPE_FRONT,
     PERFORATION_1,
     {0, 0},
     {{250, 220, Ink::Red}, {280, 220, Ink::Blue}, {450, 220, Ink::White}}},
    // Unswapped: centre x 371.34 + 207.9 + 321.3 = 900.5.
    {"landscape, perforation 0: front panel after the back panel",
     ORIENTATION_LANDSCAPE,
     REGIONTYPE_WHOLE_SHEET,
     REGIONTYPE_FRONT,
     PERFORATION_0,
     {0, 0},
     {{435, 220, Ink::Red}, {465, 220, Ink::Blue}, {265, 220, Ink::White}}},
    // Whole sheet 880.6 x 1118.7 moved back by the origin: centre (400.6,
    // 548.0).
    {"panel view: whole-sheet piece moved back by the origin",
     ORIENTATION_PORTRAIT,
     REGIONTYPE_FRONT,
     REGIONTYPE_WHOLE_SHEET,
     PERFORATION_0,
     {0, 0},
     {{185, 274, Ink::Red}, {215, 274, Ink::Blue}, {235, 274, Ink::White}}},
};

TEST_F(PageDrawTest, FormLayoutPlacesAndTurnsThePiece) {
    const IPdfSourcePtr source = AddSource(u"pdf_form", 144, 72);
    AddFormImage(REGIONTYPE_FRONT, source);
    AddFormImage(REGIONTYPE_BACK, source);
    AddFormImage(REGIONTYPE_WHOLE_SHEET, source);
    const DBLRECT cut{0, 0, 192, 96};
    const DBLRECT paste{-999, -999, 100, 50};
    const double k = piececore_test::DisplayScale();
    const auto scaled = [k](double length) { return static_cast<int>(std::lround(length * k)); };
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(scaled(500), scaled(320), piececore_test::TestDisplayDpi());
        EXPECT_TRUE(DrawFormLayout(nullptr, canvas.dib.dc(), 0.5, 0, PAPERSIZETYPE_ENVELOPE_233X296,
                                   c.orientation, c.viewRegion, c.region, c.perforation, cut,
                                   c.offset, paste, PASTINGTYPE_2, nullptr));
        EXPECT_EQ(TakeError(), kNoError);
        std::vector<Probe> probes = c.probes;
        for (Probe& p : probes) p = {scaled(p.x), scaled(p.y), p.ink};
        ExpectProbes(canvas.dib, probes);
    }
}

// The peak of memory this process has held, in bytes.
long PeakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// A form image of the largest page the format allows, at 170 % and 200 %:
// only the cut piece is drawn (the whole page took 4 GB at 170 % and came
// out blank at 200 %), and a cut that needs a bitmap beyond the limit is
// refused.
TEST_F(PageDrawTest, FormLayoutDrawsOnlyTheCutOfALargePage) {
    AddFormImage(REGIONTYPE_BACK, AddSource(u"pdf_large", 14400, 14400));
    const DBLRECT paste{0, 0, 100, 50};
    const double k = piececore_test::DisplayScale();
    const long before = PeakBytes();
    for (const double zoom : {1.7, 2.0}) {
        SCOPED_TRACE(zoom);
        Canvas canvas(static_cast<int>(900 * k), static_cast<int>(500 * k),
                      piececore_test::TestDisplayDpi());
        EXPECT_TRUE(DrawFormLayout(nullptr, canvas.dib.dc(), zoom, 0,
                                   PAPERSIZETYPE_ENVELOPE_233X296, ORIENTATION_PORTRAIT,
                                   REGIONTYPE_BACK, REGIONTYPE_BACK, PERFORATION_0,
                                   DBLRECT{0, 0, 192, 96}, {0, 0}, paste, PASTINGTYPE_2, nullptr));
        EXPECT_EQ(TakeError(), kNoError);
        // Centre of the back panel (400.63, 185.67).
        ExpectProbes(canvas.dib, {{static_cast<int>(400.63 * zoom * k),
                                   static_cast<int>(185.67 * zoom * k), Ink::Red}});
        // The whole page as the cut.
        EXPECT_FALSE(
            DrawFormLayout(nullptr, canvas.dib.dc(), zoom, 0, PAPERSIZETYPE_ENVELOPE_233X296,
                           ORIENTATION_PORTRAIT, REGIONTYPE_BACK, REGIONTYPE_BACK, PERFORATION_0,
                           DBLRECT{0, 0, 19200, 19200}, {0, 0}, paste, PASTINGTYPE_2, nullptr));
        EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PDFVIEWER,
                                         static_cast<long>(AvsViewerSDK::ErrorCode::TooLarge)));
    }
    EXPECT_LT(PeakBytes() - before, 256L << 20);
}

TEST_F(PageDrawTest, FormLayoutFailures) {
    AddFormImage(REGIONTYPE_OTHER, AddSource(u"pdf_other", 144, 72));
    AddFormImage(REGIONTYPE_BACK, AddSource(u"pdf_back", 144, 72));
    const DBLRECT cut{0, 0, 192, 96};
    const DBLRECT paste{0, 0, 100, 50};
    Canvas canvas(50, 50);
    // No rectangle for region 5, after its form image went into the cache.
    EXPECT_FALSE(DrawFormLayout(nullptr, canvas.dib.dc(), 1, 0, PAPERSIZETYPE_ENVELOPE_233X296,
                                ORIENTATION_PORTRAIT, REGIONTYPE_WHOLE_SHEET, REGIONTYPE_OTHER,
                                PERFORATION_0, cut, {0, 0}, paste, PASTINGTYPE_NONE, nullptr));
    EXPECT_EQ(TakeError(), kNoError);
    EXPECT_NE(FindOpenPdf(u"pdf_other"), nullptr);
    // The viewer refuses a drawing scale below 0: a fatal error.
    EXPECT_FALSE(DrawFormLayout(nullptr, canvas.dib.dc(), -1, 0, PAPERSIZETYPE_ENVELOPE_233X296,
                                ORIENTATION_PORTRAIT, REGIONTYPE_BACK, REGIONTYPE_BACK,
                                PERFORATION_0, cut, {0, 0}, paste, PASTINGTYPE_NONE, nullptr));
    EXPECT_EQ(TakeError(), ErrorPair(ERRCAT_PDFVIEWER, 9));
    EXPECT_FALSE(FindOpenPdf(u"pdf_back")->hasError());
    // A failing source look-up.
    InjectFailure("FormImage.GetReferences", kInjected);
    EXPECT_FALSE(DrawFormLayout(nullptr, canvas.dib.dc(), 1, 0, PAPERSIZETYPE_ENVELOPE_233X296,
                                ORIENTATION_PORTRAIT, REGIONTYPE_BACK, REGIONTYPE_BACK,
                                PERFORATION_0, cut, {0, 0}, paste, PASTINGTYPE_NONE, nullptr));
    EXPECT_EQ(TakeError(), kPackageFailure);
}

}  // namespace
