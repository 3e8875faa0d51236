// Letter page composition on the real package library and PDF viewer. Every
// PDF is a halves page (left red, right blue), drawn at 96 dpi into a box of
// 100 x 200 pixels, so the pixels show how the page was turned.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/page_fixture.h"
#include "gdi/blit.h"
#include "package/package_fixture.h"
#include "package/packagecontext.h"
#include "pdf/pdf_fixture.h"
#include "pdf/pdfcache.h"
#include "piececore/drawing.h"
#include "piececore/errors.h"
#include "piececore/package.h"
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
using piececore_test::kInvalidIndex;
using piececore_test::kNoError;
using piececore_test::kPackageFailure;
using piececore_test::TakeError;

constexpr PAPERSIZE kUprightBox{PAPERSIZETYPE_ENVELOPE_233X296, 100, 200};

using piececore_test::Ink;
using piececore_test::InkAt;
using piececore_test::Probe;

const std::vector<Probe> kRedTop{{50, 50, Ink::Red}, {50, 150, Ink::Blue}};
const std::vector<Probe> kBlueTop{{50, 50, Ink::Blue}, {50, 150, Ink::Red}};
const std::vector<Probe> kRedLeft{{25, 100, Ink::Red}, {75, 100, Ink::Blue}};
const std::vector<Probe> kBlueLeft{{25, 100, Ink::Blue}, {75, 100, Ink::Red}};

class LetterTest : public piececore_test::PackageTest {
protected:
    // Appends to mail (made up to it) a page showing a new source: a halves
    // page of width x height points.
    void AddPage(LONG mail, const char16_t* name, double width, double height, LONG fitFlag = 0) {
        const fs::path pdf = m_dir / "source.pdf";
        piececore_test::WriteHalvesPdf(pdf, width, height);
        IPdfSourcePtr source;
        ASSERT_EQ(
            GetPdfSourceList()->AddSource(name, piececore_test::SystemPath(pdf).c_str(), &source),
            S_OK);
        piececore_test::AppendSourcePage(mail, source, MAILPAGETYPE_ENVELOPE, 1, fitFlag);
    }

    testsupport::TempDir m_dir;
};

// A white 100 x 200 DIB section at 96 dpi with the page drawn into it.
struct Drawn {
    Drawn() : dib(100, 200) {
        EXPECT_TRUE(dib.ok());
        EXPECT_TRUE(PatBlt(dib.dc(), 0, 0, 100, 200, WHITENESS));
    }
    void Expect(const std::vector<Probe>& probes) const {
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
            EXPECT_EQ(InkAt(dib, p.x, p.y), p.ink);
        }
    }
    gditest::Dib dib;
};

