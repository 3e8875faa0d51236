// The private block search, the page-image size limit, the mark texts and the
// two settings layouts written into the working DEVMODE.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kelvoblock/block.h"
#include "printing/controller/driver_codes.h"
#include "printing/controller/page_settings.h"
#include "win32/profile.h"

using namespace piececore;

namespace {

// A working DEVMODE of dmSize + dmDriverExtra bytes, the driver bytes filled
// with a pattern.
class WorkingDevMode {
public:
    // The record is held in 32-bit words so the DEVMODEW cast is aligned, and every byte starts as
    // the fill word. The count rounds the record up to whole words and adds one spare word past
    // dmSize + dmDriverExtra. For example, 220 + 150 = 370 bytes gives (373 / 4) + 1 = 94 words,
    // or 376 bytes.
    WorkingDevMode(WORD size, WORD extra) : m_words((size + extra + 3) / 4 + 1, 0xA5A5A5A5U) {
        dm()->dmSize = size;
        dm()->dmDriverExtra = extra;
    }
    // Only dmSize and dmDriverExtra are set. Every other header field keeps the fill pattern, so
    // the code under test may read nothing else from the header.
    DEVMODEW* dm() { return reinterpret_cast<DEVMODEW*>(m_words.data()); }
    BYTE* bytes() { return reinterpret_cast<BYTE*>(m_words.data()); }
    // There is no bounds check: each offset a test passes must leave room for KELVO_MARKER_SIZE
    // bytes inside the buffer.
    void PutMarker(std::size_t at) { std::memcpy(bytes() + at, KELVO_MARKER, KELVO_MARKER_SIZE); }
    // memcpy allows any byte offset, aligned or not, and reads the value in the host's byte order.
    std::uint32_t U32(std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, bytes() + at, 4);
        return v;
    }

private:
    std::vector<std::uint32_t> m_words;
};

