// Page pictures of a print job, and the marks drawn over envelope pages for
// each mail.
#include <gtest/gtest.h>

#include <string>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/dc.h"
#include "gdi/transform.h"
#include "platform_env.h"
#include "printing/envelope_marks.h"
#include "printing/page_pictures.h"
#include "printing/white_page.h"
#include "testsupport/dib.h"

using namespace piececore;

namespace {

using piececore_test::ErrorPair;
using piececore_test::Page;
using piececore_test::TakeError;

using piececore_test::kRed;
using piececore_test::kWhite;

// Fills the left half of the page red, in the recording's pixels.
bool RedLeftHalf(HDC dc, const PagePictureArea& area) {
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT half{0, 0, area.width / 2, area.height};
    const bool filled = FillRect(dc, &half, red) != 0;
    DeleteObject(red);
    return filled;
}

TEST(PagePictureCache, RecordsReplaysAndRasterisesAPage) {
    // A 96 x 48 PIXEL96 page at 192 dpi: 192 x 96 device pixels.
    Page page(200, 100, 192);
    const PAPERSIZE paper{PAPERSIZETYPE(9), 96, 48};
    const PagePictureArea area = PictureAreaOf(page.dib.dc(), paper);
    EXPECT_EQ(area.width, 192);
    EXPECT_EQ(area.height, 96);
    EXPECT_EQ(area.frame.right, 2540);  // one inch in 0.01 mm
    EXPECT_EQ(area.frame.bottom, 1270);

    PagePictureCache cache;
    EXPECT_FALSE(cache.Has(0));
    EXPECT_FALSE(cache.Draw(0, page.dib.dc(), area));
    // A failing drawing caches nothing.
    EXPECT_FALSE(cache.Record(0, page.dib.dc(), area, [](HDC) { return false; }));
    EXPECT_FALSE(cache.Has(0));

    ASSERT_TRUE(
        cache.Record(0, page.dib.dc(), area, [&](HDC dc) { return RedLeftHalf(dc, area); }));
    ASSERT_TRUE(cache.Record(1, page.dib.dc(), area, [](HDC) { return true; }));
    const DWORD drawn = cache.MetafileBytes(0);
    EXPECT_GT(drawn, cache.MetafileBytes(1));  // the size grows with the drawing

    // Played with the device context's own transform undone.
    const XFORM shifted{1, 0, 0, 1, 50, 0};
    SetGraphicsMode(page.dib.dc(), GM_ADVANCED);
    SetWorldTransform(page.dib.dc(), &shifted);
    ASSERT_TRUE(cache.Draw(0, page.dib.dc(), area));
    EXPECT_EQ(page.dib.At(5, 50), kRed);
    EXPECT_EQ(page.dib.At(90, 50), kRed);
    EXPECT_EQ(page.dib.At(100, 50), kWhite);
    EXPECT_EQ(GetGraphicsMode(page.dib.dc()), GM_ADVANCED);

    // As a bitmap: white where the metafile drew nothing, red where it drew.
    ASSERT_TRUE(cache.Rasterise(0, area));
    EXPECT_EQ(cache.MetafileBytes(0), 0U);
    EXPECT_TRUE(cache.Has(0));
    EXPECT_FALSE(cache.Rasterise(0, area));  // no metafile left to turn
    Page second(200, 100, 192);
    PatBlt(second.dib.dc(), 0, 0, 200, 100, BLACKNESS);
    ASSERT_TRUE(cache.Draw(0, second.dib.dc(), area));
    EXPECT_EQ(second.dib.At(5, 50), kRed);
    EXPECT_EQ(second.dib.At(150, 50), kWhite);
    EXPECT_EQ(second.dib.At(195, 50), RGB(0, 0, 0));  // outside the page area

    cache.Clear();
    EXPECT_FALSE(cache.Has(0));
    EXPECT_FALSE(cache.Has(1));
}

// Marks over the envelope page of the mail with a given index: every mark
// with a 20 x 20 box of its own on the front panel of a 261 envelope.
class EnvelopeMarks : public testing::Test {
protected:
    static GRAPHICSOBJECTATTRIBUTE Mark(GRAPHICSOBJECTTYPE type, int column, double x) {
        GRAPHICSOBJECTATTRIBUTE mark{};
        mark.type = type;
        mark.auxiliary = static_cast<UINT>(column);
        mark.region = REGIONTYPE_FRONT;
        mark.x = x;
        mark.width = 20;
        mark.height = 20;
        mark.fillColor.none = 1;
        mark.penColor.none = 1;
        mark.matrix[0] = 1;
        mark.matrix[3] = 1;
        std::u16string face = u"DejaVu Sans";
        face.copy(mark.font.faceName, face.size());
        mark.font.size = 16;
        mark.font.color = {255, 0, 0, 0, 0};
        return mark;
    }
    void SetUp() override {
        m_context.attribute.envelopePaper = PAPERSIZE{PAPERSIZETYPE(261), 0, 0};
        // Mail 0 has a text in column 1; mail 1 has none.
        m_context.attribute.markTexts = {{{1, m_mailText.c_str()}}, {}};
    }
    // Ink inside the box of the mark at x on the front panel.
    int InkOf(const Page& page, double x) const {
        const int left = static_cast<int>(10.5 / 25.4 * 96 + x);
        const int top = static_cast<int>(101.25 / 25.4 * 96);
        return page.Ink(left, top, left + 20, top + 20);
    }
    PrintContext m_context;
    std::u16string m_mailText = u"HH";
    std::u16string m_ownText = u"HH";
};

TEST_F(EnvelopeMarks, AddressMarksShowTheMailsTextAndOtherMarksTheirOwn) {
    GRAPHICSOBJECTATTRIBUTE address = Mark(GRAPHICSOBJECTTYPE_ADDRESS, 0, 0);
    address.text = m_ownText.data();
    GRAPHICSOBJECTATTRIBUTE date = Mark(GRAPHICSOBJECTTYPE_DATE, 0, 40);  // no text of its own
    m_context.attribute.marks = {address, date};

    Page first(300, 450, 96);
    ASSERT_TRUE(DrawEnvelopeMarks(first.dib.dc(), m_context, 0));
    EXPECT_GT(InkOf(first, 0), 0);
    EXPECT_EQ(InkOf(first, 40), 0);  // the date does not take the address column

    // The next mail has no text for the column: the address mark shows none,
    // neither its own nor the previous mail's.
    Page second(300, 450, 96);
    ASSERT_TRUE(DrawEnvelopeMarks(second.dib.dc(), m_context, 1));
    EXPECT_EQ(InkOf(second, 0), 0);
    // The records keep their own texts.
    EXPECT_EQ(m_context.attribute.marks[0].text, m_ownText.data());
    EXPECT_EQ(m_context.attribute.marks[1].text, nullptr);
    EXPECT_EQ(TakeError(), piececore_test::kNoError);
}

TEST_F(EnvelopeMarks, AFailingMarkStopsWithItsPair) {
    GRAPHICSOBJECTATTRIBUTE bad = Mark(GRAPHICSOBJECTTYPE_TEXTBLOCK, -1, 0);
    bad.horizontalAlignment = 3;
    m_context.attribute.marks = {bad};
    Page page(300, 450, 96);
    EXPECT_FALSE(DrawEnvelopeMarks(page.dib.dc(), m_context, 0));
    EXPECT_EQ(TakeError(), (ErrorPair{ERRCAT_INTERNAL, ERRINT_INVALID_ARGUMENT}));

    m_context.attribute.marks = {Mark(GRAPHICSOBJECTTYPE_TEXTBLOCK, -1, 0)};
    EXPECT_FALSE(DrawEnvelopeMarks(nullptr, m_context, 0));
    EXPECT_EQ(TakeError(), (ErrorPair{ERRCAT_INTERNAL, ERRINT_PRINT_STEP}));
}

}  // namespace
