// Text in an area of a mail page, on the real package library and PDF
// viewer: PDFs with words at known places, read through areas of the
// displayed sheet. Areas are written for a display at 96 dpi (a point is 4/3
// of a display pixel) and scale with the display resolution of the run.
#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "drawing/page_fixture.h"
#include "gdi/cairo.h"
#include "package/package_fixture.h"
#include "package/packagecontext.h"
#include "pdf/areatext.h"
#include "pdf/pdfcache.h"
#include "piececore/areatext.h"
#include "piececore/errors.h"
#include "piececore/package.h"
#include "piececore/units.h"
#include "platform_env.h"
#include "testsupport/tempdir.h"

using namespace piececore;

namespace {

namespace fs = std::filesystem;
using piececore_test::ErrorPair;
using piececore_test::InjectFailure;
using piececore_test::kInjected;
using piececore_test::kInvalidArgument;
using piececore_test::kInvalidIndex;
using piececore_test::kNoError;
using piececore_test::kPackageFailure;
using piececore_test::TakeError;

// An A4 page in PDF points; at 96 dpi these come to 793.70 by 1122.52 display pixels, which is the
// A4 sheet size checked at the end of this file.
constexpr double kA4Width = 595.28;  // points
constexpr double kA4Height = 841.89;

// One word to draw. Cairo counts y down from the top of the page, so y is the baseline's distance
// from the top edge.
struct Word {
    double x;  // points: the start of the baseline
    double y;
    const char* text;
};
using PageWords = std::vector<Word>;

// Writes one PDF page of width by height points for each element of pages, with every page the
// same size and each word drawn at 12 points. The ASSERT leaves only this helper, so a caller goes
// on after a failed write.
void WriteWordsPdf(const fs::path& path, double width, double height,
                   const std::vector<PageWords>& pages) {
    const gdi::SurfacePtr surface(cairo_pdf_surface_create(path.c_str(), width, height));
    const gdi::CairoPtr cr(cairo_create(surface.get()));
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 12);
    for (const PageWords& words : pages) {
        for (const Word& word : words) {
            cairo_move_to(cr.get(), word.x, word.y);
            cairo_show_text(cr.get(), word.text);
        }
        // Ends the current page, so the next element's words go on the next PDF page.
        cairo_show_page(cr.get());
    }
    // The PDF is complete on disk only once the surface is finished, so the status is checked
    // after this call.
    cairo_surface_finish(surface.get());
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

// What one call gave: its result code and the text copied from the returned buffer, or "(none)"
// when no buffer came back. This lets a missing buffer and an empty string be told apart.
struct Reading {
    long result;
    std::u16string text;
};

class AreaTextTest : public piececore_test::PackageTest {
protected:
    // Read scales areas and Twips converts pixels using the test's display dpi, so both agree with
    // the library only if its display dpi is the same.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PackageTest::SetUp());
        ASSERT_EQ(GetDisplayDpi(), static_cast<unsigned>(piececore_test::TestDisplayDpi()));
    }

    // Every call rewrites the same words.pdf in the temporary directory before adding it under
    // name. A failed add is reported, but the empty pointer is still returned.
    IPdfSourcePtr AddSource(const char16_t* name, double width, double height,
                            const std::vector<PageWords>& pages) {
        const fs::path pdf = m_dir / "words.pdf";
        WriteWordsPdf(pdf, width, height, pages);
        IPdfSourcePtr source;
        EXPECT_EQ(
            GetPdfSourceList()->AddSource(name, piececore_test::SystemPath(pdf).c_str(), &source),
            S_OK);
        return source;
    }

    // Appends a page showing pdfPage of source to mail (made up to it).
    static void AddPage(LONG mail, const IPdfSourcePtr& source, USHORT pdfPage = 1) {
        piececore_test::AppendSourcePage(mail, source, MAILPAGETYPE_ENCLOSURE, pdfPage);
    }

    // Reads and frees the text as the application does; area is in display
    // pixels at 96 dpi.
    static Reading Read(RECT area, UINT pageNumber = 1, int mail = 0, UINT pdfPage = 1,
                        PAPERSIZETYPE paper = PAPERSIZETYPE_A4) {
        // Rounded to the nearest pixel, halves away from zero: with a factor of 1.5, 121 becomes
        // 181.5 and then 182.
        const double k = piececore_test::DisplayScale();
        const auto scaled = [k](LONG length) { return static_cast<LONG>(std::lround(length * k)); };
        const RECT shown{scaled(area.left), scaled(area.top), scaled(area.right),
                         scaled(area.bottom)};
        WCHAR* text = nullptr;
        // pdfPage comes before pageNumber. mail is the index of the mail counted from 0, while
        // pageNumber counts from 1.
        const long result =
            GetPDFTextSpecifyArea(nullptr, pdfPage, pageNumber, shown, &text, paper, mail);
        Reading reading{result, text != nullptr ? std::u16string(text) : u"(none)"};
        // Freeing a null pointer does nothing, so no check is needed when no buffer came back.
        std::free(text);
        return reading;
    }