// Wide pages are 144 x 72 points (192 x 96 pixels), narrow ones 72 x 144:
// turned by 90 degrees the red half is on top, by 270 the blue half.
TEST_F(LetterTest, TheTurnFollowsTheFlagsAndThePerforation) {
    AddPage(0, u"pdf_wide", 144, 72);
    AddPage(1, u"pdf_narrow", 72, 144);
    const struct {
        const char* name;
        int mail;
        bool halfTurn;
        bool envelopeTurn;
        int perforation;
        std::vector<Probe> probes;
    } cases[] = {
        {"envelope, perforation 0: 90 and a further 180", 0, false, true, 0, kBlueTop},
        {"envelope, perforation 1: 90 and 180 for the half turn", 0, true, true, 1, kBlueTop},
        {"envelope, perforation 1, narrow page: 180 only", 1, true, true, 1, kBlueLeft},
        {"envelope, perforation 2: 90 only", 0, false, true, 2, kRedTop},
        {"envelope, perforation 0, narrow page: not turned", 1, false, true, 0, kRedLeft},
        {"enclosure, perforation 0: 270", 0, false, false, 0, kBlueTop},
        {"enclosure, perforation 1: 270", 0, false, false, 1, kBlueTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn drawn;
        EXPECT_TRUE(DrawLetter(drawn.dib.dc(), 1.0, 1, kUprightBox, c.mail, c.halfTurn,
                               c.envelopeTurn, c.perforation));
        EXPECT_EQ(TakeError(), kNoError);
        drawn.Expect(c.probes);
    }
}

// A 36 x 72 point page (48 x 96 pixels) in the 100 x 200 box.
TEST_F(LetterTest, ASmallPageIsCentredAndEnlargedOnlyWhenItsReferenceAsks) {
    AddPage(0, u"pdf_keep", 36, 72, 1);
    AddPage(1, u"pdf_enlarge", 36, 72, 0);
    Drawn kept;
    ASSERT_TRUE(DrawLetter(kept.dib.dc(), 1.0, 1, kUprightBox, 0, false, false, 0));
    kept.Expect({{30, 100, Ink::Red},
                 {70, 100, Ink::Blue},
                 {20, 100, Ink::White},
                 {80, 100, Ink::White},
                 {50, 45, Ink::White}});
    Drawn enlarged;
    ASSERT_TRUE(DrawLetter(enlarged.dib.dc(), 1.0, 1, kUprightBox, 1, false, false, 0));
    enlarged.Expect({{5, 100, Ink::Red}, {95, 100, Ink::Blue}, {25, 5, Ink::Red}});
    // Half the zoom: half the size, from the same corner.
    Drawn zoomed;
    ASSERT_TRUE(DrawLetter(zoomed.dib.dc(), 0.5, 1, kUprightBox, 1, false, false, 0));
    zoomed.Expect({{5, 50, Ink::Red}, {45, 50, Ink::Blue}, {75, 150, Ink::White}});
}

TEST_F(LetterTest, ASecondMailsPageExportsItsOwnSource) {
    AddPage(0, u"pdf_first", 144, 72);
    AddPage(1, u"pdf_second_a", 72, 144);
    AddPage(1, u"pdf_second_b", 144, 72);
    Drawn first;
    ASSERT_TRUE(DrawLetter(first.dib.dc(), 1.0, 1, kUprightBox, 0, false, true, 2));
    Drawn second;
    ASSERT_TRUE(DrawLetter(second.dib.dc(), 1.0, 2, kUprightBox, 1, false, true, 2));
    second.Expect(kRedTop);
    const PdfDocumentWrapper* cached = FindOpenPdf(u"pdf_second_b");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(win32::ToLinuxPath(cached->FilePath()),
              fs::path(win32::LocationPath(win32::Location::Temp)) / "pdf_second_b.pdf");
    EXPECT_EQ(FindOpenPdf(u"pdf_second_a"), nullptr);
}

TEST_F(LetterTest, FailuresEndTheDrawingWithTheirPair) {
    AddPage(0, u"pdf_0", 144, 72);
    AddPage(1, u"../escape", 144, 72);
    const struct {
        const char* name;
        const char* point;  // armed before the drawing; null for none
        int page;
        int mail;
        ErrorPair error;
    } cases[] = {
        {"missing page", nullptr, 2, 0, kInvalidIndex},
        {"missing mail", nullptr, 1, 5, kInvalidIndex},
        {"reference name", "PdfSource.GetName", 1, 0, kPackageFailure},
        {"export", "PdfSource.SaveAs", 1, 0, kPackageFailure},
        {"content reference", "ContentReference.GetFlag", 1, 0, kPackageFailure},
        {"page-content interface", "PageBase.GetKind", 1, 0, kPackageFailure},
        {"name that leaves the temporary folder",
         nullptr,
         1,
         1,
         {ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.point != nullptr) InjectFailure(c.point, kInjected);
        Drawn drawn;
        EXPECT_FALSE(DrawLetter(drawn.dib.dc(), 1.0, c.page, kUprightBox, c.mail, false, true, 0));
        EXPECT_EQ(TakeError(), c.error);
        InjectFailure(nullptr, S_OK);
        ClearOpenPdfCache();
    }
}

}  // namespace
