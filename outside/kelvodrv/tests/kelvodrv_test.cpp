// The driver as the spooler sees it: through the functions it hands out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kelvoblock/block.h"
#include "kelvoblock/qrsettings.h"
#include "kelvodrv/kelvodrv.h"

namespace {

using kelvodrv::kBlockOffset;
using kelvodrv::kDevModeSize;

// A printer with configuration entries, as the spooler presents it.
class Printer {
public:
    // The keys and values handed to the driver are c_str pointers into this object's own vectors.
    // The record from get() therefore stays valid only while this Printer lives unmoved and
    // uncopied.
    Printer(std::u16string driver, std::vector<std::pair<std::string, std::string>> settings)
        : m_driver(std::move(driver)), m_settings(std::move(settings)) {
        for (const auto& [key, value] : m_settings) {
            m_keys.push_back(key.c_str());
            m_values.push_back(value.c_str());
        }
        // Every test printer has this name and port; the default DEVMODE test expects the port at
        // kPortNameOffset.
        m_printer.pPrinterName = u"Office QS";
        m_printer.pDriverName = m_driver.c_str();
        m_printer.pPortName = u"kelvo://qs.example/";
        m_printer.cSettings = static_cast<DWORD>(m_keys.size());
        m_printer.ppSettingKeys = m_keys.data();
        m_printer.ppSettingValues = m_values.data();
    }
    const SPOOLER_DRIVER_PRINTER* get() const { return &m_printer; }

private:
    std::u16string m_driver;
    std::vector<std::pair<std::string, std::string>> m_settings;
    std::vector<const char*> m_keys;
    std::vector<const char*> m_values;
    // Value-initialised, so every field the constructor does not set is zero or null.
    SPOOLER_DRIVER_PRINTER m_printer{};
};

class KelvoDriverTest : public ::testing::Test {
protected:
    // Every test reaches the driver only through this function table.
    void SetUp() override {
        ASSERT_TRUE(SpoolerDriverEnable(SPOOLER_DRIVER_INTERFACE_VERSION, &m_funcs));
    }

    // The driver's DEVMODE of a printer, as the spooler builds it.
    std::vector<BYTE> DevMode(const Printer& printer) {
        // dmSize 220 is where the driver-extra bytes begin. dmDriverExtra and dmDriverVersion come
        // from the driver itself, so the record is taken as its own. A4 is preset so that the
        // paper code of the default record can be checked.
        std::vector<BYTE> bytes(kDevModeSize);
        auto* dm = Dm(bytes);
        dm->dmSize = 220;
        dm->dmDriverExtra = m_funcs.pfnDriverExtra(printer.get());
        dm->dmDriverVersion = m_funcs.pfnDriverVersion(printer.get());
        dm->dmPaperSize = DMPAPER_A4;
        EXPECT_TRUE(m_funcs.pfnDefaultDevMode(printer.get(), dm, kDevModeSize));
        return bytes;
    }

    // Hands a DEVMODE with a command to the driver; returns what it gives back.
    std::vector<BYTE> Exchange(const Printer& printer, const std::vector<BYTE>& input) {
        // Starts from a fresh default record of the same printer and merges input into it. Any
        // difference in the result therefore comes from what the driver took from input or from
        // carrying out its command.
        std::vector<BYTE> current = DevMode(printer);
        EXPECT_TRUE(m_funcs.pfnMergeDevMode(printer.get(), Dm(current), kDevModeSize,
                                            reinterpret_cast<const DEVMODEW*>(input.data()),
                                            static_cast<DWORD>(input.size())));
        return current;
    }

    static DEVMODEW* Dm(std::vector<BYTE>& bytes) {
        return reinterpret_cast<DEVMODEW*>(bytes.data());
    }
    // Points into the vector and stays valid until the vector is resized.
    static BYTE* Block(std::vector<BYTE>& bytes) { return bytes.data() + kBlockOffset; }
    // memcpy writes values at any offset without alignment concerns, in the machine's byte order.
    static void PutShort(BYTE* at, SHORT value) { std::memcpy(at, &value, sizeof(value)); }
    static std::int32_t Int(const std::vector<BYTE>& bytes, std::size_t offset) {
        std::int32_t value;
        std::memcpy(&value, bytes.data() + offset, sizeof(value));
        return value;
    }

