// Conversions of packages made through the package library.
#include <string>
#include <vector>

#include "fixture.h"

namespace docimporttest {
namespace {

using Doc2Pdf::DOC2PDF_RESULT;
using Doc2Pdf::OUTPUT_PAGE_INFO;

class ConvertTest : public ::testing::Test {
protected:
    // The progress record is global, so each test starts with it empty.
    void SetUp() override { g_progress = {}; }
};

// Progress after a page, computed as the walk does (page over the count).
std::vector<double> ProgressOf(int pages, int count) {
    // Convert's opening 0, then one value per page, then Convert's closing 100.
    std::vector<double> out{0};
    for (int page = 1; page <= pages; ++page)
        out.push_back(page / static_cast<double>(count) * 100.0);
    out.push_back(100);
    return out;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(ConvertTest, WalksEveryMailAndPageAndFillsThePageInformation) {
    // Trays of page numbers 2, 3 and 6; 5 holds a tray the output has no name for.
    const IDocumentPtr doc = MakeDocument({{E, N, N}, {U}, {N, N}}, {{2, INPUTTRAY_TRAY2},
                                                                     {3, INPUTTRAY_TRAY4},
                                                                     {5, static_cast<INPUTTRAY>(7)},
                                                                     {6, INPUTTRAY_TRAY1}});
    struct Case {
        bool twoSided;
        int pageCount;  // six pages (eight counted two-sided) and two more
        std::vector<bool> backSides;
    };
    // Two-sided, the package counts each mail as an even number of pages, 4 + 2 + 2 = 8, and two
    // spare pages make 10. backSide alternates from the second page on, across mail boundaries.
    const Case cases[] = {
        {false, 8, {false, false, false, false, false, false}},
        {true, 10, {false, true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoSided ? "two-sided" : "one-sided");
        g_progress = {};
        RecordingFennoc converter;
        converter.twoSided = c.twoSided;
        converter.allocateExtra = true;
        // The output page is 300 wide and 400 high; each page's import parameters are checked
        // against it below.
        converter.SetOutputPage({300, 400}, false);

        EXPECT_EQ(converter.Convert(doc, RecordProgress),
                  (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_SUCCESS, 0}));

        // One start entry, four entries for each of the six pages and one end entry; the two spare
        // pages are counted but never walked.
        EXPECT_EQ(converter.log.calls, "C" + Repeat("OIAX", 6) + "F");
        // One-sided, the count of 8 gives a limit of 6, so all six pages report 12.5 up to 75
        // before the closing 100.
        EXPECT_EQ(g_progress.seen, ProgressOf(6, c.pageCount));

        // Output index, index within the mail (counted from 1), page number,
        // side, last of its mail, last of the sequence.
        const std::vector<PageSeen> seen = {
            {0, 1, 1, c.backSides[0], false, false}, {1, 2, 2, c.backSides[1], false, false},
            {2, 3, 3, c.backSides[2], true, false},  {3, 1, 4, c.backSides[3], true, false},
            {4, 1, 5, c.backSides[4], false, false}, {5, 2, 6, c.backSides[5], true, true},
        };
        EXPECT_EQ(converter.log.pages, seen);

        const OutputInfo out = Output(converter);
        EXPECT_EQ(out.info.pageCount, c.pageCount);
        EXPECT_DOUBLE_EQ(out.info.pageSize.width, 300);
        ASSERT_TRUE(out.hasPages);
        using namespace Doc2Pdf;
        // Page 5 has tray 7, outside 1 to 4, so its entry expects no tray.
        const std::vector<OUTPUT_PAGE_INFO> expected = {
            {PAGE_TYPE_ENVELOPE, 0, INPUTTRAY_NONE, 0, true, {}},
            {PAGE_TYPE_ENCLOSURE, 1, INPUTTRAY_2, 0, false, {}},
            {PAGE_TYPE_ENCLOSURE, 2, INPUTTRAY_4, 0, false, {}},
            {PAGE_TYPE_UNASSIGNED, 3, INPUTTRAY_NONE, 0, false, {}},
            {PAGE_TYPE_ENCLOSURE, 4, INPUTTRAY_NONE, 0, false, {}},
            {PAGE_TYPE_ENCLOSURE, 5, INPUTTRAY_1, 0, false, {}},
        };
        ASSERT_EQ(out.pages.size(), static_cast<std::size_t>(c.pageCount));
        for (std::size_t i = 0; i < out.pages.size(); ++i) {
            SCOPED_TRACE(i);
            // Entries past the six pages are the spare ones and must keep the zeros they were
            // allocated with.
            const OUTPUT_PAGE_INFO want = i < expected.size() ? expected[i] : OUTPUT_PAGE_INFO{};
            EXPECT_EQ(out.pages[i].type, want.type);
            EXPECT_EQ(out.pages[i].index, want.index);
            EXPECT_EQ(out.pages[i].tray, want.tray);
            EXPECT_EQ(out.pages[i].flag, want.flag);
        }

        // Every page took the output page size as its import parameters.
        const std::pair<LONG, LONG> pages[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}};
        // Each pair is a mail and a page index within that mail, covering all six pages.
        for (const auto& [mail, index] : pages) {
            Doc2Pdf::CDoc2PdfConverter::PAGE_IMPORT import{};
            ASSERT_TRUE(TakenImport(doc, mail, index, &import));
            EXPECT_EQ(import.mode, 0);
            EXPECT_DOUBLE_EQ(import.pageSize.width, 300);
            EXPECT_DOUBLE_EQ(import.pageSize.height, 400);
        }
    }
}

TEST_F(ConvertTest, TheBaseCountLeavesNoRoomSoTheWalkStopsTwoPagesShort) {
    // Two mails of three pages; the base count is 6 with no spare pages, so the limit is 4.
    const IDocumentPtr doc = MakeDocument({{E, N, N}, {N, N, N}});
    RecordingBase converter;

    EXPECT_EQ(converter.Convert(doc, RecordProgress),
              (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_SUCCESS, 0}));