// A block is found only when it lies wholly inside the driver bytes, which run from dmSize to
// dmSize + dmDriverExtra. It needs no alignment (221 is accepted). With 220 + 150 = 370, a marker
// at 270 is accepted and one at 271 is not, so the block takes 100 bytes. With 240 + 120 = 360,
// 260 is the last accepted start. A marker below dmSize, such as 224 when dmSize is 240, is
// ignored. Of two markers, the lower address wins.
TEST(FindControllerBlock, SearchesTheDriverBytesForAWholeBlock) {
    EXPECT_EQ(FindControllerBlock(nullptr), nullptr);
    struct Case {
        const char* what;
        WORD size;
        WORD extra;
        std::vector<std::size_t> markers;
        long expected;  // offset of the block, -1 none
    };
    const Case cases[] = {
        {"no driver bytes", 220, 0, {}, -1},
        {"marker at an odd byte", 220, 200, {221}, 221},
        {"block ends at the record's end", 220, 150, {270}, 270},
        {"marker fits, block does not", 220, 150, {271}, -1},
        {"first of two markers", 220, 300, {300, 240}, 240},
        {"searched from dmSize, not 220", 240, 300, {224, 250}, 250},
        {"larger dmSize: block ends with the driver bytes", 240, 120, {260}, 260},
        {"larger dmSize: block crosses their end", 240, 120, {261}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingDevMode mode(c.size, c.extra);
        for (std::size_t at : c.markers) mode.PutMarker(at);
        BYTE* block = FindControllerBlock(mode.dm());
        if (c.expected < 0) {
            EXPECT_EQ(block, nullptr);
        } else {
            EXPECT_EQ(block, mode.bytes() + c.expected);
        }
    }
}

// Any resolution up to 300 dpi gives the 300 dpi size, and anything above gives the 600 dpi size.
// For paper 1 (DMPAPER_LETTER), 8.5 x 11 in at 300 dpi is 2550 x 3300 pixels at 3 bytes each,
// which is 25,245,000. At 600 dpi it is four times that, 100,980,000. Paper 0 gets the same values
// as paper 263.
TEST(PageBitmapBytes, IsA24BitSheetAt300Or600Dpi) {
    struct Case {
        int paper;
        unsigned int low;
        unsigned int high;
    };
    const Case cases[] = {
        {9, 26099520, 104419128},   {13, 19575750, 78297687},   {1, 25245000, 100980000},
        {5, 32130000, 128520000},   {261, 28862976, 115451904}, {262, 38126208, 152504832},
        {263, 30100560, 120402240}, {0, 30100560, 120402240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        EXPECT_EQ(PageBitmapBytes(c.paper, 300.0), c.low);
        EXPECT_EQ(PageBitmapBytes(c.paper, 72.0), c.low);
        EXPECT_EQ(PageBitmapBytes(c.paper, 300.5), c.high);
    }
}

// Without the profile entry, the limit equals PageBitmapBytes for the paper and resolution: 9 at
// 600 gives 104419128, and 262 at 300 gives 38126208. When the entry is present, its number is
// used for any paper. The final write with a null value deletes the entry, so later tests see the
// default again.
TEST(EmfMaxSize, TheProfileEntryReplacesTheDefaultForEveryPaper) {
    EXPECT_EQ(EmfMaxSize(9, 600), 104419128U);
    ASSERT_TRUE(WriteProfileStringW(u"Printing", u"EmfMaxSize", u"5000000"));
    EXPECT_EQ(EmfMaxSize(9, 600), 5000000U);
    EXPECT_EQ(EmfMaxSize(262, 300), 5000000U);
    ASSERT_TRUE(WriteProfileStringW(u"Printing", u"EmfMaxSize", nullptr));
    EXPECT_EQ(EmfMaxSize(262, 300), 38126208U);
}

// markTexts holds one map per mail, indexed by the mail number, and a mark is looked up under the
// key mark + 1. Mark 0 on mail 0 reads key 1, "first". Mark -1 reads key 0, which is absent. Mail
// -1 and mail 2 have no map, and each of these cases yields null.
TEST(GetMarkTextForMail, LooksUpTheMailsMapByMarkValuePlusOne) {
    PrintContext context;
    context.attribute.markTexts = {{{1, u"first"}, {2, u"second"}}, {{3, u"third"}}};
    struct Case {
        int mark;
        int mail;
        const WCHAR* expected;
    };
    const Case cases[] = {
        {0, 0, u"first"}, {1, 0, u"second"}, {-1, 0, nullptr},
        {0, -1, nullptr}, {0, 2, nullptr},  // no map for the mail
        {0, 1, nullptr},                    // key 1 missing
        {2, 1, nullptr},                    // key 3 exists, but the map has fewer than 3 entries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mark << "/" << c.mail);
        // The out value is seeded with a non-null text, so a miss must actively write null rather
        // than leave the caller's pointer as it was.
        const WCHAR* text = u"stale";
        GetMarkTextForMail(context, c.mark, c.mail, &text);
        if (c.expected == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::u16string(text), c.expected);
        }
    }
    // None of the lookups, including the missing keys, added a map or an entry.
    EXPECT_EQ(context.attribute.markTexts.size(), 2U);
    EXPECT_EQ(context.attribute.markTexts[1].size(), 1U);
}

// Unlike the mark lookup, a page with no tray entry gets one: page 3 returns tray 0 and is then
// present in pageTrays. Trays 0 to 4 each get a distinct source, while tray 5 and tray -1 get the
// same one.
TEST(EnclosurePageTray, AddsAMissingEntryAndMapsTheSource) {
    PrintAttribute attribute{};
    attribute.pageTrays = {{2, 4}};
    EXPECT_EQ(EnclosurePageTray(attribute, 2), 4);
    EXPECT_EQ(EnclosurePageTray(attribute, 3), 0);
    EXPECT_EQ(attribute.pageTrays.count(3), 1U);
    const std::pair<int, SHORT> sources[] = {{0, 15},  {1, 258}, {2, 259}, {3, 260},
                                             {4, 257}, {5, 261}, {-1, 261}};
    for (const auto& [tray, source] : sources) EXPECT_EQ(TraySource(tray), source) << tray;
}

// A block of page settings inside a filled buffer.
struct Block {
    // The 0xEE fill shows every byte a writer did not touch. Bytes 14 and 15 stand for values that
    // were already in the block before Begin, and Begin must keep them.
    Block() {
        std::memset(bytes, 0xEE, sizeof(bytes));
        bytes[14] = 3;
        bytes[15] = 0;
    }
    // The bytes are assembled little-endian whatever the host's order. The top byte is cast first
    // so that shifting it by 24 cannot reach the sign bit of an int.
    std::uint32_t U32(int at) const {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    }
    BYTE bytes[100];
};

// This is a baseline with every option inside its range. Each case of the out-of-range test
// changes exactly one field of it.
PrintAttribute Options() {
    PrintAttribute a{};
    a.printMode = 2;
    a.controllerOption1568 = 1;
    a.controllerOption1572 = 2;
    a.controllerOption1584 = 1;
    a.controllerOption1588 = 2;
    a.controllerOption1592 = 3;
    a.controllerOption1596 = 1;
    a.controllerOption1600 = 4;
    a.controllerOption1604 = 0;
    a.duplex = DUPLEXTYPE(2);
    a.paper.code = PAPERSIZETYPE_LETTER;
    a.envelopePaper.code = PAPERSIZETYPE_ENVELOPE_243X296;
    a.firstPageTray = 5;
    a.envelopeTray = 6;
    a.media = 6;
    a.controllerOption1788 = 2;
    return a;
}

// Begin puts the command 4 at byte 16, fills the option bytes from 49 to 69, and zeroes the seven
// counters at 20 to 44 along with the spare bytes up to 71. The block it writes therefore ends at
// 71. Byte 68 takes 0xFD when option 1604 is 0.
TEST(PageSettingsWriter, BeginWritesTheCommandAndTheOptions) {
    Block block;
    PageSettingsWriter(block.bytes, ControllerFamily::QS).Begin(Options());
    EXPECT_EQ(block.bytes[14], 3);  // left from the access exchanges
    EXPECT_EQ(block.bytes[16], 4);
    const std::pair<int, int> expected[] = {
        {49, 2}, {50, 1}, {51, 1}, {53, 2}, {54, 2}, {55, 2}, {56, 0},    {57, 5}, {59, 1},
        {60, 0}, {63, 1}, {64, 2}, {65, 0}, {66, 1}, {67, 2}, {68, 0xFD}, {69, 6},
    };
    for (const auto& [offset, value] : expected) EXPECT_EQ(block.bytes[offset], value) << offset;
    for (int offset : {20, 24, 28, 32, 36, 40, 44}) EXPECT_EQ(block.U32(offset), 0U) << offset;
    for (int offset : {48, 52, 61, 62, 70, 71}) EXPECT_EQ(block.bytes[offset], 0) << offset;
    EXPECT_EQ(block.bytes[72], 0xEE);
}

// Each case starts from Options(), changes one field through its lambda, and checks a single byte.
// An out-of-range value writes 0, and the family changes the result. Option 1600 at 5 gives byte
// 67 = 5 and byte 66 = 0 for QT, but 67 = 0 and 66 = 1 for QS. For option 1604, 3 gives 0, 6 gives
// 3 and 7 gives 0.
TEST(PageSettingsWriter, FamilyAndOutOfRangeOptions) {
    struct Case {
        const char* what;
        ControllerFamily family;
        void (*set)(PrintAttribute&);
        int offset;
        int value;
    };
    const Case cases[] = {
        {"QT 1600=5: 67", ControllerFamily::QT,
         [](PrintAttribute& a) { a.controllerOption1600 = 5; }, 67, 5},
        {"QT 1600=5: 66", ControllerFamily::QT,
         [](PrintAttribute& a) { a.controllerOption1600 = 5; }, 66, 0},
        {"QS 1600=5: 67", ControllerFamily::QS,
         [](PrintAttribute& a) { a.controllerOption1600 = 5; }, 67, 0},
        {"QS 1600=5: 66", ControllerFamily::QS,
         [](PrintAttribute& a) { a.controllerOption1600 = 5; }, 66, 1},
        {"1600=1", ControllerFamily::QS, [](PrintAttribute& a) { a.controllerOption1600 = 1; }, 67,
         3},
        {"QT 1788=2", ControllerFamily::QT, [](PrintAttribute&) {}, 63, 1},
        {"QT 1788=0", ControllerFamily::QT, [](PrintAttribute& a) { a.controllerOption1788 = 0; },
         63, 0},
        {"QT 1788=7", ControllerFamily::QT, [](PrintAttribute& a) { a.controllerOption1788 = 7; },
         63, 2},
        {"1604=3", ControllerFamily::QS, [](PrintAttribute& a) { a.controllerOption1604 = 3; }, 68,
         0},
        {"1604=6", ControllerFamily::QS, [](PrintAttribute& a) { a.controllerOption1604 = 6; }, 68,
         3},
        {"1604=7", ControllerFamily::QS, [](PrintAttribute& a) { a.controllerOption1604 = 7; }, 68,
         0},
        {"media 5", ControllerFamily::QS, [](PrintAttribute& a) { a.media = 5; }, 69, 0},
        {"duplex 3", ControllerFamily::QS, [](PrintAttribute& a) { a.duplex = DUPLEXTYPE(3); }, 49,
         0},
        {"print mode 5", ControllerFamily::QS, [](PrintAttribute& a) { a.printMode = 5; }, 53, 0},
        {"unknown paper", ControllerFamily::QS,
         [](PrintAttribute& a) { a.paper.code = PAPERSIZETYPE(0); }, 55, 0},
        {"unknown envelope", ControllerFamily::QS,
         [](PrintAttribute& a) { a.envelopePaper.code = PAPERSIZETYPE(0); }, 54, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintAttribute a = Options();
        c.set(a);
        Block block;
        PageSettingsWriter(block.bytes, c.family).Begin(a);
        EXPECT_EQ(block.bytes[c.offset], c.value);
    }
}

// Job 1 has three mails with page counts 2, 1 and 4 and a page total of 7. Byte 24 receives the
// mail count and byte 28 the total plus the blank backs. The page number at byte 20 runs through
// the blank back and the envelope: the first enclosure is 1, the blank is 2, the envelope is 3 and
// mail 2's envelope is 4, so job 2's first page is 5.
TEST(PageSettingsWriter, CountsJobsMailsAndPages) {
    PrintAttribute a = Options();  // duplex 2
    a.jobMailPageCounts = {{1, {2, 1, 4}}, {2, {2}}};
    a.jobPageTotals = {{1, 7}, {2, 2}};
    a.pageTrays = {{2, 0}, {3, 1}, {9, 2}};
    Block block;
    PageSettingsWriter writer(block.bytes, ControllerFamily::QS);
    writer.Begin(a);
    writer.StartJob(a, 1);
    EXPECT_EQ(block.U32(24), 3U);
    EXPECT_EQ(block.U32(28), 9U);   // two mails with an odd enclosure count
    EXPECT_EQ(block.bytes[58], 1);  // page 3 is within the largest count, 3

    // Mail 1: one drawn enclosure page and its blank back, then the envelope.
    writer.StartMail(2);
    // Byte 32 takes the mail number and byte 40 the count passed to StartMail.
    EXPECT_EQ(block.U32(32), 1U);
    EXPECT_EQ(block.U32(40), 2U);
    // EnclosurePage takes the tray directly, which lands in byte 57. Bytes 50 and 51 mark the kind
    // of page: an enclosure is 1/1, a blank back is 3/0, an envelope after enclosures is 0/2, and
    // an envelope with none is 3 in byte 51.
    writer.EnclosurePage(false, 3);
    EXPECT_EQ(block.U32(20), 1U);
    EXPECT_EQ(block.U32(44), 1U);
    EXPECT_EQ(block.bytes[50], 1);
    EXPECT_EQ(block.bytes[51], 1);
    EXPECT_EQ(block.bytes[57], 3);
    writer.EnclosurePage(true, 0);
    EXPECT_EQ(block.U32(44), 2U);
    EXPECT_EQ(block.bytes[50], 3);
    EXPECT_EQ(block.bytes[51], 0);
    EXPECT_EQ(block.bytes[57], 0);
    writer.EnvelopePage();
    EXPECT_EQ(block.U32(20), 3U);
    EXPECT_EQ(block.U32(36), 1U);
    EXPECT_EQ(block.bytes[50], 0);
    EXPECT_EQ(block.bytes[51], 2);
    EXPECT_EQ(block.bytes[57], 0);  // the envelope leaves the tray

    // Mail 2: no enclosure page.
    writer.StartMail(0);
    EXPECT_EQ(block.U32(36), 0U);
    EXPECT_EQ(block.U32(44), 0U);
    writer.EnvelopePage();
    EXPECT_EQ(block.bytes[51], 3);

    // The page number runs on across jobs; the second job has no mixed trays
    // within its largest enclosure count.
    writer.StartJob(a, 2);
    EXPECT_EQ(block.U32(24), 1U);
    EXPECT_EQ(block.U32(28), 3U);
    EXPECT_EQ(block.bytes[58], 0);
    writer.StartMail(1);
    writer.EnclosurePage(false, 1);
    EXPECT_EQ(block.U32(20), 5U);
    // The scan StartJob makes of pageTrays adds no entries, unlike EnclosurePageTray.
    EXPECT_EQ(a.pageTrays.size(), 3U);
}

// The default attribute has no duplex. Counts 2 and 4 still add no blank backs, so the total stays
// at 6 even though both mails have an odd number of enclosures.
TEST(PageSettingsWriter, NoBlankPagesAddedWithoutDuplex) {
    PrintAttribute a{};
    a.jobMailPageCounts = {{1, {2, 4}}};
    a.jobPageTotals = {{1, 6}};
    Block block;
    PageSettingsWriter writer(block.bytes, ControllerFamily::QT);
    writer.Begin(a);
    writer.StartJob(a, 1);
    EXPECT_EQ(block.U32(28), 6U);
}

// The highest field lies at 600 + 3352 and spans 4 bytes, so 3956 driver bytes are needed whatever
// dmSize is. With 3955, the call returns false and writes nothing, which the fill word still at
// that field shows. A null DEVMODE also returns false.
TEST(WriteQrSettings, WritesTheBlockOnlyWhenItFitsTheDriverBytes) {
    struct Case {
        WORD size;
        WORD extra;
        bool fits;
    };
    // The driver bytes begin at dmSize whatever its value.
    for (const Case c : {Case{220, 3955, false}, Case{220, 3956, true}, Case{240, 3955, false},
                         Case{240, 3956, true}, Case{300, 3956, true}}) {
        SCOPED_TRACE(testing::Message() << c.size << "+" << c.extra);
        WorkingDevMode mode(c.size, c.extra);
        EXPECT_EQ(WriteQrSettings(mode.dm(), Options()), c.fits);
        // The settings start 600 bytes past dmSize, which is where the driver bytes begin.
        const std::size_t base = c.size + 600u;
        EXPECT_EQ(mode.U32(base + 3308), c.fits ? 1U : 0xA5A5A5A5U);
    }
    EXPECT_FALSE(WriteQrSettings(nullptr, Options()));
}

TEST(WriteQrSettings, MapsEveryValue) {
    WorkingDevMode mode(220, 4000);
    ASSERT_TRUE(WriteQrSettings(mode.dm(), Options()));
    const std::size_t base = 220 + 600;
    const std::pair<std::size_t, std::uint32_t> expected[] = {
        {560, 2},  {856, 1},  {860, 3},  {876, 11}, {1048, 0}, {1080, 1}, {2612, 2},
        {3140, 2}, {3308, 1}, {3312, 2}, {3316, 0}, {3320, 0}, {3324, 1}, {3328, 2},
        {3332, 4}, {3336, 2}, {3340, 1}, {3344, 0}, {3348, 1}, {3352, 7},
    };
    for (const auto& [offset, value] : expected)
        EXPECT_EQ(mode.U32(base + offset), value) << offset;
    // Offset 564 lies between two written fields, so the writer must write its fields one by one
    // rather than fill the whole range.
    EXPECT_EQ(mode.U32(base + 564), 0xA5A5A5A5U);  // the driver's own bytes stay

    // The same buffer is written a second time without being cleared. Four fields change at once,
    // so each checked value must come from the second call: offset 3352 drops from 7 to 0, 3316
    // rises from 0 to 5 and 860 from 3 to 5, while 560 stays 2.
    PrintAttribute a = Options();
    a.controllerOption1604 = 3;
    a.media = 5;
    a.envelopeTray = 4;
    a.printMode = 4;
    ASSERT_TRUE(WriteQrSettings(mode.dm(), a));
    EXPECT_EQ(mode.U32(base + 560), 2U);
    EXPECT_EQ(mode.U32(base + 3352), 0U);
    EXPECT_EQ(mode.U32(base + 3316), 5U);
    EXPECT_EQ(mode.U32(base + 860), 5U);
}

}  // namespace