    SPOOLER_DRIVER_FUNCS m_funcs{};
};

TEST_F(KelvoDriverTest, ServesTheFamilyDriverNamesOnly) {
    // Names are matched case-sensitively and need the space before the model letters. A Huemark
    // name without QS or QT is still served, although FamilyOf places it in Other.
    const struct {
        const char16_t* name;
        BOOL served;
    } cases[] = {
        {u"ORVEX VELTRIM QS5250", TRUE},  {u"ORVEX Huemark QT 80", TRUE},
        {u"ORVEX Huemark 7150", TRUE},    {u"ORVEX VELTRIM QR3", TRUE},
        {u"orvex veltrim qs5250", FALSE}, {u"Generic PostScript Printer", FALSE},
        {u"ORVEX VELTRIMQS", FALSE},      {u"", FALSE},
    };
    for (const auto& c : cases) {
        // Narrows each char16_t to char, which keeps these ASCII names readable in the trace.
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        EXPECT_EQ(m_funcs.pfnServesDriver(c.name), c.served);
    }
}

TEST_F(KelvoDriverTest, DefaultDevModeHoldsPortBlockPaperAndPrivateSettings) {
    // Three private values: a positive one, a negative one, and one in 0x form that must read as
    // 16.
    const Printer printer(u"ORVEX VELTRIM QS5250",
                          {{"setting.836", "3"}, {"setting.2208", "-7"}, {"setting.2096", "0x10"}});
    std::vector<BYTE> bytes = DevMode(printer);

    // The block opens with the marker, which the later calls check to recognise the record.
    EXPECT_EQ(std::memcmp(Block(bytes), KELVO_MARKER, KELVO_MARKER_SIZE), 0);
    EXPECT_EQ(
        std::u16string(reinterpret_cast<const char16_t*>(bytes.data() + kelvodrv::kPortNameOffset)),
        u"kelvo://qs.example/");
    EXPECT_EQ(Int(bytes, kelvodrv::kPaperCodeOffset), DMPAPER_A4);
    EXPECT_EQ(Int(bytes, 836), 3);
    EXPECT_EQ(Int(bytes, 2208), -7);
    EXPECT_EQ(Int(bytes, 2096), 16);
    EXPECT_EQ(Dm(bytes)->dmMediaType, kelvodrv::kDefaultMediaType);
}

TEST_F(KelvoDriverTest, PrivateSettingsThatWouldOverwriteItsOwnFieldsAreNotUsed) {
    // Over the port name, the block, the paper code, below the private part,
    // past the record's end, and not numbers.
    const Printer printer(u"ORVEX VELTRIM QS5250", {{"setting.290", "1"},
                                                    {"setting.430", "1"},
                                                    {"setting.558", "1"},
                                                    {"setting.100", "1"},
                                                    {"setting.4313", "1"},
                                                    {"setting.x", "1"},
                                                    {"setting.1000", "many"}});
    // Comparing with a printer that has no entries shows that every entry was dropped without
    // touching the record, and that bad entries do not make DefaultDevMode fail.
    const std::vector<BYTE> bytes = DevMode(printer);
    std::vector<BYTE> clean = DevMode(Printer(u"ORVEX VELTRIM QS5250", {}));
    EXPECT_EQ(bytes, clean);
}

TEST_F(KelvoDriverTest, RejectsARecordOfAnotherSize) {
    const Printer printer(u"ORVEX VELTRIM QS5250", {});
    // A record of 320 bytes, not kDevModeSize, is refused.
    std::vector<BYTE> small(220 + 100);
    EXPECT_FALSE(
        m_funcs.pfnDefaultDevMode(printer.get(), Dm(small), static_cast<DWORD>(small.size())));
}

TEST_F(KelvoDriverTest, SetAccessTypeIsRefusedAtConfiguredLevelsAndKinds) {
    // Block layout of the access-type command: the level at 14 and 20, the kind at 22, the answer
    // flag at 23. The flag is 1 when the level is in refuse-levels or the kind is in refuse-kinds.
    // With empty lists, levels 0 and 4 still come back 1, while levels 1 and 3 come back 0.
    const struct {
        const char* refusedLevels;
        const char* refusedKinds;
        SHORT level;
        BYTE kind;
        BYTE flag;
    } cases[] = {
        {"", "", 3, 4, 0},  {"", "", 1, 3, 0},     {"3", "", 3, 4, 1},
        {"3", "", 2, 4, 0}, {"2, 3", "", 2, 3, 1}, {"", "4", 1, 4, 1},
        {"", "4", 1, 3, 0}, {"", "", 0, 3, 1},     {"", "", 4, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " kind " << int(c.kind)
                                        << " refused levels '" << c.refusedLevels << "'");
        // A Huemark QS name, so this runs against the QS family. An empty list value clears that
        // refusal list.
        const Printer printer(u"ORVEX Huemark QS 40", {{"refuse-levels", c.refusedLevels},
                                                       {"refuse-kinds", c.refusedKinds}});
        std::vector<BYTE> input = DevMode(printer);
        BYTE* block = Block(input);
        PutShort(block + 14, c.level);
        PutShort(block + 20, c.level);
        block[22] = c.kind;
        block[23] = 0xEE;  // stale flag: the driver rewrites it
        block[16] = KELVO_COMMAND_SET_ACCESS_TYPE;
        std::vector<BYTE> answer = Exchange(printer, input);
        EXPECT_EQ(Block(answer)[23], c.flag);
    }
}

TEST_F(KelvoDriverTest, CompositionIsCutToTheAccessLevel) {
    const Printer printer(u"ORVEX VELTRIM QT9",
                          {{"composition", "a0 01 01 a3 a4 a5 a6 a7 01 a9 36 01 ac ad"}});
    const std::vector<BYTE> full = {0xa0, 0x01, 0x01, 0xa3, 0xa4, 0xa5, 0xa6,
                                    0xa7, 0x01, 0xa9, 0x36, 0x01, 0xac, 0xad};
    const struct {
        // Answer lengths per level: level 1 keeps the first 9 bytes, level 2 the first 11, levels
        // 3 and 0 all 14. The rest of the 14-byte answer at block byte 20 is zero. For level 2 the
        // expectation is a0 01 01 a3 a4 a5 a6 a7 01 a9 36, then three zeros.
        SHORT level;
        std::size_t size;
    } cases[] = {{1, 9}, {2, 11}, {3, 14}, {0, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        std::vector<BYTE> input = DevMode(printer);
        std::memset(Block(input) + 20, 0xFF, 14);  // stale answer bytes
        PutShort(Block(input) + 14, c.level);
        Block(input)[16] = KELVO_COMMAND_GET_COMPOSITION;
        std::vector<BYTE> answer = Exchange(printer, input);
        // The configured prefix padded with zeros, so the stale 0xFF tail must have been cleared
        // by the driver.
        std::vector<BYTE> expected(full.begin(), full.begin() + static_cast<long>(c.size));
        expected.resize(14, 0);
        EXPECT_EQ(std::vector<BYTE>(Block(answer) + 20, Block(answer) + 34), expected);
    }
}

TEST_F(KelvoDriverTest, FamiliesReportTheirOwnComposition) {
    // Byte 1 (target) and the code of bytes 10 and 11.
    const struct {
        const char16_t* driver;
        BYTE target;
        int code;
    } cases[] = {{u"ORVEX VELTRIM QS5250", 1, 310},
                 {u"ORVEX Huemark QT 80", 1, 510},
                 {u"ORVEX VELTRIM QR3", 1, 10},
                 {u"ORVEX Huemark 7150", 0, 26}};
    for (const auto& c : cases) {
        const Printer printer(c.driver, {});
        std::vector<BYTE> input = DevMode(printer);
        // Level 3 returns the whole composition, so bytes 10 and 11 are included.
        PutShort(Block(input) + 14, 3);
        Block(input)[16] = KELVO_COMMAND_GET_COMPOSITION;
        std::vector<BYTE> answer = Exchange(printer, input);
        EXPECT_EQ(Block(answer)[21], c.target);
        // The answer starts at block byte 20, so composition byte 1 is at 21, and bytes 10 and 11
        // are at 30 and 31, read little-endian. For QS, 310 appears as 0x36 at byte 30 and 0x01 at
        // byte 31.
        EXPECT_EQ(Block(answer)[30] | (Block(answer)[31] << 8), c.code);
    }
}

TEST_F(KelvoDriverTest, ARecordThatIsNotTheDriversOwnIsNotTaken) {
    // refuse-levels 3 makes a carried-out command visible, because the flag at block byte 23
    // becomes 1.
    const Printer printer(u"ORVEX VELTRIM QS5250", {{"refuse-levels", "3"}});
    std::vector<BYTE> input = DevMode(printer);
    PutShort(Block(input) + 14, 3);
    Block(input)[16] = KELVO_COMMAND_SET_ACCESS_TYPE;
    // Marks driver-extra bytes outside the block, so it can be seen whether the private part was
    // taken.
    std::memset(input.data() + 1000, 0x5A, 4);

    // Another driver version, and a record with the marker moved away.
    std::vector<BYTE> otherVersion = input;
    Dm(otherVersion)->dmDriverVersion = 0x0200;
    std::vector<BYTE> noMarker = input;
    noMarker[kBlockOffset] = 'X';
    for (const auto* record : {&otherVersion, &noMarker}) {
        std::vector<BYTE> answer = Exchange(printer, *record);
        // A record that is not the driver's own leaves the current record exactly as the defaults
        // built it: neither the marked bytes nor the command reach it.
        EXPECT_EQ(answer, DevMode(printer));
    }
    // Its own record is taken whole, the command carried out.
    std::vector<BYTE> answer = Exchange(printer, input);
    EXPECT_EQ(Int(answer, 1000), 0x5A5A5A5A);
    EXPECT_EQ(Block(answer)[23], 1);
}

TEST_F(KelvoDriverTest, BinsFollowTheFamilyTableOrConfiguredSubset) {
    // Asks with room for 32 bins and keeps only as many as the returned count.
    auto codes = [this](const Printer& printer) {
        std::vector<SPOOLER_DRIVER_BIN> bins(32);
        const int count = m_funcs.pfnGetBins(printer.get(), bins.data(), 32);
        std::vector<WORD> out;
        for (int i = 0; i < count; ++i) out.push_back(bins[static_cast<std::size_t>(i)].code);
        return out;
    };
    // Without a bins entry the whole table comes back in its order: 7 and 15 are DMBIN_AUTO and
    // DMBIN_FORMSOURCE, then the trays.
    EXPECT_EQ(codes(Printer(u"ORVEX VELTRIM QS5250", {})),
              (std::vector<WORD>{7, 15, 258, 259, 260, 257, 261}));
    // The configured order is not kept; the table's order is.
    EXPECT_EQ(codes(Printer(u"ORVEX VELTRIM QS5250", {{"bins", "258, 7"}})),
              (std::vector<WORD>{7, 258}));
    // A code the family does not have leaves the table whole.
    EXPECT_EQ(codes(Printer(u"ORVEX VELTRIM QS5250", {{"bins", "7,999"}})).size(), 7u);
}

TEST_F(KelvoDriverTest, FormsIncludeTheEnvelopeSheets) {
    const Printer printer(u"ORVEX VELTRIM QS5250", {});
    // The first call, with no buffer, returns the count; the second fills a buffer of exactly that
    // size and returns the same count.
    const int count = m_funcs.pfnGetForms(printer.get(), nullptr, 0);
    std::vector<SPOOLER_DRIVER_FORM> forms(static_cast<std::size_t>(count));
    ASSERT_EQ(m_funcs.pfnGetForms(printer.get(), forms.data(), count), count);
    auto find = [&](WORD code) {
        for (const auto& form : forms) {
            if (form.code == code) return &form;
        }
        return static_cast<const SPOOLER_DRIVER_FORM*>(nullptr);
    };
    ASSERT_NE(find(262), nullptr);
    // Envelope Sheet 233 x 391 mm, in tenths of a millimetre.
    EXPECT_EQ(find(262)->width, 2330);
    EXPECT_EQ(find(262)->length, 3910);
    for (WORD code : {8,   9,   11, 70, 12, 13, 88, 258, 3,  5,  1,  6,  257, 43,
                      259, 260, 71, 72, 73, 74, 30, 28,  31, 27, 19, 20, 105}) {
        EXPECT_NE(find(code), nullptr) << code;
    }
}

TEST_F(KelvoDriverTest, APagesSourceAndMediaComeFromItsPageSettings) {
    const Printer qs(u"ORVEX VELTRIM QS5250", {});
    const struct {
        // Worked cases: an enclosure page with tray 2 and media 6 gives Tray 2 (259) and
        // kMediaTypes[6], 261. Kind 3 follows the enclosure tray too, so tray 0 gives Form Source
        // (15). Kind 0 is the envelope page, so envelope tray 5 gives 261, and the media code is
        // ignored for 268. Tray 9 has no bin, so dmDefaultSource 261 stays, and media 5 gives 268.
        // Without command 4, the DEVMODE's own 259 and 263 come back.
        const char* what;
        BYTE command;
        BYTE kind;           // 50
        BYTE envelopeTray;   // 56
        BYTE enclosureTray;  // 57
        BYTE media;          // 69
        SHORT dmSource;
        DWORD dmMedia;
        SHORT bin;
        DWORD mediaType;
    } cases[] = {
        {"enclosure page: its tray", 4, 1, 5, 2, 6, 258, 268, 259, 261},
        {"tray 4 is the fourth feeder", 4, 1, 5, 4, 4, 15, 268, 257, 263},
        {"blank page, automatic", 4, 3, 5, 0, 1, 258, 268, 15, 258},
        {"envelope page: the envelope tray", 4, 0, 5, 4, 6, 257, 261, 261, 268},
        {"envelope tray 3", 4, 0, 3, 1, 2, 258, 268, 260, 268},
        {"a tray code without a bin", 4, 1, 0, 9, 2, 261, 268, 261, 257},
        {"media code 5 is not passed", 4, 1, 0, 3, 5, 15, 259, 260, 268},
        {"no page settings", KELVO_COMMAND_GET_COMPOSITION, 0, 5, 4, 6, 259, 263, 259, 263},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = DevMode(qs);
        BYTE* block = Block(bytes);
        block[16] = c.command;
        block[50] = c.kind;
        block[56] = c.envelopeTray;
        block[57] = c.enclosureTray;
        block[69] = c.media;
        Dm(bytes)->dmDefaultSource = c.dmSource;
        Dm(bytes)->dmMediaType = c.dmMedia;
        SHORT bin = -1;
        DWORD mediaType = 0;
        ASSERT_TRUE(m_funcs.pfnPageSource(qs.get(), Dm(bytes), kDevModeSize, &bin, &mediaType));
        EXPECT_EQ(bin, c.bin);
        EXPECT_EQ(mediaType, c.mediaType);
    }
    // Only its own records.
    std::vector<BYTE> bytes = DevMode(qs);
    SHORT bin = 0;
    DWORD mediaType = 0;
    // A size mismatch alone makes the call fail, even with an intact marker.
    EXPECT_FALSE(m_funcs.pfnPageSource(qs.get(), Dm(bytes), kDevModeSize - 1, &bin, &mediaType));
    Block(bytes)[0] = 'X';
    EXPECT_FALSE(m_funcs.pfnPageSource(qs.get(), Dm(bytes), kDevModeSize, &bin, &mediaType));
}

// A QR printer has no page settings: its settings block names the envelope
// tray (trays 4 and 5 swapped there) for the envelope sheets and the
// enclosure tray for every other paper.
TEST_F(KelvoDriverTest, AQrPagesSourceComesFromItsSettingsBlock) {
    const Printer qr(u"ORVEX VELTRIM QR100", {});
    // The QR settings block starts at 220 + KELVO_QR_SETTINGS_OFFSET, with the envelope tray value
    // at 3316 and the enclosure tray value at 3332 inside it. A4 with enclosure value 5 gives Tray
    // 4 (257), and envelope sheet 261 with envelope value 4 gives Tray 5 (261). A value of 0 gives
    // 15. Enclosure pages keep dmMediaType 261, and envelope sheets get 268.
    const struct {
        const char* what;
        SHORT paper;
        std::uint32_t envelopeTray;   // 3316
        std::uint32_t enclosureTray;  // 3332
        SHORT bin;
        DWORD mediaType;
    } cases[] = {
        {"enclosure page, tray 4", DMPAPER_A4, 4, 5, 257, 261},
        {"enclosure page, tray 1", DMPAPER_B5, 4, 1, 258, 261},
        {"envelope sheet 261, tray 5", 261, 4, 1, 261, 268},
        {"envelope sheet 263, tray 4", 263, 5, 1, 257, 268},
        {"automatic", DMPAPER_A4, 0, 0, 15, 261},
        {"a value without a tray", 262, 9, 0, 15, 268},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = DevMode(qr);
        BYTE* values = bytes.data() + 220 + KELVO_QR_SETTINGS_OFFSET;
        std::memcpy(values + 3316, &c.envelopeTray, 4);
        std::memcpy(values + 3332, &c.enclosureTray, 4);
        Dm(bytes)->dmPaperSize = c.paper;
        Dm(bytes)->dmDefaultSource = DMBIN_AUTO;
        Dm(bytes)->dmMediaType = 261;
        SHORT bin = -1;
        DWORD mediaType = 0;
        ASSERT_TRUE(m_funcs.pfnPageSource(qr.get(), Dm(bytes), kDevModeSize, &bin, &mediaType));
        EXPECT_EQ(bin, c.bin);
        EXPECT_EQ(mediaType, c.mediaType);
    }
}

// The duplex a page is printed with: the settings' duplex on enclosure
// pages (1 the long edge, 2 the short edge), the envelope one-sided.
TEST_F(KelvoDriverTest, APagesDuplexComesFromItsSettingsAndTheEnvelopeIsOneSided) {
    const Printer qs(u"ORVEX VELTRIM QS5250", {});
    const Printer qr(u"ORVEX VELTRIM QR100", {});
    const struct {
        // One duplex value goes both to page-settings byte 49 and to QR value 3336, and each
        // family reads only its own place. 1 gives DMDUP_VERTICAL, 2 gives DMDUP_HORIZONTAL and 0
        // gives DMDUP_SIMPLEX. The QS envelope page (kind 0) and the QR envelope sheet (paper 262)
        // are simplex whatever the value. QS without command 4 keeps dmDuplex.
        const char* what;
        const Printer* printer;
        BYTE command;
        BYTE kind;             // 50 of the page settings
        std::uint32_t duplex;  // 49 of the page settings, 3336 of the QR block
        SHORT paper;
        SHORT dmDuplex;
        SHORT expected;
    } cases[] = {
        {"QS enclosure page, long edge", &qs, 4, 1, 1, DMPAPER_A4, DMDUP_SIMPLEX, DMDUP_VERTICAL},
        {"QS blank page, short edge", &qs, 4, 3, 2, DMPAPER_A4, DMDUP_SIMPLEX, DMDUP_HORIZONTAL},
        {"QS envelope page", &qs, 4, 0, 1, DMPAPER_USER, DMDUP_VERTICAL, DMDUP_SIMPLEX},
        {"QS duplex off", &qs, 4, 1, 0, DMPAPER_A4, DMDUP_VERTICAL, DMDUP_SIMPLEX},
        {"QS without page settings", &qs, 0, 1, 1, DMPAPER_A4, DMDUP_HORIZONTAL, DMDUP_HORIZONTAL},
        {"QR enclosure page, long edge", &qr, 0, 0, 1, DMPAPER_A4, DMDUP_VERTICAL, DMDUP_VERTICAL},
        {"QR enclosure page, short edge", &qr, 0, 0, 2, DMPAPER_A4, DMDUP_SIMPLEX,
         DMDUP_HORIZONTAL},
        {"QR envelope sheet", &qr, 0, 0, 1, 262, DMDUP_VERTICAL, DMDUP_SIMPLEX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = DevMode(*c.printer);
        BYTE* block = Block(bytes);
        block[16] = c.command;
        block[50] = c.kind;
        block[49] = static_cast<BYTE>(c.duplex);
        std::memcpy(bytes.data() + 220 + KELVO_QR_SETTINGS_OFFSET + 3336, &c.duplex, 4);
        Dm(bytes)->dmPaperSize = c.paper;
        Dm(bytes)->dmDuplex = c.dmDuplex;
        SHORT duplex = -1;
        ASSERT_TRUE(m_funcs.pfnPageDuplex(c.printer->get(), Dm(bytes), kDevModeSize, &duplex));
        EXPECT_EQ(duplex, c.expected);
    }
    std::vector<BYTE> bytes = DevMode(qs);
    SHORT duplex = 0;
    // The size check holds for PageDuplex as well.
    EXPECT_FALSE(m_funcs.pfnPageDuplex(qs.get(), Dm(bytes), kDevModeSize - 1, &duplex));
}

// What the driver says a page's DEVMODE tells the printer, for job logs.
class DescribePageTest : public KelvoDriverTest {
protected:
    // Sizes the text with a null buffer, then fills length + 1 bytes. The '?' fill lets the check
    // see that the driver itself wrote the terminator in the last byte.
    std::string Describe(const Printer& printer, std::vector<BYTE>& bytes) {
        const auto size = static_cast<DWORD>(bytes.size());
        const int length = m_funcs.pfnDescribePage(printer.get(), Dm(bytes), size, nullptr, 0);
        std::string text(static_cast<std::size_t>(length) + 1, '?');
        EXPECT_EQ(m_funcs.pfnDescribePage(printer.get(), Dm(bytes), size, text.data(),
                                          static_cast<int>(text.size())),
                  length);
        EXPECT_EQ(text.back(), '\0');
        text.pop_back();
        return text;
    }

    // A record whose block holds the command, bytes 14 to 71 counting up
    // from 0x80 (the command byte at 16 aside), and QR values 1000 + i.
    std::vector<BYTE> Record(const Printer& printer, BYTE command) {
        std::vector<BYTE> bytes = DevMode(printer);
        // Byte 14 becomes 0x80, byte 15 0x81, and so on to byte 71 at 0xB9. Byte 16 is then
        // overwritten by the command.
        for (std::size_t i = 14; i < 72; ++i) Block(bytes)[i] = static_cast<BYTE>(0x80 + i - 14);
        Block(bytes)[16] = command;
        std::uint32_t value = 1000;
        // QR values are consecutive numbers from 1000, in the order of KELVO_QR_SETTINGS_VALUES,
        // which QrValues repeats.
        for (const std::size_t offset : KELVO_QR_SETTINGS_VALUES) {
            std::memcpy(bytes.data() + 220 + KELVO_QR_SETTINGS_OFFSET + offset, &value, 4);
            ++value;
        }
        return bytes;
    }

    static std::string PageSettings() {
        // "808104" is bytes 14 and 15 plus the page-settings command 4 at byte 16. The loop adds
        // bytes 17 to 71 (0x83 to 0xB9) in lowercase hex: 58 bytes in all, 130 characters with the
        // prefix.
        std::string text = "page-settings=808104";
        const char* digits = "0123456789abcdef";
        for (int b = 0x83; b < 0x80 + 58; ++b) {
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        return text;
    }

    static std::string QrValues() {
        std::string text;
        std::uint32_t value = 1000;
        for (const std::size_t offset : KELVO_QR_SETTINGS_VALUES) {
            // Fields are separated by blanks, with no trailing blank.
            if (!text.empty()) text += ' ';
            text += "qr." + std::to_string(offset) + "=" + std::to_string(value++);
        }
        return text;
    }
};

TEST_F(DescribePageTest, PageSettingsAndQrBlockAsTheDriverReceivedThem) {
    const Printer qs(u"ORVEX VELTRIM QS5250", {});
    const Printer qr(u"ORVEX VELTRIM QR3", {});
    const struct {
        // The QS printer reports nothing without command 4 and never reports QR values. The QR
        // printer always reports its values, preceded by the page settings when the block holds
        // command 4.
        const char* what;
        const Printer& printer;
        BYTE command;
        std::string text;
    } cases[] = {
        {"QS, page settings", qs, KELVO_COMMAND_PAGE_SETTINGS, PageSettings()},
        {"QS, another command", qs, KELVO_COMMAND_GET_COMPOSITION, ""},
        {"QR, no command", qr, 0, QrValues()},
        {"QR, page settings", qr, KELVO_COMMAND_PAGE_SETTINGS, PageSettings() + " " + QrValues()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = Record(c.printer, c.command);
        EXPECT_EQ(Describe(c.printer, bytes), c.text);
    }
}

TEST_F(DescribePageTest, TextIsCutToTheCallersBufferAndOnlyOwnRecordsAreDescribed) {
    const Printer qs(u"ORVEX VELTRIM QS5250", {});
    std::vector<BYTE> bytes = Record(qs, KELVO_COMMAND_PAGE_SETTINGS);
    char text[8];
    std::memset(text, '?', sizeof text);
    // The 8-byte buffer takes 7 characters and the terminator, yet the return is still the full
    // length of 130.
    EXPECT_EQ(m_funcs.pfnDescribePage(qs.get(), Dm(bytes), kDevModeSize, text, sizeof text),
              static_cast<int>(PageSettings().size()));
    EXPECT_STREQ(text, "page-se");

    // A size one byte short, and then an overwritten marker, each give 0, the same as an empty
    // description.
    EXPECT_EQ(m_funcs.pfnDescribePage(qs.get(), Dm(bytes), kDevModeSize - 1, nullptr, 0), 0);
    Block(bytes)[0] = 'X';  // no marker
    EXPECT_EQ(m_funcs.pfnDescribePage(qs.get(), Dm(bytes), kDevModeSize, nullptr, 0), 0);
}

}  // namespace
