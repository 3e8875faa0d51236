// The envelope regions and pages of the main view, the clearing flag, and
// a composition of items and a region compared with its golden image.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "drawtest.h"
#include "fakeplatform.h"
#include "testsupport/golden.h"
#include "views/regionlayout.h"

namespace {

using namespace drawtest;

// Checks how the form layout of an envelope region is chosen from the front, back and sheet
// images, and how the cache draws that region. Each RegionCase gives the package's image ids and
// the region, with the mode, key and image ChooseRegionLayout is expected to give and whether a
// form-layout buffer is drawn at all. Further tests cover clearing the cache while a discard
// callback draws, a page drawn at minus its origin with and without a turn, and a composition of
// items and a front panel matched against a golden image. The platform is faked throughout; gates
// hold its drawing calls to show interim states.
struct RegionCase {
    const char* name;
    RegionImages images;
    REGIONTYPE region;
    REGIONTYPE mode;
    unsigned int key;
    UINT image;
    bool requested;  // a form layout is drawn
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const RegionCase& c, std::ostream* out) {
    *out << c.name;
}

// The package's form images as the platform reports them.
void FakeImages(const RegionImages& images) {
    // The count is the number of non-zero ids; {7, 0, 9} reports 2.
    FAKE_RESULT(GetFormImageCount,
                int(images.front != 0) + int(images.back != 0) + int(images.sheet != 0));
    // The ids are captured by value, so the fake stays valid after this function returns.
    FAKE_ON_CALL(GetFormImageId, [images](REGIONTYPE region, UINT& id) {
        id = images.Of(region);
        return true;
    });
}

class EnvelopeRegionTest : public DrawTest, public testing::WithParamInterface<RegionCase> {};

TEST_P(EnvelopeRegionTest, ChoosesTheFormLayoutByTheImagesOfThePanels) {
    const RegionCase& c = GetParam();
    // Traced for FrontWithItsOwnImage: images {7, 0, 0} on the front give image 7, mode front and
    // key 100.
    const RegionLayout layout = ChooseRegionLayout(c.region, c.images);
    EXPECT_EQ(layout, (RegionLayout{c.image, c.mode, c.key}));

    FakeImages(c.images);
    std::optional<FORMLAYOUTCALL_PARAM> seen;
    // Keeps the last parameter block passed to the form-layout drawing, to check the image and
    // regions it was asked for.
    s_onFormLayout = [&](const FORMLAYOUTCALL_PARAM& param, bool) { seen = param; };
    m_cache->m_dZoom = 0.5;
    Target target(500, 400);
    ASSERT_TRUE(m_cache->DrawEnvelopeRegion(target.dc(), {0, 0, 500, 400}, {-20, -20},
                                            ORIENTATION_PORTRAIT, c.region, PERFORATION_0));
    // The document keeps the ids it read: a paint again asks the platform
    // nothing about the form images.
    const auto asked = [] {
        return fakeplatform::CallsOf("GetFormImageCount").size() +
               fakeplatform::CallsOf("GetFormImageId").size();
    };
    // Counted after the first paint, which may read the ids, and before the second, which must
    // not.
    const std::size_t before = asked();
    ASSERT_TRUE(m_cache->DrawEnvelopeRegion(target.dc(), {0, 0, 500, 400}, {-20, -20},
                                            ORIENTATION_PORTRAIT, c.region, PERFORATION_0));
    EXPECT_EQ(asked(), before);
    std::set<unsigned int> keys;
    // Every key in the FormLayout list, to check that exactly one buffer, or none, was queued.
    m_cache->GetCurrent(CPageDrawingManager::FormLayout).ForEach([&](unsigned int key, auto&) {
        keys.insert(key);
    });
    // Cases with requested false, such as FrontWithNoImage, queue no form-layout buffer.
    if (!c.requested) {
        EXPECT_TRUE(keys.empty());
        return;
    }
    // The single buffer sits under the key built from the region and the chosen mode.
    EXPECT_EQ(keys, std::set<unsigned int>{GetFormLayoutKey(c.region, c.mode)});
    CSyncPageBufferDC* shown = m_cache->GetCurrent(CPageDrawingManager::FormLayout)
                                   .Find(GetFormLayoutKey(c.region, c.mode));
    ASSERT_TRUE(Ended(shown));
    ASSERT_TRUE(seen.has_value());
    // imageId is an int while the expected image is a UINT, hence the cast.
    EXPECT_EQ(seen->imageId, static_cast<int>(c.image));
    EXPECT_EQ(seen->firstRegion, c.region);
    EXPECT_EQ(seen->secondRegion, c.mode);
    // The picture the region shows stays mapped from one paint to the next.
    ASSERT_TRUE(m_cache->DrawEnvelopeRegion(target.dc(), {0, 0, 500, 400}, {-20, -20},
                                            ORIENTATION_PORTRAIT, c.region, PERFORATION_0));
    // After a third paint the shown buffer is still mapped, with a keep-mapped count of one rather
    // than one per paint.
    EXPECT_EQ(shown->m_nKeepMapped, 1);
    EXPECT_TRUE(shown->IsMapped());
}

// Short names for the table of cases.
constexpr REGIONTYPE kFront = REGIONTYPE_FRONT;
constexpr REGIONTYPE kBack = REGIONTYPE_BACK;
constexpr REGIONTYPE kSheet = REGIONTYPE_WHOLE_SHEET;
constexpr REGIONTYPE kBoth = REGIONTYPE_OTHER;

// Fields in order: images {front, back, sheet}, region, mode, key, image, requested.
// SheetWithTheBacksOnly, with only a back image, still draws a layout, with image 0 and mode
// front.
INSTANTIATE_TEST_SUITE_P(
    Regions, EnvelopeRegionTest,
    testing::Values(RegionCase{"FrontWithBothPanels", {7, 8, 0}, kFront, kBoth, 0, 7, true},
                    RegionCase{"FrontWithItsOwnImage", {7, 0, 0}, kFront, kFront, 100, 7, true},
                    RegionCase{"FrontWithNoImage", {0, 0, 0}, kFront, kSheet, 101, 0, false},
                    RegionCase{"BackWithTheFrontsImage", {7, 0, 0}, kBack, kFront, 200, 0, true},
                    RegionCase{"BackWithItsOwnImage", {0, 8, 0}, kBack, kBack, 0, 8, true},
                    RegionCase{"SheetWithItsImage", {0, 0, 9}, kSheet, kSheet, 301, 9, true},
                    RegionCase{"SheetWithTheFrontsToo", {7, 0, 9}, kSheet, kBoth, 300, 9, true},
                    RegionCase{"SheetWithTheBacksOnly", {0, 8, 0}, kSheet, kFront, 302, 0, true}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST_F(DrawTest, WhileTheCacheClearsEveryEntryDrawsNothing) {
    // A second cache's job holds the worker, so that this cache's envelope
    // page stays queued and is discarded by the clearing, whose discard
    // callback runs here, inside ClearAllCaches.
    CPageDrawingManager other(m_doc.get(), 1.0);
    // The second cache needs page sizes before it can hand out an enclosure buffer.
    other.RefreshPageSizes();
    auto gate = fakeplatform::Block("DrawEnclosure");
    ASSERT_NE(other.GetEnclosureBuffer(nullptr, 5, 0, 0), nullptr);
    // The worker must be inside the other cache's job before page 6 is queued, so page 6 stays
    // queued behind it.
    ASSERT_TRUE(gate->WaitEntered());
    Target target(200, 200);
    const RECT all{0, 0, 200, 200};
    ASSERT_NE(m_cache->GetEnvelopeBuffer(nullptr, 6, 0, false, 0), nullptr);

    // Results are recorded inside the callback and checked after ClearAllCaches returns; the
    // defaults are the opposite of what is expected, so a call that never ran fails the test.
    struct During {
        bool called = false;
        bool clearing = false;
        BOOL empty = TRUE;
        BOOL blank = TRUE;
        BOOL tray = TRUE;
        BOOL item = TRUE;
        BOOL page = TRUE;
        BOOL region = TRUE;
        HBITMAP thumbnail = nullptr;
    } during;
    // Run when the queued envelope page is discarded; skipped tells that its drawing never ran.
    s_onEnvelope = [&](bool skipped) {
        EXPECT_TRUE(skipped);
        during.called = true;
        during.clearing = m_cache->IsClearing();
        during.empty = m_cache->DrawEmptyItem(target.dc(), all);
        during.blank = m_cache->DrawBlankItem(target.dc(), all, true, 0);
        during.tray = m_cache->DrawFormImageItem(target.dc(), all, 1, false);
        // These would ask the invoker, which the discarding holds.
        if (!during.clearing) return;
        during.item = m_cache->DrawEnclosureItem(target.dc(), all, true, 5, 0, 1, 0);
        during.page = m_cache->DrawEnclosurePage(target.dc(), all, {0, 0}, 5, 0, 0);
        during.region = m_cache->DrawEnvelopeRegion(target.dc(), all, {0, 0}, ORIENTATION_PORTRAIT,
                                                    kFront, PERFORATION_0);
        during.thumbnail = m_cache->CreateThumbnail(5);
    };
    // The discard callback runs during this call, while the gate still holds the worker.
    m_cache->ClearAllCaches(nullptr);
    // Lets the other cache's enclosure job finish once the clearing is over.
    gate->Release();
    ASSERT_TRUE(during.called);
    EXPECT_TRUE(during.clearing);
    EXPECT_FALSE(during.empty);
    EXPECT_FALSE(during.blank);
    EXPECT_FALSE(during.tray);
    EXPECT_FALSE(during.item);
    EXPECT_FALSE(during.page);
    EXPECT_FALSE(during.region);
    EXPECT_EQ(during.thumbnail, nullptr);
    // Every draw made during the clearing returned false and left the target untouched: each pixel
    // still has the target's grey.
    EXPECT_EQ(target.Count(all, [](COLORREF c) { return c != kTargetGrey; }), 0);

    // Once the clearing is over, the flag is off and an empty item paints white again.
    EXPECT_FALSE(m_cache->IsClearing());
    // Reset so that later discards run no checks against this test's locals.
    s_onEnvelope = nullptr;
    EXPECT_TRUE(m_cache->DrawEmptyItem(target.dc(), all));
    EXPECT_EQ(target.At(100, 100), kWhite);
}

TEST_F(DrawTest, APageIsDrawnAtMinusItsOriginOverTheWindowBackground) {
    // With client {10, 10, ...} and origin (-30, -5), the page's corner lands on target (40, 15).
    m_cache->m_dZoom = 0.25;  // A4: 198 x 281 pixels
    Target target(300, 320);
    const RECT client{10, 10, 290, 310};
    auto gate = fakeplatform::Block("DrawEnclosure");
    ASSERT_TRUE(m_cache->DrawEnclosurePage(target.dc(), client, {-30, -5}, 5, 0, 0));
    ASSERT_TRUE(gate->WaitEntered());
    constexpr COLORREF kBackground = RGB(0x8D, 0xB2, 0xE3);
    // The page's corner at client (30, 5), target (40, 15).
    EXPECT_EQ(target.At(40, 15), kWhite);
    EXPECT_EQ(target.At(39, 100), kBlack) << "frame";
    EXPECT_EQ(target.At(38, 100), kBackground);
    // The right frame lies at the page's width past its corner, 40 + 198.
    EXPECT_EQ(target.At(40 + 198, 100), kBlack);
    // (5, 5) lies outside the client rectangle, so nothing paints it.
    EXPECT_EQ(target.At(5, 5), kTargetGrey) << "outside the client";
    gate->Release();
    CSyncPageBufferDC* buffer = m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(5);
    ASSERT_TRUE(Ended(buffer));
    // A new gate for the turned picture, which is a separate request for page 5 at 90 degrees.
    auto turnedGate = fakeplatform::Block("DrawEnclosure");
    ASSERT_TRUE(m_cache->DrawEnclosurePage(target.dc(), client, {-30, -5}, 5, 90, 0));
    ASSERT_TRUE(turnedGate->WaitEntered());
    // Turned: 281 wide (cut at the client) and 198 high, white until the
    // picture at 90 degrees is drawn.
    EXPECT_EQ(target.At(289, 100), kWhite);
    // x 290 is the client's right edge, where the 281-pixel-wide turned page is cut.
    EXPECT_EQ(target.At(290, 100), kTargetGrey);
    // The bottom frame lies 198 rows below the corner, with background one row further.
    EXPECT_EQ(target.At(190, 15 + 198), kBlack);
    EXPECT_EQ(target.At(190, 15 + 199), kBackground);
    turnedGate->Release();
    ASSERT_TRUE(Ended(m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(5)));
}

// Items and a front panel side by side, as the list and the main view show them.
TEST_F(DrawTest, ACompositionOfItemsAndARegionMatchesItsGoldenImage) {
    // Only the front panel has an image, id 7.
    FakeImages({7, 0, 0});
    Target target(560, 400);
    // Waits until every Enclosure and FormLayout buffer has ended, so the second pass draws
    // finished pictures.
    const auto settle = [&] {
        const CSafePageBufferList* lists[] = {
            &m_cache->GetCurrent(CPageDrawingManager::Enclosure),
            &m_cache->GetCurrent(CPageDrawingManager::FormLayout)};
        for (const CSafePageBufferList* list : lists) {
            list->ForEach(
                [](unsigned int, CSyncPageBufferDC& buffer) { ASSERT_TRUE(Ended(&buffer)); });
        }
    };
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(m_cache->DrawEnclosureItem(target.dc(), {0, 0, 120, 170}, false, 5, 0, 3, 0));
        ASSERT_TRUE(m_cache->DrawBlankItem(target.dc(), {0, 170, 120, 340}, true, 1));
        ASSERT_TRUE(m_cache->DrawFormImageItem(target.dc(), {120, 0, 160, 100}, 3, false));
        ASSERT_TRUE(m_cache->DrawEmptyItem(target.dc(), {120, 100, 160, 170}));
        // Set inside the loop, so the second pass draws its items with the zoom already at 0.4.
        m_cache->m_dZoom = 0.4;
        ASSERT_TRUE(m_cache->DrawEnvelopeRegion(target.dc(), {170, 0, 560, 400}, {-10, -10},
                                                ORIENTATION_PORTRAIT, kFront, PERFORATION_0));
        settle();
    }
    const char* folder = std::getenv("TOLVANE_GOLDEN_DIR");
    // Here an unset folder stops the test outright instead of giving a message to compare.
    ASSERT_NE(folder, nullptr);
    const testsupport::Picture picture{&target.Word(0, 0), target.width(), target.height(),
                                       target.width()};
    const std::string difference =
        testsupport::CompareWithGolden(picture, std::string(folder) + "/items-and-front-panel.png");
    EXPECT_EQ(difference, "");
}

}  // namespace