    // Holds words.pdf for the length of one test.
    testsupport::TempDir m_dir;
};

void ExpectReading(const Reading& reading, long result, const std::u16string& text) {
    EXPECT_EQ(reading.result, result);
    EXPECT_EQ(reading.text, text);
}

// "North" stands at 96, 121..137 display pixels, "South" at 533, 921..937.
TEST_F(AreaTextTest, AreasOfAnA4PageOnAnA4Sheet) {
    AddPage(0,
            AddSource(u"pdf_a4", kA4Width, kA4Height, {{{72, 100, "North"}, {400, 700, "South"}}}));
    // Result 1 means text was found, and -2 means an area with no text, which still hands back an
    // empty string the caller must free. The whole-sheet area is the A4 sheet rounded up, and its
    // words come one per line from top to bottom.
    const struct {
        const char* name;
        RECT area;
        long result;
        std::u16string text;
    } cases[] = {
        {"first word", {80, 110, 200, 150}, 1, u"North"},
        {"second word", {520, 900, 700, 950}, 1, u"South"},
        {"whole sheet, one line each", {0, 0, 794, 1123}, 1, u"North\nSouth"},
        {"no text: an empty string to free", {300, 300, 400, 400}, -2, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectReading(Read(c.area), c.result, c.text);
        // Neither found text nor an empty area records an error.
        EXPECT_EQ(TakeError(), kNoError);
    }
}

// An A5 page is centred on the A4 sheet: its top-left corner lies at
// (116.9, 164.6) display pixels of the sheet.
TEST_F(AreaTextTest, ASmallerPageIsReadWhereItIsCentredOnTheSheet) {
    // An A5 page is shorter than the A4 sheet, so areas are shifted by the margins around it
    // rather than scaled.
    AddPage(0, AddSource(u"pdf_a5", 419.53, 595.28, {{{72, 100, "North"}}}));
    ExpectReading(Read({200, 280, 330, 320}), 1, u"North");
    // The area that holds the word on a full A4 page now lies in the margin above the A5 page.
    ExpectReading(Read({80, 110, 200, 150}), -2, u"");
    // Letter: 816 x 1056, the page's corner at (128.3, 131.2).
    ExpectReading(Read({210, 250, 340, 290}, 1, 0, 1, PAPERSIZETYPE_LETTER), 1, u"North");
}

// Turned by 270 degrees the top-left of a landscape A4 page comes to the
// bottom-left of the upright page; with the page already turned by 180
// degrees, to the top-right.
TEST_F(AreaTextTest, ALandscapePageIsReadTurnedAndKeepsItsTurn) {
    // The word starts at 96, 133 display pixels of the landscape page. The area read is tall and
    // narrow because after the turn the word runs along the sheet's left edge.
    AddPage(0, AddSource(u"pdf_land", kA4Height, kA4Width, {{{72, 100, "East"}}}));
    ExpectReading(Read({100, 950, 160, 1060}), 1, u"East");
    // The PDF opened for the read stays in the cache, and its page still has no rotation, so the
    // turn used for reading is not stored on the document.
    PdfDocumentWrapper* cached = FindOpenPdf(u"pdf_land");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getPageRotation(1), 0);

    // With the cached page already at 180 degrees, the next read starts from that turn.
    ASSERT_TRUE(cached->setPageRotation(1, 180));
    ExpectReading(Read({640, 80, 700, 150}), 1, u"East");
    ExpectReading(Read({100, 950, 160, 1060}), -2, u"");
    // The read leaves the stored rotation as it found it.
    EXPECT_EQ(cached->getPageRotation(1), 180);
    EXPECT_EQ(TakeError(), kNoError);
}

// An explicit pdfPage picks the source's page directly: mail page 1 shows PDF page 1, yet pdfPage
// 2 still gives "Two". Only pdfPage 0 follows the mail's last page.
TEST_F(AreaTextTest, PdfPageZeroIsThePageOfTheMailsLastPage) {
    const IPdfSourcePtr source =
        AddSource(u"pdf_two", kA4Width, kA4Height, {{{72, 100, "One"}}, {{72, 100, "Two"}}});
    AddPage(0, source, 1);
    AddPage(0, source, 2);
    // Makes mail 1, whose only page shows PDF page 1, so its last page yields "One".
    AddPage(1, source, 1);
    const RECT word{80, 110, 200, 150};
    const struct {
        UINT pdfPage;
        int mail;
        std::u16string text;
    } cases[] = {{0, 0, u"Two"}, {1, 0, u"One"}, {2, 0, u"Two"}, {0, 1, u"One"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pdfPage) + " of mail " + std::to_string(c.mail));
        ExpectReading(Read(word, 1, c.mail, c.pdfPage), 1, c.text);
    }
}

