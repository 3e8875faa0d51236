// The private block: the marker search and the commands to the driver.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fixture.h"
#include "kelvoblock/block.h"
#include "spooler/printdc.h"

namespace printopts_test {
namespace {

// With dmSize 220 and 200 extra bytes, the record ends at 420, so a 100-byte block must start by
// 320. The search begins at dmSize, so markers before it are ignored.
TEST(PrivateBlockTest, TheFirstMarkerWhoseBlockFitsWhole) {
    const struct {
        const char* what;
        WORD dmSize;
        WORD extra;
        std::vector<std::size_t> markers;
        long found;  // offset, or -1
    } cases[] = {
        {"no driver part", 220, 0, {}, -1},
        {"marker at the start", 220, 200, {220}, 220},
        {"odd offset", 220, 200, {301}, 301},
        {"block ends at the record's end", 220, 200, {320}, 320},
        {"block crosses the end", 220, 200, {321}, -1},
        {"marker ends at the end", 220, 200, {408}, -1},
        {"the first of two", 220, 300, {241, 333}, 241},
        {"too short for a block", 220, 99, {220}, -1},
        {"larger dmSize: searched from dmSize", 240, 200, {230, 250}, 250},
        {"larger dmSize: block ends with the record", 240, 200, {340}, 340},
        {"before the window", 220, 200, {200}, -1},
        {"dmSize short of the standard part", 200, 200, {300}, -1},
        // A block there would overwrite the record's own sizes.
        {"dmSize inside the size fields", 0, 256, {20}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = Record(c.dmSize, c.extra, c.markers);
        BYTE* found = Kelvo_GetPrivateAddress(reinterpret_cast<DEVMODEW*>(bytes.data()));
        // Offsets are measured from the record's start, and -1 stands for no block.
        EXPECT_EQ(found == nullptr ? -1 : found - bytes.data(), c.found);
    }
    // A null DEVMODE gives null without any search.
    EXPECT_EQ(Kelvo_GetPrivateAddress(nullptr), nullptr);
}

class ChannelTest : public PrinterTest {};

TEST_F(ChannelTest, SetAccessTypeAtEachLevel) {
    const struct {
        const WCHAR* printer;
        short level;
        bool accepted;
    } cases[] = {
        {kQs, 1, true},       {kQs, 2, true},       {kQs, 3, true},  {kRefusing, 3, false},
        {kRefusing, 2, true}, {kRefusing, 1, true}, {kQs, 0, false}, {kQs, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // The QS driver accepts access kind 4 at levels 1 to 3. Levels 0 and 4, and level 3 on the
        // refusing printer, come back with the error flag set and record (9, 8).
        EXPECT_EQ(Kelvo_SetAccessType(c.printer, 4, c.level), c.accepted);
        EXPECT_EQ(Error(), c.accepted ? std::make_pair(DWORD{0}, DWORD{0})
                                      : std::make_pair(DWORD{9}, DWORD{8}));
        // No printer handle stays open after an exchange, whether it succeeded or not.
        EXPECT_EQ(OpenPrinterHandles(), 0);
    }
}

TEST_F(ChannelTest, CompositionAtEachLevel) {
    // The QS family's driver: target 1, code 310 (0x136).
    const struct {
        int level;
        int size;
    } cases[] = {{1, 9}, {2, 11}, {3, 14}, {0, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        void* buffer = nullptr;
        int size = 0;
        ASSERT_TRUE(Kelvo_GetComposition(kQs, &buffer, &size, c.level));
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(size, c.size);
        std::vector<BYTE> answer(static_cast<BYTE*>(buffer), static_cast<BYTE*>(buffer) + size);
        std::free(buffer);
        // Byte 1 holds 1 and bytes 10 and 11 hold 310 little-endian; the shorter answers are the
        // same bytes cut to their size.
        std::vector<BYTE> expected = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x36, 0x01, 0, 0};
        expected.resize(static_cast<std::size_t>(c.size));
        EXPECT_EQ(answer, expected);
        EXPECT_EQ(OpenPrinterHandles(), 0);
    }
}

TEST_F(ChannelTest, ExchangeFailures) {
    // Sentinel values that any write on failure would change.
    void* buffer = reinterpret_cast<void*>(0x1);
    int size = -5;
    // An unknown printer cannot be read; the PDF driver's printer has no block.
    EXPECT_FALSE(Kelvo_SetAccessType(u"No Such Printer", 4, 3));
    // Kelvo_Initialize fails for the unknown name, and Exchange overwrites its system error with
    // the library pair (9, 7).
    EXPECT_EQ(Error(), std::make_pair(DWORD{9}, DWORD{7}));
    EXPECT_FALSE(Kelvo_GetComposition(kPdf, &buffer, &size, 3));
    // The PDF printer's DEVMODE holds no marker, so the exchange stops at the first block search
    // and records (9, 2).
    EXPECT_EQ(Error(), std::make_pair(DWORD{9}, DWORD{2}));
    EXPECT_FALSE(Kelvo_SetAccessType(kPdf, 4, 3));
    EXPECT_EQ(Error(), std::make_pair(DWORD{9}, DWORD{2}));
    // Nothing is written to the caller's buffer and size on failure.
    EXPECT_EQ(buffer, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(size, -5);
    EXPECT_EQ(OpenPrinterHandles(), 0);
}

TEST_F(ChannelTest, AnExchangeEndsThePrinterThatWasCurrent) {
    PRINTER_INFO_2W* info = Kelvo_Initialize(kQs);
    ASSERT_NE(info, nullptr);
    // The exchange calls Kelvo_Initialize for kQs again, which closes the test's printer handle
    // and makes its own handle current; its Kelvo_Finalize then closes that one.
    EXPECT_TRUE(Kelvo_SetAccessType(kQs, 3, 3));
    EXPECT_EQ(OpenPrinterHandles(), 0);
    EXPECT_FALSE(Kelvo_Finalize(info));  // freed; no printer was left current
}

TEST_F(ChannelTest, PageDataGoesIntoTheBlockAndResetsTheDeviceContext) {
    PRINTER_INFO_2W* info = Kelvo_Initialize(kQs);
    ASSERT_NE(info, nullptr);
    HDC dc = Kelvo_CreateDC(info);
    ASSERT_NE(dc, nullptr);
    DEVMODEW* dm = Kelvo_GetDevMode(info);
    BYTE* block = Kelvo_GetPrivateAddress(dm);
    ASSERT_NE(block, nullptr);
    // Bytes 12 to 99 are filled with 0x77 so the test can see which bytes each call writes.
    std::memset(block + 12, 0x77, 100 - 12);

    EXPECT_EQ(Kelvo_PbSetReady(dc, dm, 0x1234, 4), dc);
    // The value goes in at bytes 14 and 15, low byte first, and the command at byte 16.
    EXPECT_EQ(block[14] | (block[15] << 8), 0x1234);
    EXPECT_EQ(block[16], 4);
    // Bytes 19 and 51 keep 0x77 because only bytes 20 to 50 are zeroed.
    EXPECT_EQ(block[19], 0x77);
    for (int i = 20; i <= 50; ++i) EXPECT_EQ(block[i], 0) << i;
    EXPECT_EQ(block[51], 0x77);

    KELVOPAGEINFO page;
    for (std::size_t i = 0; i < sizeof(page); ++i) reinterpret_cast<BYTE*>(&page)[i] = BYTE(i + 1);
    // A5 paper in the DEVMODE: the reset gives the device context that page.
    dm->dmPaperSize = DMPAPER_A5;
    EXPECT_EQ(Kelvo_PbSetPageInfo(dc, dm, &page), dc);
    // The page data starts at byte 50, the last byte that Kelvo_PbSetReady zeroes.
    EXPECT_EQ(std::memcmp(block + 50, &page, sizeof(page)), 0);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3496);  // 148 mm at 600 dpi
    // A null page records (9, 4) and returns null without resetting the device context.
    EXPECT_EQ(Kelvo_PbSetPageInfo(dc, dm, nullptr), nullptr);
    EXPECT_EQ(Error(), std::make_pair(DWORD{9}, DWORD{4}));

    std::vector<BYTE> plain = Record(220, 0, {});
    auto* noBlock = reinterpret_cast<DEVMODEW*>(plain.data());
    // A bare 220-byte record has no driver part, so both calls stop at the block search with (9,
    // 7).
    EXPECT_EQ(Kelvo_PbSetReady(dc, noBlock, 1, 1), nullptr);
    EXPECT_EQ(Error(), std::make_pair(DWORD{9}, DWORD{7}));
    EXPECT_EQ(Kelvo_PbSetPageInfo(dc, noBlock, &page), nullptr);
    EXPECT_EQ(Error(), std::make_pair(DWORD{9}, DWORD{7}));

    EXPECT_TRUE(Kelvo_DeleteDC(dc));
    // Returns true here because no exchange has run since Kelvo_Initialize, so the printer is
    // still current.
    EXPECT_TRUE(Kelvo_Finalize(info));
}

}  // namespace
}  // namespace printopts_test
