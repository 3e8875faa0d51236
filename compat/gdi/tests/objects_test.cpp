/*
 * Tests DIB sections made in memory and over files, handle checks, the rule that a bitmap is
 * selected in one device context at a time, and GetDeviceCaps. Header32 builds a 32-bit BI_RGB
 * header, and the refusal cases change one of its fields at a time. The file tests use a temporary
 * file or a memfd with pixels at offset 56, reading pixel words both through the bits pointer and
 * through the descriptor. Page-fault counts from getrusage show whether a section over bytes
 * already shown reuses its earlier view.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gdi/blit.h"
#include "gdi/cairo.h"
#include "testsupport/dib.h"
#include "win32/unique_fd.h"

namespace {

using gditest::Dib;

using gditest::kBlack;
using gditest::kRed;

// A positive height makes the header bottom-up. Planes is 1, the bit count is 32, compression is
// BI_RGB and every other field is zero.
BITMAPINFO Header32(LONG width, LONG height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

TEST(DibSection, RowsLieInMemoryAsTheHeightSignSays) {
    for (const bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        Dib dib(4, 3, bottomUp);
        ASSERT_TRUE(dib.ok());
        EXPECT_EQ(dib.Word(0, 0), 0u);  // pixels start zeroed
        HBRUSH red = CreateSolidBrush(kRed);
        const RECT topRow{1, 0, 3, 1};
        ASSERT_NE(FillRect(dib.dc(), &topRow, red), 0);
        DeleteObject(red);
        // Word takes a memory row: in a bottom-up bitmap with 3 rows the top row is stored last,
        // in row 2.
        const int memoryRow = bottomUp ? 2 : 0;
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t want = (x == 1 || x == 2) ? 0x00FF0000u : 0u;
            // Red sits in bits 16 to 23 of a pixel word, and the mask leaves out the top byte.
            EXPECT_EQ(dib.Word(memoryRow, x) & 0x00FFFFFFu, want) << "x " << x;
            EXPECT_EQ(dib.Word(1, x) & 0x00FFFFFFu, 0u) << "x " << x;
        }
    }
}

TEST(DibSection, PixelsWrittenThroughTheBitsAreSeenByLaterDrawing) {
    Dib src(2, 2, true);
    Dib dst(2, 2);
    ASSERT_TRUE(src.ok() && dst.ok());
    src.Set(1, 0, RGB(10, 20, 30));
    // src(1, 0) is in the top row, which the bottom-up source stores last, and the copy must carry
    // it over.
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.At(1, 0), RGB(10, 20, 30));
    EXPECT_EQ(dst.At(0, 1), kBlack);
}

TEST(DibSection, RefusesLayoutsItCannotHold) {
    struct Case {
        const char* what;
        BITMAPINFO info;
        UINT usage;
        HANDLE section;
        DWORD error;
    };
    // Starts from a valid 4 x 4 header and changes one field, so each case fails for a single
    // reason.
    auto with = [](auto change) {
        BITMAPINFO info = Header32(4, 4);
        change(info.bmiHeader);
        return info;
    };
    int mapping = 0;
    const Case cases[] = {
        {"24 bits", with([](auto& h) { h.biBitCount = 24; }), DIB_RGB_COLORS, nullptr,
         ERROR_INVALID_PARAMETER},
        {"bit fields", with([](auto& h) { h.biCompression = 3; }), DIB_RGB_COLORS, nullptr,
         ERROR_INVALID_PARAMETER},
        {"two planes", with([](auto& h) { h.biPlanes = 2; }), DIB_RGB_COLORS, nullptr,
         ERROR_INVALID_PARAMETER},
        {"zero height", with([](auto& h) { h.biHeight = 0; }), DIB_RGB_COLORS, nullptr,
         ERROR_INVALID_PARAMETER},
        {"negative width", with([](auto& h) { h.biWidth = -4; }), DIB_RGB_COLORS, nullptr,
         ERROR_INVALID_PARAMETER},
        {"too large", with([](auto& h) { h.biWidth = 40000; }), DIB_RGB_COLORS, nullptr,
         ERROR_INVALID_PARAMETER},
        {"short header", with([](auto& h) { h.biSize = 12; }), DIB_RGB_COLORS, nullptr,
         ERROR_INVALID_PARAMETER},
        {"palette colours", Header32(4, 4), 1, nullptr, ERROR_INVALID_PARAMETER},
        {"file section", Header32(4, 4), DIB_RGB_COLORS, &mapping, ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // bits starts out pointing at mapping, so the check below can see that the call reset it
        // to nullptr.
        void* bits = &mapping;
        SetLastError(0);
        EXPECT_EQ(CreateDIBSection(nullptr, &c.info, c.usage, &bits, c.section, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

// A bottom-up 2 x 2 section at offset 56 of a file: drawing reaches the
// file, the file's bytes show in the bitmap, and the view outlives the
// descriptor.
TEST(DibSection, OnAFileSharesItsPixelsWithTheFile) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    // 72 bytes: the 2 x 2 pixels need 16 bytes after the 56-byte offset.
    ASSERT_EQ(::ftruncate(fd, 56 + 16), 0);
    const std::uint32_t seeded = 0x00112233u;  // bottom row, first pixel
    ASSERT_EQ(::pwrite(fd, &seeded, 4, 56), 4);
    const BITMAPINFO info = Header32(2, 2);
    void* bits = nullptr;
    HBITMAP bitmap = gdi::CreateFileDIBSection(&info, fd, 56, &bits);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(*static_cast<std::uint32_t*>(bits), seeded);
    std::fclose(file);  // the descriptor goes, the view stays
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT topRow{0, 0, 2, 1};
    ASSERT_NE(FillRect(dc, &topRow, red), 0);
    // The top row lies last in a bottom-up bitmap.
    EXPECT_EQ(static_cast<std::uint32_t*>(bits)[2] & 0x00FFFFFFu, 0x00FF0000u);
    // The bottom row, at word 0, keeps the seeded bytes.
    EXPECT_EQ(static_cast<std::uint32_t*>(bits)[0], seeded);
    SelectObject(dc, previous);
    DeleteObject(red);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
}

// The page faults of this thread so far.
long PageFaults() {
    rusage usage{};
    // RUSAGE_THREAD counts the calling thread only, so faults from other threads do not mix in.
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// A section over the bytes of a file that an earlier section showed is
// drawn into without a fault for each page (the view let go is kept for
// it); one over another file of the same size shows that file.
TEST(DibSection, OnAFileShownBeforeCostsNoFaultForEachPage) {
    constexpr LONG kSide = 256;  // 64 pages of pixels
    // 256 x 256 x 4 = 262144 bytes, which is 64 pages of 4096. The limit below is a quarter of the
    // page count, 16 faults.
    constexpr std::size_t kBytes = std::size_t{kSide} * kSide * 4;
    const BITMAPINFO info = Header32(kSide, kSide);
    const win32::UniqueFd file(::memfd_create("page", MFD_CLOEXEC));
    const win32::UniqueFd another(::memfd_create("page", MFD_CLOEXEC));
    ASSERT_EQ(::ftruncate(file.get(), 56 + kBytes), 0);
    ASSERT_EQ(::ftruncate(another.get(), 56 + kBytes), 0);
    void* bits = nullptr;
    HBITMAP first = gdi::CreateFileDIBSection(&info, file.get(), 56, &bits);
    ASSERT_NE(first, nullptr);
    // Fills every pixel byte with 0x11 through the first view before that view is deleted.
    std::memset(bits, 0x11, kBytes);
    EXPECT_TRUE(DeleteObject(first));

    const long before = PageFaults();
    HBITMAP second = gdi::CreateFileDIBSection(&info, file.get(), 56, &bits);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(bits)[kBytes - 1], 0x11);
    std::memset(bits, 0x22, kBytes);
    EXPECT_LT(PageFaults() - before, static_cast<long>(kBytes / 4096 / 4));
    unsigned char last = 0;
    // pread shows that the 0x22 written through the view reached the file.
    ASSERT_EQ(::pread(file.get(), &last, 1, static_cast<off_t>(56 + kBytes - 1)), 1);
    EXPECT_EQ(last, 0x22);
    EXPECT_TRUE(DeleteObject(second));

    HBITMAP third = gdi::CreateFileDIBSection(&info, another.get(), 56, &bits);
    ASSERT_NE(third, nullptr);
    // another has the same size and offset but its bytes are zero, so the section shows that file
    // and not the earlier view's contents.
    EXPECT_EQ(static_cast<unsigned char*>(bits)[0], 0);
    EXPECT_TRUE(DeleteObject(third));
}

TEST(DibSection, OnAFileRefusesAFileShorterThanItsPixels) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // 71 bytes leave 15 after the offset, one short of the 16 that 2 x 2 pixels need.
    ASSERT_EQ(::ftruncate(fileno(file), 56 + 15), 0);
    const BITMAPINFO info = Header32(2, 2);
    int sentinel = 0;
    void* bits = &sentinel;
    SetLastError(0);
    EXPECT_EQ(gdi::CreateFileDIBSection(&info, fileno(file), 56, &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A negative descriptor is refused as well. These calls pass no bits pointer.
    EXPECT_EQ(gdi::CreateFileDIBSection(&info, -1, 0, nullptr), nullptr);
    EXPECT_EQ(gdi::CreateFileDIBSection(&info, fileno(file), 2, nullptr), nullptr);  // unaligned
    std::fclose(file);
}

TEST(Handles, DeletedAndMismatchedHandlesFailCleanly) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(kRed);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(brush, nullptr);

    SetLastError(0);
    // A brush passed as a device context fails with ERROR_INVALID_HANDLE.
    EXPECT_EQ(GetDeviceCaps(reinterpret_cast<HDC>(brush), LOGPIXELSX), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(DeleteObject(dc));  // a device context goes with DeleteDC
    // A null rectangle makes FillRect return 0.
    EXPECT_EQ(FillRect(dc, nullptr, brush), 0);

    ASSERT_TRUE(DeleteObject(brush));
    ASSERT_TRUE(DeleteDC(dc));
    HDC live = CreateCompatibleDC(nullptr);
    const RECT rect{0, 0, 1, 1};
    struct Call {
        const char* what;
        bool failed;
    };
    SetLastError(0);
    // The braced list runs its calls in order on the deleted dc and brush, using live wherever a
    // valid context is needed. The error check afterwards sees what the last of these calls left
    // behind.
    const Call calls[] = {
        {"DeleteDC", !DeleteDC(dc)},
        {"DeleteObject", !DeleteObject(brush)},
        {"GetDeviceCaps", GetDeviceCaps(dc, HORZRES) == 0},
        {"SelectObject", SelectObject(live, brush) == nullptr},
        {"FillRect", FillRect(live, &rect, brush) == 0},
        {"PatBlt", !PatBlt(dc, 0, 0, 1, 1, PATCOPY)},
        {"SaveDC", SaveDC(dc) == 0},
        {"CreateCompatibleDC", CreateCompatibleDC(dc) == nullptr},
        {"CairoOf", !gdi::CairoOf(dc)},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.what);
        EXPECT_TRUE(call.failed);
    }
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DeleteDC(live);
}

TEST(Handles, ABitmapLivesInOneDeviceContextAtATime) {
    Dib first(8, 8);
    ASSERT_TRUE(first.ok());
    HDC second = CreateCompatibleDC(nullptr);
    // The Dib's bitmap is selected in its own context, so another context cannot take it and it
    // cannot be deleted.
    EXPECT_EQ(SelectObject(second, first.bitmap()), nullptr);
    EXPECT_FALSE(DeleteObject(first.bitmap()));
    // Selecting it again where it already is succeeds.
    EXPECT_EQ(SelectObject(first.dc(), first.bitmap()), first.bitmap());

    HBITMAP own = CreateCompatibleBitmap(second, 3, 2);
    ASSERT_NE(own, nullptr);
    // The stock bitmap returned here is the same handle that third gives back below. HORZRES then
    // follows the selected 3 x 2 bitmap.
    HGDIOBJ stock = SelectObject(second, own);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(GetDeviceCaps(second, HORZRES), 3);
    // Deleting the device context frees its bitmap for other uses.
    ASSERT_TRUE(DeleteDC(second));
    HDC third = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(third, own), stock);
    EXPECT_EQ(SelectObject(third, stock), own);
    EXPECT_TRUE(DeleteObject(own));
    EXPECT_TRUE(DeleteObject(stock));  // stock objects stay
    EXPECT_EQ(SelectObject(third, stock), stock);
    DeleteDC(third);
}

TEST(DeviceCaps, ReportTheSurfaceAndTheResolution) {
    Dib dib(200, 100);
    ASSERT_TRUE(dib.ok());
    // X and Y resolutions are set separately. The size values come from the 200 x 100 bitmap, with
    // no physical offset.
    ASSERT_TRUE(gdi::SetDcResolution(dib.dc(), 300, 600));
    const std::pair<int, int> caps[] = {
        {LOGPIXELSX, 300},    {LOGPIXELSY, 600},    {HORZRES, 200},
        {VERTRES, 100},       {PHYSICALWIDTH, 200}, {PHYSICALHEIGHT, 100},
        {PHYSICALOFFSETX, 0}, {PHYSICALOFFSETY, 0}, {BITSPIXEL, 32},
    };
    for (const auto& [index, want] : caps) {
        EXPECT_EQ(GetDeviceCaps(dib.dc(), index), want) << "index " << index;
    }
    // A compatible context inherits both resolutions.
    HDC compatible = CreateCompatibleDC(dib.dc());
    EXPECT_EQ(GetDeviceCaps(compatible, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(compatible, LOGPIXELSY), 600);
    EXPECT_EQ(GetDeviceCaps(compatible, HORZRES), 1);  // the default bitmap
    DeleteDC(compatible);
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    // A zero resolution is refused, and the context keeps its 96.
    EXPECT_FALSE(gdi::SetDcResolution(screen, 0, 96));
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    DeleteDC(screen);
}

}  // namespace