TEST_F(AreaTextTest, TheTextComesFromTheSourceOfThatPageOfThatMail) {
    const char* words[3][3] = {{"MailOnePageOne", "MailOnePageTwo", "MailOnePageThree"},
                               {"MailTwoPageOne", "MailTwoPageTwo", "MailTwoPageThree"},
                               {"MailThreePageOne", "MailThreePageTwo", "MailThreePageThree"}};
    for (LONG mail = 0; mail < 3; ++mail) {
        for (int page = 0; page < 3; ++page) {
            // Names run from pdf_a to pdf_i in mail-then-page order, so page 3 of mail 2 (index
            // 2*3+2) is pdf_i.
            const std::u16string name =
                u"pdf_" + std::u16string(1, static_cast<char16_t>(u'a' + mail * 3 + page));
            AddPage(mail,
                    AddSource(name.c_str(), kA4Width, kA4Height, {{{72, 100, words[mail][page]}}}));
        }
    }
    ExpectReading(Read({80, 110, 400, 150}, 3, 2), 1, u"MailThreePageThree");
    // Only the source of the page asked for is opened: pdf_i is in the cache, but pdf_h, the page
    // before it, is not.
    EXPECT_NE(FindOpenPdf(u"pdf_i"), nullptr);
    EXPECT_EQ(FindOpenPdf(u"pdf_h"), nullptr);
    // Page 2 of mail 1 is source pdf_e, index 1*3+1.
    ExpectReading(Read({80, 110, 400, 150}, 2, 1), 1, u"MailTwoPageTwo");
}

// Each case must return -1, leave the caller's pointer as it was and record one error pair. Paper
// 0 and the envelope have no sheet size (see the last test), and a mail with one page has no page
// 2 and no page 0.
TEST_F(AreaTextTest, FailuresGiveMinusOneWithTheirPairAndLeaveTheText) {
    AddPage(0, AddSource(u"pdf_a4", kA4Width, kA4Height, {{{72, 100, "North"}}}));
    const RECT word{80, 110, 200, 150};
    const struct {
        const char* name;
        const char* point;  // armed before the call; null for none
        UINT pageNumber;
        int mail;
        int paper;
        ErrorPair error;
    } cases[] = {
        {"paper without a sheet size", nullptr, 1, 0, PAPERSIZETYPE_ENVELOPE_233X296,
         kInvalidArgument},
        {"paper code 0", nullptr, 1, 0, 0, kInvalidArgument},
        {"missing page", nullptr, 2, 0, PAPERSIZETYPE_A4, kInvalidIndex},
        {"page number 0", nullptr, 0, 0, PAPERSIZETYPE_A4, kInvalidIndex},
        {"missing mail", nullptr, 1, 4, PAPERSIZETYPE_A4, kInvalidIndex},
        {"reference name", "PdfSource.GetName", 1, 0, PAPERSIZETYPE_A4, kPackageFailure},
        {"export", "PdfSource.SaveAs", 1, 0, PAPERSIZETYPE_A4, kPackageFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.point != nullptr) InjectFailure(c.point, kInjected);
        // The pointer starts at a local buffer so that any write by the failing call would show.
        WCHAR kept[] = u"kept";
        WCHAR* text = kept;
        EXPECT_EQ(GetPDFTextSpecifyArea(nullptr, 1, c.pageNumber, word, &text,
                                        static_cast<PAPERSIZETYPE>(c.paper), c.mail),
                  -1);
        EXPECT_EQ(text, kept);
        EXPECT_EQ(TakeError(), c.error);
        InjectFailure(nullptr, S_OK);
        // Each case starts again with no open PDF.
        ClearOpenPdfCache();
    }
    // A null place for the text is itself an invalid argument.
    EXPECT_EQ(GetPDFTextSpecifyArea(nullptr, 1, 1, word, nullptr, PAPERSIZETYPE_A4, 0), -1);
    EXPECT_EQ(TakeError(), kInvalidArgument);
}

