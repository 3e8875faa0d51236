// The area view's page, the background image preview with its fallback to
// the previous generation, and the envelope page and whole sheet of the
// main view compared with their golden images.
#include <cstdlib>
#include <string>

#include "drawtest.h"
#include "fakeplatform.h"
#include "testsupport/golden.h"

namespace {

using namespace drawtest;

// Tests of the page-image cache drawing area pages, background previews and envelope pages into an
// offscreen Target, checked pixel by pixel or against golden PNG images. Each test asks the cache
// to draw, waits until the queued buffer has ended (or blocks the fake platform's drawing call to
// look at the interim state), and draws again to see the finished picture. kBackground is the
// colour expected outside the page's one-pixel black frame.
constexpr COLORREF kBackground = RGB(0x8D, 0xB2, 0xE3);

// Returns an empty string on a match and a message otherwise, so an unset folder fails the
// caller's EXPECT_EQ instead of skipping it; the picture starts at the target's first word with a
// row stride equal to its width.
std::string Golden(const Target& target, const std::string& name) {
    const char* folder = std::getenv("TOLVANE_GOLDEN_DIR");
    if (folder == nullptr) return "TOLVANE_GOLDEN_DIR is not set";
    const testsupport::Picture picture{&target.Word(0, 0), target.width(), target.height(),
                                       target.width()};
    return testsupport::CompareWithGolden(picture, std::string(folder) + "/" + name + ".png");
}

TEST_F(DrawTest, TheAreaViewShowsTheFramedPageAtItsOrigin) {
    m_cache->m_dZoom = 0.2;  // A4: 159 x 225
    Target target(200, 260);
    const RECT client{0, 0, 200, 260};
    // The first draw queues the Enclosure buffer of page 5 and Ended waits for it; the second draw
    // then shows the finished picture. Origin (-20, -10) puts the page's corner at client (20,
    // 10).
    ASSERT_TRUE(m_cache->DrawAreaPage(target.dc(), client, {-20, -10}, 5));
    ASSERT_TRUE(Ended(m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(5)));
    ASSERT_TRUE(m_cache->DrawAreaPage(target.dc(), client, {-20, -10}, 5));
    EXPECT_EQ(target.At(20, 10), kPicture);
    // The page's last pixel is 158 and 224 from its corner, for a page of 159 x 225.
    EXPECT_EQ(target.At(20 + 158, 10 + 224), kPicture);
    // The frame lies one pixel outside the page on each side, so x 19 and x 20 + 159 are black and
    // x 18 is already background.
    EXPECT_EQ(target.At(19, 100), kBlack);
    EXPECT_EQ(target.At(20 + 159, 100), kBlack);
    EXPECT_EQ(target.At(18, 100), kBackground);
    EXPECT_EQ(target.At(100, 10 + 226), kBackground);
}

TEST_F(DrawTest, ThePreviewFallsBackToThePreviousPictureStretched) {
    // The fake fills the whole device context it is given with kPicture, so any pixel of the
    // finished picture reads kPicture.
    FAKE_ON_CALL(DrawFormImage,
                 [](PackageHandle, HDC dc, double, int, RECT*, double, double, REGIONTYPE) {
                     Paint(dc, kPicture);
                     return true;
                 });
    const DBLSIZE image{400, 200};
    m_cache->m_dZoom = 0.25;  // 100 x 50
    Target target(160, 100);
    const RECT client{0, 0, 160, 100};
    // Holding DrawFormImage keeps the request for page 3 pending, so the preview is seen with no
    // picture yet.
    auto gate = fakeplatform::Block("DrawFormImage");
    ASSERT_TRUE(m_cache->DrawBackgroundPreview(target.dc(), client, {-10, -10}, 3, image));
    ASSERT_TRUE(gate->WaitEntered());
    // 100 x 50 pixels at (10, 10) reach (109, 59); until the picture is drawn that page is white.
    EXPECT_EQ(target.At(10, 10), kWhite);
    EXPECT_EQ(target.At(109, 59), kWhite);
    EXPECT_EQ(target.At(110, 59), kBackground);
    EXPECT_EQ(target.At(9, 10), kBackground);
    gate->Release();
    ASSERT_TRUE(Ended(m_cache->GetCurrent(CPageDrawingManager::FormImage).Find(3)));

    // A zoom move: the picture at 0.25 shown stretched to 0.5 while no
    // request is made.
    m_cache->DoCacheOperation(CACHEOPERATIONTYPE_MOVE, false, PAGEBUFFERKIND_FORMIMAGE, 0.5);
    Target moved(260, 140);
    ASSERT_TRUE(m_cache->DrawBackgroundPreview(moved.dc(), {0, 0, 260, 140}, {-10, -10}, 3, image));
    EXPECT_EQ(moved.At(10, 10), kPicture);
    EXPECT_EQ(moved.At(209, 109), kPicture) << "stretched to 200 x 100";
    EXPECT_EQ(moved.At(210, 100), kBackground);
    // No FormImage buffer is queued at the new zoom; the stretched picture comes from the previous
    // generation.
    EXPECT_EQ(m_cache->GetCurrent(CPageDrawingManager::FormImage).GetCount(), 0u);
}

// The sheet and its guides as the main view shows them, turned and not.
TEST_F(DrawTest, TheEnvelopePageAndTheWholeSheetMatchTheirGoldenImages) {
    // A warm fill with a blue 40 x 30 corner, so a turned picture shows its turn in the golden
    // image.
    FAKE_ON_CALL(DrawEnvelop, [](PackageHandle, HDC dc, double, int, RECT*, int, bool, int) {
        Paint(dc, RGB(250, 235, 200));
        HBRUSH blue = CreateSolidBrush(kPicture);
        const RECT corner{0, 0, 40, 30};
        FillRect(dc, &corner, blue);
        DeleteObject(blue);
        return true;
    });
    FAKE_RESULT(GetFormImageCount, 0);
    m_cache->m_dZoom = 0.3;
    struct Case {
        const char* name;
        int rotation;  // < 0: the whole sheet, landscape at perforation -rotation - 1
    };
    for (const Case c : {Case{"envelope-page-0", 0}, Case{"envelope-page-90", 90},
                         Case{"whole-sheet-landscape-perforation-2", -3}}) {
        SCOPED_TRACE(c.name);
        Target target(420, 420);
        const RECT client{0, 0, 420, 420};
        // The first pass queues and, for the page cases, waits for the buffer; the second draws
        // the finished picture over the first.
        for (int pass = 0; pass < 2; ++pass) {
            if (c.rotation >= 0) {
                ASSERT_TRUE(
                    m_cache->DrawEnvelopePage(target.dc(), client, {-20, -20}, 6, c.rotation, 0));
                ASSERT_TRUE(Ended(m_cache->GetCurrent(CPageDrawingManager::Envelope).Find(6)));
            } else {
                ASSERT_TRUE(m_cache->DrawEnvelopeRegion(
                    target.dc(), client, {-20, -20}, ORIENTATION_LANDSCAPE, REGIONTYPE_WHOLE_SHEET,
                    static_cast<PERFORATION>(-c.rotation - 1)));
            }
        }
        // Empty means the target matched the golden image named after the case.
        EXPECT_EQ(Golden(target, c.name), "");
    }
}

}  // namespace
