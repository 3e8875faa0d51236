/*
 * Records enhanced metafiles with CreateEnhMetaFileW on a reference Dib whose resolution
 * SetDcResolution sets, then replays them with PlayEnhMetaFile. The tests compare the replayed
 * pixels, the header fields and the recorded sizes. Record creates, draws and closes a metafile in
 * one step, and SizeOf reads nBytes from its header. The last test checks that closed recorders
 * and deleted metafiles are refused, and which creation arguments are rejected.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "gdi/metafile.h"
#include "gdi/transform.h"
#include "testsupport/dib.h"

namespace {

using gditest::Dib;

constexpr int kSide = 40;              // pixels
// At 254 dpi a pixel is 0.1 mm, so 40 pixels are 4 mm, or 400 hundredths of a millimetre.
constexpr LONG kSideHundredths = 400;  // 0.01 mm at 254 dpi
using gditest::kBlack;
using gditest::kWhite;

using Drawing = std::function<void(HDC)>;

// A page of fills, a copied bitmap and an anti-aliased cairo stroke.
void DrawMixedPage(HDC dc) {
    // Besides GDI fills and a 1:1 copy and a doubled copy, the page ends with an anti-aliased
    // cairo stroke, so playback must reproduce the cairo drawing down to its edge pixels.
    Dib source(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) source.Set(x, y, RGB(BYTE(x * 50), BYTE(y * 60), 9));
    }
    PatBlt(dc, 0, 0, kSide, kSide, WHITENESS);
    HBRUSH red = CreateSolidBrush(RGB(200, 10, 10));
    const RECT box{3, 4, 17, 12};
    FillRect(dc, &box, red);
    DeleteObject(red);
    BitBlt(dc, 20, 20, 5, 4, source.dc(), 0, 0, SRCCOPY);
    StretchBlt(dc, 28, 2, 10, 8, source.dc(), 0, 0, 5, 4, SRCCOPY);
    gdi::CairoAccess cr = gdi::CairoOf(dc);
    cairo_set_source_rgb(cr.get(), 0, 0.3, 0.8);
    cairo_set_line_width(cr.get(), 2.5);
    cairo_move_to(cr.get(), 2, 38);
    cairo_line_to(cr.get(), 37, 15);
    cairo_stroke(cr.get());
}

// Records a drawing on a 254-dpi reference with a frame of the whole side.
HENHMETAFILE Record(const Drawing& draw, int dpi = 254, LONG frameSide = kSideHundredths) {
    // The reference's resolution decides how the frame, given in 0.01 mm, maps to pixels. A failed
    // creation returns nullptr.
    Dib reference(1, 1);
    gdi::SetDcResolution(reference.dc(), dpi, dpi);
    const RECT frame{0, 0, frameSide, frameSide};
    HDC recorder = CreateEnhMetaFileW(reference.dc(), nullptr, &frame, nullptr);
    if (recorder == nullptr) return nullptr;
    draw(recorder);
    return CloseEnhMetaFile(recorder);
}

DWORD SizeOf(HENHMETAFILE metafile) {
    ENHMETAHEADER header{};
    // Returns 0 when the full header cannot be read, as with a deleted handle.
    if (GetEnhMetaFileHeader(metafile, sizeof header, &header) != sizeof header) return 0;
    return header.nBytes;
}

TEST(Metafile, PlaybackMatchesDrawingDirectly) {
    Dib direct(kSide, kSide);
    Dib played(kSide, kSide);
    ASSERT_TRUE(direct.ok() && played.ok());
    DrawMixedPage(direct.dc());
    HENHMETAFILE metafile = Record(DrawMixedPage);
    ASSERT_NE(metafile, nullptr);
    const RECT whole{0, 0, kSide, kSide};
    // Playing into the same 40 x 40 that the frame covers means no scaling, so every pixel must
    // match the direct drawing.
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, &whole));
    int differing = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) differing += direct.At(x, y) != played.At(x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(played.At(3, 4), RGB(200, 10, 10));
    EXPECT_TRUE(DeleteEnhMetaFile(metafile));
}

TEST(Metafile, PlaysScaledIntoTheRectangleThroughTheTargetTransform) {
    HENHMETAFILE metafile = Record([](HDC dc) { PatBlt(dc, 0, 0, 10, 20, BLACKNESS); });
    ASSERT_NE(metafile, nullptr);
    Dib target(kSide, kSide);
    ASSERT_TRUE(PatBlt(target.dc(), 0, 0, kSide, kSide, WHITENESS));
    ASSERT_TRUE(SetViewportOrgEx(target.dc(), 4, 0, nullptr));
    const RECT half{6, 10, 26, 30};  // 40 x 40 pixels into 20 x 20
    // The 400-hundredths frame is 40 pixels at 254 dpi, so playing it into 20 x 20 halves it.
    // Origin 4 puts the rectangle at device (10, 10) to (30, 30), so the 10 x 20 black block
    // becomes device x 10 to 14 and y 10 to 19.
    ASSERT_TRUE(PlayEnhMetaFile(target.dc(), metafile, &half));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool inside = x >= 10 && x < 15 && y >= 10 && y < 20;
            ASSERT_EQ(target.At(x, y), inside ? kBlack : kWhite) << x << "," << y;
        }
    }
    DeleteEnhMetaFile(metafile);
}

TEST(Metafile, HeaderDescribesFrameAndReference) {
    HENHMETAFILE metafile =
        Record([](HDC dc) { PatBlt(dc, 5, 6, 10, 10, BLACKNESS); }, 254, kSideHundredths);
    ENHMETAHEADER header{};
    // A null buffer with size 0 returns the header size.
    EXPECT_EQ(GetEnhMetaFileHeader(metafile, 0, nullptr), sizeof header);
    ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.iType, EMR_HEADER);
    EXPECT_EQ(header.dSignature, ENHMETA_SIGNATURE);
    // Frame and bounds are inclusive: the right edge is 399, and a fill from y 6 with height 10
    // has its bottom at 15.
    EXPECT_EQ(header.rclFrame.right, kSideHundredths - 1);
    EXPECT_EQ(header.rclBounds.left, 5);
    EXPECT_EQ(header.rclBounds.bottom, 15);
    EXPECT_GT(header.nBytes, sizeof header);
    DeleteEnhMetaFile(metafile);
}

// An A6-sized page at 300 dpi holding a photograph-like picture against one
// holding a few lines of text.
TEST(Metafile, SizeGrowsWithWhatWasRecordedAndRepeats) {
    // A6 is 105 mm wide.
    constexpr LONG kA6Width = 10500;  // 0.01 mm
    const Drawing picture = [](HDC dc) {
        Dib photo(600, 400);
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 600; ++x) {
                // Mixes x and y so that the colour changes from pixel to pixel.
                const unsigned noise = (x * 2654435761u) ^ (y * 40503u);
                photo.Set(x, y, RGB(BYTE(noise), BYTE(noise >> 8), BYTE(noise >> 16)));
            }
        }
        BitBlt(dc, 100, 100, 600, 400, photo.dc(), 0, 0, SRCCOPY);
    };
    const Drawing text = [](HDC dc) {
        gdi::CairoAccess cr = gdi::CairoOf(dc);
        cairo_set_font_size(cr.get(), 40);
        for (int line = 0; line < 5; ++line) {
            cairo_move_to(cr.get(), 100, 100 + line * 50);
            cairo_show_text(cr.get(), "Ms. Example, 12 Sample Street");
        }
    };
    HENHMETAFILE big = Record(picture, 300, kA6Width);
    HENHMETAFILE again = Record(picture, 300, kA6Width);
    HENHMETAFILE small = Record(text, 300, kA6Width);
    HENHMETAFILE empty = Record([](HDC) {}, 300, kA6Width);
    const DWORD bigBytes = SizeOf(big);
    // The size must exceed 1.5 bytes per pixel of the 600 x 400 picture, and recording the same
    // drawing twice must give the same size.
    EXPECT_GT(bigBytes, 600u * 400u * 3u / 2u);
    EXPECT_EQ(SizeOf(again), bigBytes);
    EXPECT_LT(SizeOf(small), bigBytes / 20);
    EXPECT_LT(SizeOf(empty), SizeOf(small));
    for (HENHMETAFILE metafile : {big, again, small, empty}) DeleteEnhMetaFile(metafile);
    // cairo keeps the text's font for the process; let go of it so that the
    // leak check sees only what this layer holds.
    cairo_debug_reset_static_data();
}

TEST(Metafile, HandlesAreRefusedOnceGone) {
    Dib target(4, 4);
    HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(PatBlt(recorder, 0, 0, 2, 2, BLACKNESS));
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    ASSERT_NE(metafile, nullptr);
    // After closing, the recorder handle is gone: DeleteDC and a second close both fail, and
    // DeleteObject does not accept a metafile.
    EXPECT_FALSE(DeleteDC(recorder));  // closed with the recording
    EXPECT_EQ(CloseEnhMetaFile(recorder), nullptr);
    EXPECT_FALSE(DeleteObject(metafile));
    const RECT whole{0, 0, 4, 4};
    ASSERT_TRUE(PlayEnhMetaFile(target.dc(), metafile, &whole));
    EXPECT_EQ(target.At(3, 3), kBlack);  // the picture is what was drawn: 2 x 2 onto 4 x 4
    ASSERT_TRUE(DeleteEnhMetaFile(metafile));
    EXPECT_FALSE(DeleteEnhMetaFile(metafile));
    // Once deleted, the metafile handle is refused everywhere, and playback sets
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(PlayEnhMetaFile(target.dc(), metafile, &whole));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetEnhMetaFileHeader(metafile, 0, nullptr), 0u);
    // Only memory metafiles, on a live reference, with a frame that has an area.
    const RECT flat{0, 0, 100, 0};
    EXPECT_EQ(CreateEnhMetaFileW(nullptr, u"picture.emf", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateEnhMetaFileW(nullptr, nullptr, &flat, nullptr), nullptr);
    EXPECT_EQ(CreateEnhMetaFileW(recorder, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CloseEnhMetaFile(target.dc()), nullptr);  // not a recording
}

}  // namespace