// PDF page 0 whose last page's number cannot be read is a failure, not an
// area without text.
TEST_F(AreaTextTest, AnUnreadableLastPageFails) {
    AddPage(0, AddSource(u"pdf_a4", kA4Width, kA4Height, {{{72, 100, "North"}}}));
    for (const char* point : {"Mail.GetPageCount", "ContentReference.GetPageNumber"}) {
        SCOPED_TRACE(point);
        InjectFailure(point, kInjected);
        // The result is -1 with no buffer: a failure to find the last page is not read as an empty
        // area, which would give -2 and an empty string.
        ExpectReading(Read({0, 0, 794, 1123}, 1, 0, 0), -1, u"(none)");
        EXPECT_EQ(TakeError(), kPackageFailure);
        InjectFailure(nullptr, S_OK);
    }
    // Once the points are disarmed, the same call finds the word, so the failures above came from
    // the armed points.
    ExpectReading(Read({0, 0, 794, 1123}, 1, 0, 0), 1, u"North");
}

// Display pixels in twips, cut toward zero: 15 a pixel at 96 dpi.
LONG Twips(double pixels) {
    return static_cast<LONG>(std::trunc(pixels * 1440 / piececore_test::TestDisplayDpi()));
}

// Only the page's height against the sheet's decides.
TEST(AreaMappingTest, AreasAreScaledShiftedOrKept) {
    // Sheet and page sizes are in display pixels. A taller page scales the area by page over sheet
    // on each axis, while a shorter one has half the size difference subtracted on each axis: a
    // 400 by 500 page on this sheet has margins of 200 and 250, so the corner 300, 300 becomes
    // 100, 50.
    const DBLSIZE sheet{800, 1000};
    const RECT area{300, 300, 500, 400};
    const struct {
        const char* name;
        DBLSIZE page;
        RECT pixels;  // the area on the page
    } cases[] = {
        {"taller page: scaled", {1600, 2000}, {600, 600, 1000, 800}},
        {"taller but narrower page: scaled on each axis", {400, 2000}, {150, 600, 250, 800}},
        {"shorter page: shifted by the margins", {400, 500}, {100, 50, 300, 150}},
        {"same height, wider: kept", {1600, 1000}, {300, 300, 500, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT mapped = SheetAreaToPageTwips(area, c.page, sheet);
        EXPECT_EQ(mapped.left, Twips(c.pixels.left));
        EXPECT_EQ(mapped.top, Twips(c.pixels.top));
        EXPECT_EQ(mapped.right, Twips(c.pixels.right));
        EXPECT_EQ(mapped.bottom, Twips(c.pixels.bottom));
    }
    // Fractions are cut toward zero (-2977.5 and -3727.5 twips at 96 dpi);
    // values beyond LONG are held at its edge. Margins of 199.5 and 249.5:
    // -198.5 and -248.5 pixels.
    const RECT cut = SheetAreaToPageTwips({1, 1, 3, 3}, {401, 501}, sheet);
    EXPECT_EQ(cut.left, Twips(-198.5));
    EXPECT_EQ(cut.top, Twips(-248.5));
    const LONG lowest = std::numeric_limits<LONG>::min();
    const LONG highest = std::numeric_limits<LONG>::max();
    // A page twice the sheet's size doubles the area, which would overflow LONG at both ends.
    const RECT huge = SheetAreaToPageTwips({lowest, 0, highest, 0}, {1600, 2000}, sheet);
    EXPECT_EQ(huge.left, lowest);
    EXPECT_EQ(huge.right, highest);
}

TEST(AreaMappingTest, SheetSizesOfThePaperCodes) {
    // Letter and Legal are 8.5 by 11 and 8.5 by 14 inches at 96 pixels an inch, and A4 and B5 are
    // 210 by 297 and 182 by 257 millimetres. The expected sizes are scaled to the run's
    // resolution.
    const struct {
        int paper;
        double width;
        double height;
    } cases[] = {// display pixels at 96 dpi
                 {PAPERSIZETYPE_LETTER, 816, 1056},
                 {PAPERSIZETYPE_LEGAL, 816, 1344},
                 {PAPERSIZETYPE_A4, 793.70, 1122.52},
                 {PAPERSIZETYPE_B5, 687.87, 971.34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        const std::optional<DBLSIZE> sheet = DisplaySheetSize(static_cast<PAPERSIZETYPE>(c.paper));
        ASSERT_TRUE(sheet.has_value());
        const double k = piececore_test::DisplayScale();
        EXPECT_NEAR(sheet->width, c.width * k, 0.01);
        EXPECT_NEAR(sheet->height, c.height * k, 0.01);
    }
    // Codes without a size give no value, and GetPDFTextSpecifyArea reports these same codes as an
    // invalid argument.
    EXPECT_FALSE(DisplaySheetSize(PAPERSIZETYPE_ENVELOPE_233X296).has_value());
    EXPECT_FALSE(DisplaySheetSize(static_cast<PAPERSIZETYPE>(0)).has_value());
}

}  // namespace