    // Six pages, a limit of four: the fourth ends its mail and the sequence.
    EXPECT_EQ(converter.log.calls, "C" + Repeat("OIAX", 4) + "F");
    // Progress is divided by 6, the full count, for the four pages walked.
    EXPECT_EQ(g_progress.seen, ProgressOf(4, 6));
    ASSERT_EQ(converter.log.pages.size(), 4u);
    EXPECT_EQ(converter.log.pages.back(), (PageSeen{3, 1, 4, false, true, true}));
    Doc2Pdf::CDoc2PdfConverter::PAGE_IMPORT import{};
    EXPECT_TRUE(TakenImport(doc, 1, 0, &import));
    // The second mail's second and third pages are never given import parameters.
    EXPECT_FALSE(TakenImport(doc, 1, 1, &import));
    EXPECT_FALSE(TakenImport(doc, 1, 2, &import));
    const OutputInfo out = Output(converter);
    EXPECT_EQ(out.info.pageCount, 6);
    ASSERT_EQ(out.pages.size(), 6u);
    EXPECT_EQ(out.pages[3].index, 3);
    // Entry 4 was never written, so it keeps its allocated zero.
    EXPECT_EQ(out.pages[4].index, 0);  // never reached
}

TEST_F(ConvertTest, AnEmptyPackageGivesTheTwoSparePagesOnly) {
    // No mails: the count is 0 + 2, the limit 0, and the walk takes no page.
    const IDocumentPtr doc = MakeDocument({});
    RecordingFennoc converter;
    EXPECT_EQ(converter.Convert(doc, nullptr), (DOC2PDF_RESULT{Doc2Pdf::DOC2PDF_SUCCESS, 0}));
    // Only the start and end hooks run.
    EXPECT_EQ(converter.log.calls, "CF");
    const OutputInfo out = Output(converter);
    EXPECT_EQ(out.info.pageCount, 2);
    // The two spare entries still get an array.
    EXPECT_EQ(out.pages.size(), 2u);
}

TEST_F(ConvertTest, BeforeImportPageGivesTheOutputSizeTurnedAndKeepsIt) {
    RecordingBase converter;
    converter.SetOutputPage({210, 297}, false);
    RecordingBase::Context context{};
    // The base version ignores the document, so null is enough.
    const auto param = converter.BeforeImportPage(nullptr, context);
    EXPECT_EQ(param.mode, 0);
    // The 210 by 297 output page comes back with width and height swapped, and scale takes the
    // output height.
    EXPECT_DOUBLE_EQ(param.size.width, 297);
    EXPECT_DOUBLE_EQ(param.size.height, 210);
    EXPECT_DOUBLE_EQ(param.scale, 297);
    EXPECT_DOUBLE_EQ(context.lastImport.size.width, 297);
    EXPECT_DOUBLE_EQ(context.lastImport.size.height, 210);
    EXPECT_DOUBLE_EQ(context.lastImport.scale, 297);
}

TEST(ConvertPkgTrayTo, KeepsTraysOneToFourAndDropsTheRest) {
    const std::pair<int, Doc2Pdf::INPUTTRAY> cases[] = {
        {0, Doc2Pdf::INPUTTRAY_NONE}, {1, Doc2Pdf::INPUTTRAY_1},     {4, Doc2Pdf::INPUTTRAY_4},
        {5, Doc2Pdf::INPUTTRAY_NONE}, {-1, Doc2Pdf::INPUTTRAY_NONE},
    };
    for (const auto& [tray, want] : cases) {
        SCOPED_TRACE(tray);
        // Casting the int to the package's tray type lets out-of-range values such as 5 and -1 be
        // passed in.
        EXPECT_EQ(Doc2Pdf::CDoc2PdfConverter::ConvertPkgTrayTo(static_cast<INPUTTRAY>(tray)), want);
    }
}

}  // namespace
}  // namespace docimporttest
