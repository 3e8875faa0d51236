// The navigation list's items drawn into a target: the page fitted into
// the item, its frame and number, the selection, the insertion markers, the
// hatched blank side, the tray icons and the head-or-tail marker.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "document/marks.h"
#include "drawtest.h"
#include "fakeplatform.h"
#include "win32/module.h"

namespace {

using namespace drawtest;

// The item is 120 x 170 at (10, 20) in a 140 x 200 target, so a grey margin shows whether anything
// was drawn outside it.
constexpr RECT kItem{10, 20, 130, 190};  // 120 x 170 in a larger target
constexpr COLORREF kSelectionFill = RGB(0xFF, 0xDA, 0x67);
constexpr COLORREF kSelectionPen = RGB(0xDF, 0xBA, 0x47);

class ItemTest : public DrawTest {
protected:
    // Pixel (x, y) of the item.
    COLORREF At(int x, int y) const { return m_target.At(kItem.left + x, kItem.top + y); }
    // Shifts an item-relative rectangle into target coordinates.
    RECT InItem(const RECT& rect) const {
        return {kItem.left + rect.left, kItem.top + rect.top, kItem.left + rect.right,
                kItem.top + rect.bottom};
    }
    // The columns of the number's dark pixels in the bottom band, and
    // whether any lie above it.
    void ExpectNumberCentredInBand() const {
        // Starting left past the last column and right before the first makes an empty band fail
        // the ASSERT_GE below.
        int left = 120;
        int right = -1;
        // The band is the item's bottom 15 rows, 155 to 169.
        for (int y = 155; y < 170; ++y) {
            for (int x = 0; x < 120; ++x) {
                if (!Dark(At(x, y))) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(right, left) << "no number";
        // The number's centre must lie within 3 pixels of column 60, the middle of the 120-pixel
        // item, and rows 151 to 154 must hold no dark pixel.
        EXPECT_NEAR((left + right) / 2.0, 60, 3);
        EXPECT_EQ(m_target.Count(InItem({0, 151, 120, 155}), Dark), 0) << "above the band";
    }

    Target m_target{140, 200};
};

TEST_F(ItemTest, TheItemsPageFitsItsBoxWithThePagesAspectAndCentred) {
    // In a 100 x 140 box, A4's 793.7 x 1122.5 fits at 140 high and 140 * 793.7 / 1122.5 = 99 wide,
    // one column short of the box.
    const RECT page = m_cache->FitPageRect({10, 10, 110, 150}, false);
    // A4 at 96 dpi: 793.7 x 1122.5; the height limits.
    EXPECT_EQ(page.top, 10);
    EXPECT_EQ(page.bottom, 150);
    EXPECT_EQ(page.left, 11);
    EXPECT_EQ(page.right, 110);
    // Here the height is 100 * 296 / 233 = 127 rows, and (140 - 127) / 2 = 6.5 puts the top at 16.
    const RECT envelope = m_cache->FitPageRect({10, 10, 110, 150}, true);
    // 233 x 296 mm: the width limits and the height is centred.
    EXPECT_EQ(envelope.left, 10);
    EXPECT_EQ(envelope.right, 110);
    EXPECT_EQ(envelope.bottom - envelope.top, 127);
    EXPECT_EQ(envelope.top, 16);

    // Without RefreshPageSizes the manager has no sizes, so the fitted page is empty.
    CPageDrawingManager unset(m_doc.get(), 1.0);  // no sizes yet
    const RECT none = unset.FitPageRect({10, 10, 110, 150}, false);
    EXPECT_EQ(none.right - none.left, 0);
}

TEST_F(ItemTest, AnUndrawnPageIsWhiteWithItsFrameAndTheDrawnOneFollowsOnRepaint) {
    // The gate holds the fake DrawEnclosure inside the job until Release, so the first paint
    // happens before any picture exists.
    auto gate = fakeplatform::Block("DrawEnclosure");
    ASSERT_TRUE(m_cache->DrawEnclosureItem(m_target.dc(), kItem, false, 5, 0, 0, 0));
    ASSERT_TRUE(gate->WaitEntered());
    // The page (11, 10)-(110, 150), its frame one pixel outside.
    EXPECT_EQ(At(60, 80), kWhite);
    EXPECT_EQ(At(10, 80), kBlack);
    EXPECT_EQ(At(110, 80), kBlack);
    EXPECT_EQ(At(60, 9), kBlack);
    EXPECT_EQ(At(60, 150), kBlack);
    EXPECT_EQ(At(9, 80), kWhite) << "the item's background";
    EXPECT_EQ(At(111, 80), kWhite);
    // The grey target must stay untouched on both sides of the item.
    EXPECT_EQ(m_target.At(kItem.left - 1, 100), kTargetGrey) << "outside the item";
    EXPECT_EQ(m_target.At(kItem.right, 100), kTargetGrey);
    ExpectNumberCentredInBand();
    // The zoom is the fitted width over A4's width, 99 / (210 * kPx), about 0.125.
    EXPECT_NEAR(m_cache->m_dZoom, 99 / (210 * kPx), 1e-9) << "the list draws at its item's size";

    gate->Release();
    CSyncPageBufferDC* buffer = m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(5);
    ASSERT_TRUE(Ended(buffer));
    // The buffer was made at that zoom, 99 pixels wide.
    EXPECT_EQ(buffer->GetWidth(), 99);
    ASSERT_TRUE(m_cache->DrawEnclosureItem(m_target.dc(), kItem, false, 5, 0, 0, 0));
    // The repaint copies the finished picture from the page's first pixel (11, 10) to its last
    // (109, 149); the frame still lies just outside.
    for (const POINT p : {POINT{11, 10}, POINT{109, 149}, POINT{60, 80}}) {
        EXPECT_EQ(At(p.x, p.y), kPicture) << p.x << "," << p.y;
    }
    EXPECT_EQ(At(110, 80), kBlack);
}

TEST_F(ItemTest, ASelectedBlankSideIsHatchedOnTheSelectionWithItsNumber) {
    // A selected blank side numbered 4 involves no enclosure job.
    ASSERT_TRUE(m_cache->DrawBlankItem(m_target.dc(), kItem, true, 4));
    EXPECT_EQ(At(1, 1), kSelectionFill);
    EXPECT_EQ(At(118, 80), kSelectionFill);
    EXPECT_EQ(At(60, 168), kSelectionFill);
    // The gold outline: first and last column and row.
    for (const POINT p : {POINT{0, 0}, POINT{0, 80}, POINT{119, 80}, POINT{60, 169}, POINT{60, 0},
                          POINT{119, 169}}) {
        EXPECT_EQ(At(p.x, p.y), kSelectionPen) << p.x << "," << p.y;
    }
    const RECT inside = InItem({11, 10, 110, 150});
    const int pixels = (inside.right - inside.left) * (inside.bottom - inside.top);
    // Inside the page every pixel must be hatch or white, and the hatch must be about a fifth of
    // them, 0.18 to 0.22.
    const int hatch = m_target.Count(inside, [](COLORREF c) { return c == RGB(0x55, 0x55, 0x55); });
    const int white = m_target.Count(inside, [](COLORREF c) { return c == kWhite; });
    EXPECT_EQ(hatch + white, pixels) << "dark grey hatch on white, no picture";
    EXPECT_NEAR(double(hatch) / pixels, 0.2, 0.02);
    EXPECT_EQ(At(10, 80), kBlack) << "framed";
    ExpectNumberCentredInBand();
    // A blank item never creates an enclosure buffer.
    EXPECT_EQ(m_cache->GetCurrent(CPageDrawingManager::Enclosure).GetCount(), 0u);
}

TEST_F(ItemTest, EachInsertionMarkerIsATwoPixelLineAlongItsSide) {
    struct Case {
        int marker;
        POINT line[2];  // the line's two rows or columns
        POINT inner;    // next to it, inside the item
        POINT end;      // the far end of the line
    };
    // Markers 1 to 4 are the left, top, right and bottom sides. Each line is two pixels thick, the
    // pixel beside it stays white, and it runs to the far end of its side.
    for (const Case& c : {Case{1, {{0, 80}, {1, 80}}, {2, 80}, {0, 169}},
                          Case{2, {{60, 0}, {60, 1}}, {60, 2}, {119, 0}},
                          Case{3, {{118, 80}, {119, 80}}, {117, 80}, {119, 0}},
                          Case{4, {{20, 168}, {20, 169}}, {20, 167}, {119, 169}}}) {
        SCOPED_TRACE(c.marker);
        Target target(140, 200);
        // Each case blocks the job and waits for it to end after checking, so the next case starts
        // with the buffer's job finished.
        auto gate = fakeplatform::Block("DrawEnclosure");
        ASSERT_TRUE(m_cache->DrawEnclosureItem(target.dc(), kItem, false, 5, 0, c.marker, 0));
        const auto at = [&](POINT p) { return target.At(kItem.left + p.x, kItem.top + p.y); };
        EXPECT_EQ(at(c.line[0]), kBlack);
        EXPECT_EQ(at(c.line[1]), kBlack);
        EXPECT_EQ(at(c.inner), kWhite);
        EXPECT_EQ(at(c.end), kBlack);
        gate->Release();
        ASSERT_TRUE(Ended(m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(5)));
    }
    Target plain(140, 200);
    ASSERT_TRUE(m_cache->DrawEnclosureItem(plain.dc(), kItem, false, 5, 0, 0, 0));
    // Column 119 at row 80 is where marker 3 drew; with marker 0 it stays white.
    EXPECT_EQ(plain.At(kItem.right - 1, kItem.top + 80), kWhite) << "marker 0 draws none";
}

TEST_F(ItemTest, RegionIconsAreMadeOnceAndOnlyForTraysOneToFour) {
    // Types outside 1 to 4, here 5 and 0, yield no icon.
    EXPECT_EQ(m_cache->GetRegionIcon(m_target.dc(), 5), nullptr);
    EXPECT_EQ(m_cache->GetRegionIcon(m_target.dc(), 0), nullptr);
    struct Case {
        int type;
        COLORREF fill;
    };
    for (const Case c : {Case{1, RGB(0xAF, 0xDF, 0xE4)}, Case{2, RGB(0xF5, 0x8F, 0x98)},
                         Case{3, RGB(0xFF, 0xB7, 0x4C)}}) {
        SCOPED_TRACE(c.type);
        CMemoryDc* icon = m_cache->GetRegionIcon(m_target.dc(), c.type);
        ASSERT_NE(icon, nullptr);
        // Each icon is 21 pixels wide; copying it into a Dib makes its pixels readable.
        EXPECT_EQ(icon->GetWidth(), 21);
        gditest::Dib copy(21, 21);
        BitBlt(copy.dc(), 0, 0, 21, 21, icon->GetSafeHdc(), 0, 0, SRCCOPY);
        EXPECT_EQ(copy.At(3, 18), c.fill);
        EXPECT_EQ(copy.At(10, 0), kWhite) << "the white top line";
        EXPECT_EQ(copy.At(0, 10), kBlack);
        EXPECT_EQ(copy.At(20, 10), kBlack);
        EXPECT_EQ(copy.At(10, 20), kBlack);
        EXPECT_EQ(copy.At(0, 0), kWhite);
    }
    CMemoryDc* stack = m_cache->GetRegionIcon(m_target.dc(), 4);
    ASSERT_NE(stack, nullptr);
    gditest::Dib copy(21, 21);
    BitBlt(copy.dc(), 0, 0, 21, 21, stack->GetSafeHdc(), 0, 0, SRCCOPY);
    EXPECT_EQ(copy.At(3, 3), kBlack);
    EXPECT_EQ(copy.At(18, 15), kBlack);
    EXPECT_EQ(copy.At(2, 3), kWhite);
    EXPECT_EQ(copy.At(10, 4), kWhite);
    EXPECT_EQ(copy.At(0, 17), kBlack);
    EXPECT_EQ(copy.At(19, 1), kBlack);

    // Made once: a later call paints nothing new.
    CMemoryDc* first = m_cache->GetRegionIcon(m_target.dc(), 1);
    // Overwriting the cached icon and then getting the same pointer with the overwrite intact
    // shows that a second call neither makes nor repaints it.
    Paint(first->GetSafeHdc(), kPicture);
    EXPECT_EQ(m_cache->GetRegionIcon(m_target.dc(), 1), first);
    BitBlt(copy.dc(), 0, 0, 21, 21, first->GetSafeHdc(), 0, 0, SRCCOPY);
    EXPECT_EQ(copy.At(3, 18), kPicture);
}

TEST_F(ItemTest, TheTrayCellShowsItsIconAndTheMarkerOfTheLanguageLibrary) {
    // The test needs TOLVANE_TEST_LIB to name the directory of liblangpack.so and fails without
    // it.
    const char* lib = std::getenv("TOLVANE_TEST_LIB");
    ASSERT_NE(lib, nullptr);
    const std::u16string path = win32::FromLinuxPath(std::string(lib) + "/liblangpack.so");
    HMODULE langpack = LoadLibraryW(path.c_str());
    ASSERT_NE(langpack, nullptr);
    const RECT cell{0, 0, 40, 100};
    Target target(40, 100);
    ASSERT_TRUE(m_cache->DrawFormImageItem(target.dc(), cell, 2, true));
    // Icon 2's fill pixel (3, 18) is read at the icon's corner (11, 15) within the cell.
    EXPECT_EQ(target.At(11 + 3, 15 + 18), RGB(0xF5, 0x8F, 0x98)) << "icon 2 at (11, 15)";
    EXPECT_EQ(target.At(10, 20), kWhite);
    EXPECT_EQ(target.At(4 + 15, 57 + 11), RGB(0xD8, 0x20, 0x20)) << "the marker's pennant";
    EXPECT_EQ(target.At(4 + 7, 57 + 20), RGB(0x40, 0x40, 0x40)) << "and its pole";

    Target without(40, 100);
    // With type 0 and the marker off, the cell stays all white.
    ASSERT_TRUE(m_cache->DrawFormImageItem(without.dc(), cell, 0, false));
    EXPECT_EQ(without.Count({0, 0, 40, 100}, [](COLORREF c) { return c != kWhite; }), 0);
    FreeLibrary(langpack);
}

}  // namespace

namespace {

// Envelope pictures whose top two fifths are blue over red.
void FakeBandedEnvelope() {
    // Paints red, then blue over the top 2 / 5 of the rows, so a half turn moves the blue to the
    // bottom.
    FAKE_ON_CALL(DrawEnvelop, [](PackageHandle, HDC dc, double, int, RECT*, int, bool, int) {
        const int width = GetDeviceCaps(dc, HORZRES);
        const int height = GetDeviceCaps(dc, VERTRES);
        Paint(dc, RGB(255, 0, 0));
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        const RECT band{0, 0, width, height * 2 / 5};
        FillRect(dc, &band, blue);
        DeleteObject(blue);
        return true;
    });
}

TEST_F(ItemTest, AnEnvelopeItemIsTurnedByHalfForPerforationOneInLandscape) {
    FakeBandedEnvelope();
    struct Case {
        PERFORATION perforation;
        ORIENTATION orientation;
        bool turned;
    };
    // Only PERFORATION_1 together with landscape turns the item; either one alone leaves it
    // upright.
    for (const Case c : {Case{PERFORATION_1, ORIENTATION_LANDSCAPE, true},
                         Case{PERFORATION_1, ORIENTATION_PORTRAIT, false},
                         Case{PERFORATION_0, ORIENTATION_LANDSCAPE, false}}) {
        SCOPED_TRACE(testing::Message() << c.perforation << "/" << c.orientation);
        m_doc->StateForTests().m_nPerforation = c.perforation;
        m_doc->StateForTests().m_nEnvOrientation = c.orientation;
        Target target(140, 200);
        // The first draw starts the job; after it ends, the second draw shows the picture.
        ASSERT_TRUE(m_cache->DrawEnvelopeItem(target.dc(), kItem, false, 6, 0));
        ASSERT_TRUE(Ended(m_cache->GetCurrent(CPageDrawingManager::Envelope).Find(6)));
        ASSERT_TRUE(m_cache->DrawEnvelopeItem(target.dc(), kItem, false, 6, 0));
        // The sheet fills (10, 16)-(110, 143) of the item.
        const COLORREF upper = target.At(kItem.left + 60, kItem.top + 16 + 127 / 4);
        const COLORREF lower = target.At(kItem.left + 60, kItem.top + 16 + 127 * 3 / 4);
        EXPECT_EQ(upper, c.turned ? RGB(255, 0, 0) : RGB(0, 0, 255));
        EXPECT_EQ(lower, c.turned ? RGB(0, 0, 255) : RGB(255, 0, 0));
        EXPECT_EQ(target.At(kItem.left + 9, kItem.top + 80), kWhite);
        // Drops page 6's buffer before the next case sets other state.
        m_cache->DropPageBuffer(6, 1);
    }
}

TEST_F(ItemTest, AnEnvelopeItemShowsTheAddressOfItsMailSelectedOrNot) {
    // AddGraphicsObject's fake reports success, so AddDrawObject returns the mark.
    FAKE_RESULT(AddGraphicsObject, true);
    auto block = std::make_unique<CDrawAddressMark>();
    block->InitDefaults();
    // A 170 x 30 mm block, 10 mm in from the corner, in PIXEL96.
    block->SetRect({10 * kPx, 10 * kPx, 180 * kPx, 40 * kPx}, FALSE);
    ASSERT_NE(m_doc->MarkSet().AddDrawObject(std::move(block)), nullptr);  // the front panel's
    constexpr RECT kLarge{0, 0, 600, 780};
    // The dark pixels of the item for each mail, and the item's pixels.
    const auto draw = [&](int mail, bool selected, std::vector<COLORREF>& pixels) {
        m_doc->MailRun().StateForTests().m_nCurrentMail = mail;
        Target target(600, 780);
        EXPECT_TRUE(m_cache->DrawEnvelopeItem(target.dc(), kLarge, selected, 6, mail));
        pixels.clear();
        for (int y = 0; y < 780; ++y) {
            for (int x = 0; x < 600; ++x) pixels.push_back(target.At(x, y));
        }
        return target.Count(kLarge, Dark);
    };
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        std::vector<COLORREF> none;
        std::vector<COLORREF> first;
        std::vector<COLORREF> second;
        // Drawn before any address rows exist, giving the baseline dark count.
        const int plain = draw(1, selected, none);
        m_doc->Addresses().ListForTests().AppendRow();
        m_doc->Addresses().ListForTests().SetFirstCell(1, u"Anna Berg");
        m_doc->Addresses().ListForTests().AppendRow();
        m_doc->Addresses().ListForTests().SetFirstCell(2, u"山田 太郎");
        // More than 20 extra dark pixels show that a name was drawn for that mail.
        EXPECT_GT(draw(1, selected, first), plain + 20) << "the first mail's name inked";
        EXPECT_GT(draw(2, selected, second), plain + 20) << "the second mail's name inked";
        // Different names must leave different pixels, so each mail's own address is used.
        EXPECT_NE(first, second);
        // Clearing the rows lets the selected pass start from the same baseline.
        m_doc->Addresses().ListForTests().Clear();
    }
}

TEST_F(ItemTest, TheDragImageIsTheFramedPageOnZeroedPixels) {
    // The lambda owns the bitmap: it copies the 100 x 148 pixels into a Dib, restores the DC's
    // selection and deletes both.
    const auto pixels = [](HBITMAP bitmap) {
        auto copy = std::make_unique<gditest::Dib>(100, 148);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        BitBlt(copy->dc(), 0, 0, 100, 148, dc, 0, 0, SRCCOPY);
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
        return copy;
    };
    auto gate = fakeplatform::Block("DrawEnclosure");
    // The thumbnail is made while the job is held, so it shows the undrawn page.
    HBITMAP first = m_cache->CreateThumbnail(5);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(gate->WaitEntered());
    const auto undrawn = pixels(first);
    // The page (10, 12)-(90, 125) of A4 in (10, 10)-(90, 128).
    EXPECT_EQ(undrawn->At(50, 70), kWhite);
    EXPECT_EQ(undrawn->At(9, 70), kBlack);
    EXPECT_EQ(undrawn->At(50, 11), kBlack);
    EXPECT_EQ(undrawn->At(90, 70), kBlack);
    EXPECT_EQ(undrawn->At(50, 125), kBlack);
    EXPECT_EQ(undrawn->Word(5, 5), 0u) << "outside the page, as made";
    EXPECT_EQ(undrawn->Word(140, 50), 0u);
    gate->Release();
    ASSERT_TRUE(Ended(m_cache->GetCurrent(CPageDrawingManager::Enclosure).Find(5)));
    // Once the job has ended, a new thumbnail carries the picture from the page's corner (10, 12)
    // to (89, 124).
    const auto drawn = pixels(m_cache->CreateThumbnail(5));
    EXPECT_EQ(drawn->At(50, 70), kPicture);
    EXPECT_EQ(drawn->At(10, 12), kPicture);
    EXPECT_EQ(drawn->At(89, 124), kPicture);
}

}  // namespace
