// Copies of a memory DC turned by any angle and with a transparent colour,
// from memory and from a page-buffer file.
#include <gtest/gtest.h>

#include <memory>

#include "gdi/blit.h"
#include "gdi/objects.h"
#include "paint.h"
#include "testsupport/dib.h"
#include "testsupport/smallfolder.h"
#include "testsupport/tempdir.h"
#include "views/memorydc.h"
#include "views/pagebufferfile.h"

namespace {

using cachetest::Fill;
using cachetest::kRed;

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(90, 90, 90);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 20 x 10 picture: red, its top-left 4 x 4 corner blue and its
// bottom-right one green.
void Paint(CMemoryDc& picture) {
    HDC dc = picture.GetSafeHdc();
    Fill(dc, {0, 0, 20, 10}, kRed);
    Fill(dc, {0, 0, 4, 4}, kBlue);
    Fill(dc, {16, 6, 20, 10}, kGreen);
}

class MemoryDcCopyTest : public testing::TestWithParam<bool> {
protected:
    // A plain memory DC or one over a page-buffer file (unmapped after the
    // copy), painted.
    void SetUp() override {
        if (GetParam()) {
            m_picture = std::make_unique<CFileMappedMemDc>(&m_folder);
        } else {
            m_picture = std::make_unique<CMemoryDc>();
        }
        const SIZE size{20, 10};
        m_picture->Create(nullptr, &size);
        ASSERT_TRUE(m_picture->IsCreated());
        Paint(*m_picture);
        Fill(m_target.dc(), {0, 0, 60, 60}, kGrey);
    }

    testsupport::TempDir m_temp;
    CPageBufferFolder m_folder{m_temp.path().string()};
    std::unique_ptr<CMemoryDc> m_picture;
    gditest::Dib m_target{60, 60};
};

TEST_P(MemoryDcCopyTest, AHalfTurnPutsTheCornersOppositeOnTheSameRectangle) {
    const RECT dst{10, 20, 30, 30};
    m_picture->DrawRotated(m_target.dc(), &dst, false, 180);
    EXPECT_EQ(m_target.At(28, 28), kBlue) << "top-left corner now bottom-right";
    EXPECT_EQ(m_target.At(11, 21), kGreen);
    EXPECT_EQ(m_target.At(20, 25), kRed);
    EXPECT_EQ(m_target.At(9, 25), kGrey);
    EXPECT_EQ(m_target.At(30, 25), kGrey);
    EXPECT_EQ(m_target.At(20, 19), kGrey);
    EXPECT_EQ(m_target.At(20, 30), kGrey);
}

TEST_P(MemoryDcCopyTest, AQuarterTurnIsClockwiseAboutTheDestinationsCentre) {
    // Centre (20, 25): the 20 x 10 picture turned stands 10 x 20 on
    // (15, 15)-(25, 35); its top-left corner goes to the top-right.
    const RECT dst{10, 20, 30, 30};
    m_picture->DrawRotated(m_target.dc(), &dst, false, 90);
    EXPECT_EQ(m_target.At(23, 16), kBlue);
    EXPECT_EQ(m_target.At(16, 33), kGreen);
    EXPECT_EQ(m_target.At(20, 25), kRed);
    EXPECT_EQ(m_target.At(14, 25), kGrey);
    EXPECT_EQ(m_target.At(25, 25), kGrey);
    EXPECT_EQ(m_target.At(20, 14), kGrey);
    EXPECT_EQ(m_target.At(20, 35), kGrey);
}

TEST_P(MemoryDcCopyTest, AStretchedTurnFillsTheDestinationsSize) {
    const RECT dst{0, 0, 40, 20};
    m_picture->DrawRotated(m_target.dc(), &dst, true, 180);
    EXPECT_EQ(m_target.At(38, 18), kBlue);
    EXPECT_EQ(m_target.At(33, 13), kBlue) << "the corner doubled";
    EXPECT_EQ(m_target.At(1, 1), kGreen);
    EXPECT_EQ(m_target.At(40, 10), kGrey);
    EXPECT_EQ(m_target.At(20, 20), kGrey);
}

TEST_P(MemoryDcCopyTest, TheTransparentColourLeavesTheTargetShowing) {
    Fill(m_picture->GetSafeHdc(), {5, 5, 10, 8}, kMagenta);
    const RECT dst{10, 10, 50, 30};  // doubled
    m_picture->DrawTransparent(m_target.dc(), &dst, kMagenta);
    EXPECT_EQ(m_target.At(11, 11), kBlue);
    EXPECT_EQ(m_target.At(49, 29), kGreen);
    EXPECT_EQ(m_target.At(30, 12), kRed);
    // Magenta covered (20, 20)-(30, 26) of the target.
    EXPECT_EQ(m_target.At(20, 20), kGrey) << "magenta left out";
    EXPECT_EQ(m_target.At(29, 25), kGrey);
    EXPECT_EQ(m_target.At(19, 21), kRed);
    EXPECT_EQ(m_target.At(20, 19), kRed);
    EXPECT_EQ(m_target.At(30, 25), kRed);
    EXPECT_EQ(m_target.At(29, 26), kRed);
    EXPECT_EQ(m_target.At(9, 20), kGrey);
    EXPECT_EQ(m_target.At(50, 20), kGrey);
}

INSTANTIATE_TEST_SUITE_P(InMemoryAndInAFile, MemoryDcCopyTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "FileMapped" : "Memory";
                         });

TEST(MemoryDcCopy, NothingIsCopiedBeforeTheDcIsCreated) {
    CMemoryDc never;
    gditest::Dib target(4, 4);
    Fill(target.dc(), {0, 0, 4, 4}, kGrey);
    const RECT dst{0, 0, 4, 4};
    never.DrawRotated(target.dc(), &dst, true, 45);
    never.DrawTransparent(target.dc(), &dst, kMagenta);
    EXPECT_EQ(target.At(2, 2), kGrey);
}

// A buffer folder on a full disk: the buffer keeps its pixels in memory
// (drawing into a file sized but not reserved used to end the process
// with SIGBUS).
TEST(MemoryDcOnAFullDisk, KeepsItsPixelsInMemory) {
    testsupport::TempDir temp;
    const std::filesystem::path small = temp.path() / "small";
    const testsupport::SmallFolder full(small, std::size_t{64} * 1024);
    CPageBufferFolder folder(small.string());
    CFileMappedMemDc buffer(&folder);
    const SIZE size{600, 400};  // about 1 MB of pixels
    buffer.Create(nullptr, &size);
    ASSERT_TRUE(buffer.IsCreated()) << full.Kind();
    EXPECT_FALSE(buffer.HasFile()) << full.Kind();
    Fill(buffer.GetSafeHdc(), {0, 0, 600, 400}, kBlue);
    gditest::Dib target(600, 400);
    const RECT whole{0, 0, 600, 400};
    buffer.Draw(target.dc(), &whole, false, false, nullptr);
    EXPECT_EQ(target.At(599, 399), kBlue);
}

}  // namespace
