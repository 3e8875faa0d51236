// Settings applied to a printer's DEVMODE: value checks, availability rules,
// the fields and bits written, and the error pair.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "spooler/printdc.h"

namespace printopts_test {
namespace {

// Error pairs as (category, code); the tests expect kNoError both when nothing failed and right
// after a pair has been read.
const std::pair<DWORD, DWORD> kNoError{0, 0};
const std::pair<DWORD, DWORD> kBadValue{9, 4};
const std::pair<DWORD, DWORD> kNotAvailable{9, 1};
const std::pair<DWORD, DWORD> kNotApplied{9, 99};

// Copies the standard part and the driver part, sized by DevModeTotalSize, so comparisons also
// catch writes into driver bytes.
std::vector<BYTE> Bytes(const DEVMODEW* dm) {
    const auto* bytes = reinterpret_cast<const BYTE*>(dm);
    return {bytes, bytes + DevModeTotalSize(*dm)};
}

class SettingsTest : public PrinterTest {
protected:
    // Every SettingsTest starts with the QS printer current and a DEVMODE attached to its record.
    void SetUp() override {
        PrinterTest::SetUp();
        m_info = Kelvo_Initialize(kQs);
        ASSERT_NE(m_info, nullptr);
        ASSERT_NE(Kelvo_GetDevMode(m_info), nullptr);
    }
    void TearDown() override {
        EXPECT_TRUE(Kelvo_Finalize(m_info));
        PrinterTest::TearDown();
    }
    // Fetched anew on each use instead of kept in a member.
    DEVMODEW* Dm() { return Kelvo_GetDevMode(m_info); }

    // Sets one value and checks the pair it leaves; a refused setting must
    // leave the DEVMODE as it was.
    void Expect(UINT id, UINT value, std::pair<DWORD, DWORD> error) {
        const std::vector<BYTE> before = Bytes(Dm());
        // SetInt must return true exactly when no error is expected; Error() then reads the pair,
        // so the next case starts from a read pair.
        EXPECT_EQ(Kelvo_SetInt(m_info, id, value), error == kNoError);
        EXPECT_EQ(Error(), error);
        if (error != kNoError) {
            EXPECT_EQ(Bytes(Dm()), before);
        }
    }

    PRINTER_INFO_2W* m_info = nullptr;
};

// Each range is probed on both sides of its edges: orientation 1 to 2, scale 50 to 200, copies 1
// to 9999, length 1480 to 5500, width 900 to 3400. Media type 6 and paper numbers from 27 up give
// kNotApplied rather than kBadValue.
TEST_F(SettingsTest, ValuesAreCheckedAgainstTheirBounds) {
    const struct {
        UINT id;
        UINT value;
        std::pair<DWORD, DWORD> error;
    } cases[] = {
        {KELVOPARAM_ORIENTATION, 0, kBadValue},
        {KELVOPARAM_ORIENTATION, 1, kNoError},
        {KELVOPARAM_ORIENTATION, 2, kNoError},
        {KELVOPARAM_ORIENTATION, 3, kBadValue},
        {KELVOPARAM_SCALE, 49, kBadValue},
        {KELVOPARAM_SCALE, 50, kNoError},
        {KELVOPARAM_SCALE, 200, kNoError},
        {KELVOPARAM_SCALE, 201, kBadValue},
        {KELVOPARAM_COPIES, 0, kBadValue},
        {KELVOPARAM_COPIES, 1, kNoError},
        {KELVOPARAM_COPIES, 9999, kNoError},
        {KELVOPARAM_COPIES, 10000, kBadValue},
        {KELVOPARAM_PAPERLENGTH, 1479, kBadValue},
        {KELVOPARAM_PAPERLENGTH, 1480, kNoError},
        {KELVOPARAM_PAPERLENGTH, 5500, kNoError},
        {KELVOPARAM_PAPERLENGTH, 5501, kBadValue},
        {KELVOPARAM_PAPERWIDTH, 899, kBadValue},
        {KELVOPARAM_PAPERWIDTH, 900, kNoError},
        {KELVOPARAM_PAPERWIDTH, 3400, kNoError},
        {KELVOPARAM_PAPERWIDTH, 3401, kBadValue},
        {KELVOPARAM_DUPLEX, 2, kNoError},
        {KELVOPARAM_DUPLEX, 3, kBadValue},
        {KELVOPARAM_COLLATE, 1, kNoError},
        {KELVOPARAM_COLLATE, 2, kBadValue},
        {KELVOPARAM_MEDIATYPE, 4, kNoError},
        {KELVOPARAM_MEDIATYPE, 5, kBadValue},
        {KELVOPARAM_MEDIATYPE, 6, kNotApplied},
        {KELVOPARAM_MEDIATYPE, 7, kBadValue},
        {KELVOPARAM_PAPERSIZE_BY_NUMBER, 26, kNoError},
        {KELVOPARAM_PAPERSIZE_BY_NUMBER, 27, kNotApplied},
        {KELVOPARAM_PAPERSIZE_BY_NUMBER, 0xFFFFFFFFu, kNotApplied},
        {KELVOPARAM_DEFAULTSOURCE, 5, kNoError},
        {KELVOPARAM_DEFAULTSOURCE, 6, kBadValue},
        {KELVOPARAM_PAPERSIZE_BY_STRING, 0, kBadValue},
        {11, 1, kBadValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
        Expect(c.id, c.value, c.error);
    }
}

// dmFields is cleared before each case, so the expected bit must be the only one set afterwards.
// Some ids translate the value: duplex stores value plus one (2 gives 3), and paper number 13
// stores 43.
TEST_F(SettingsTest, EachSettingWritesItsFieldAndBit) {
    const struct {
        UINT id;
        UINT value;
        std::size_t field;  // offset of a 16- or 32-bit field
        std::int32_t written;
        DWORD bit;
    } cases[] = {
        {KELVOPARAM_ORIENTATION, 2, offsetof(DEVMODEW, dmOrientation), 2, DM_ORIENTATION},
        {KELVOPARAM_SCALE, 150, offsetof(DEVMODEW, dmScale), 150, DM_SCALE},
        {KELVOPARAM_COPIES, 12, offsetof(DEVMODEW, dmCopies), 12, DM_COPIES},
        {KELVOPARAM_PAPERSIZE_BY_NUMBER, 13, offsetof(DEVMODEW, dmPaperSize), 43, DM_PAPERSIZE},
        {KELVOPARAM_PAPERSIZE_BY_NUMBER, 26, offsetof(DEVMODEW, dmPaperSize), 105, DM_PAPERSIZE},
        {KELVOPARAM_PAPERLENGTH, 2000, offsetof(DEVMODEW, dmPaperLength), 2000, DM_PAPERLENGTH},
        {KELVOPARAM_PAPERWIDTH, 1000, offsetof(DEVMODEW, dmPaperWidth), 1000, DM_PAPERWIDTH},
        {KELVOPARAM_DUPLEX, 0, offsetof(DEVMODEW, dmDuplex), 1, DM_DUPLEX},
        {KELVOPARAM_DUPLEX, 2, offsetof(DEVMODEW, dmDuplex), 3, DM_DUPLEX},
        {KELVOPARAM_DEFAULTSOURCE, 0, offsetof(DEVMODEW, dmDefaultSource), 7, DM_DEFAULTSOURCE},
        {KELVOPARAM_DEFAULTSOURCE, 4, offsetof(DEVMODEW, dmDefaultSource), 257, DM_DEFAULTSOURCE},
        {KELVOPARAM_MEDIATYPE, 0, offsetof(DEVMODEW, dmMediaType), 268, DM_MEDIATYPE},
        {KELVOPARAM_MEDIATYPE, 3, offsetof(DEVMODEW, dmMediaType), 259, DM_MEDIATYPE},
        {KELVOPARAM_COLLATE, 1, offsetof(DEVMODEW, dmCollate), 1, DM_COLLATE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " value " << c.value);
        Dm()->dmFields = 0;
        ASSERT_TRUE(Kelvo_SetInt(m_info, c.id, c.value));
        // dmMediaType is the 32-bit field here. The others are 16-bit, so the low half of the
        // 32-bit read, taken as SHORT on this little-endian layout, is the field (12 stays 12).
        const bool wide = c.field == offsetof(DEVMODEW, dmMediaType);
        const std::int32_t field =
            wide ? DriverInt(Dm(), c.field) : static_cast<SHORT>(DriverInt(Dm(), c.field) & 0xFFFF);
        EXPECT_EQ(field, c.written);
        EXPECT_EQ(Dm()->dmFields, c.bit);
    }
}

// Setting a width or a length turns dmPaperSize into DMPAPER_USER. A numbered size replaces it
// again (1 gives DMPAPER_A4), and a later length turns it back.
TEST_F(SettingsTest, UserSizesMakeThePaperAUserSize) {
    ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_PAPERWIDTH, 1200));
    EXPECT_EQ(Dm()->dmPaperSize, DMPAPER_USER);
    ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_PAPERSIZE_BY_NUMBER, 1));
    EXPECT_EQ(Dm()->dmPaperSize, DMPAPER_A4);
    ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_PAPERLENGTH, 3000));
    EXPECT_EQ(Dm()->dmPaperSize, DMPAPER_USER);
}

// Each case puts one 32-bit value at an offset of the whole record. For example, 836 set to 1 or 3
// forbids scale but 4 allows it; 836 set to 3 forbids collate 0 but allows collate 1; 2208 set to
// 1 forbids collate 1 but allows 0. A refusal must give kNotAvailable and leave every byte as it
// was.
TEST_F(SettingsTest, DriverSettingsForbidSomeSettings) {
    const struct {
        std::size_t offset;
        std::int32_t setting;
        UINT id;
        UINT value;
        bool available;
    } cases[] = {
        {836, 1, KELVOPARAM_SCALE, 100, false},    {836, 3, KELVOPARAM_SCALE, 100, false},
        {836, 4, KELVOPARAM_SCALE, 100, true},     {2076, 1, KELVOPARAM_SCALE, 100, false},
        {2076, 2, KELVOPARAM_SCALE, 100, true},    {1148, 1, KELVOPARAM_SCALE, 100, false},
        {1128, 1, KELVOPARAM_SCALE, 100, false},   {2096, 1, KELVOPARAM_COPIES, 2, false},
        {2096, -1, KELVOPARAM_COPIES, 2, false},   {2076, 1, KELVOPARAM_DEFAULTSOURCE, 1, false},
        {2208, 1, KELVOPARAM_COLLATE, 1, false},   {2208, 1, KELVOPARAM_COLLATE, 0, true},
        {836, 3, KELVOPARAM_COLLATE, 0, false},    {836, 2, KELVOPARAM_COLLATE, 0, true},
        {836, 3, KELVOPARAM_COLLATE, 1, true},     {1152, 1, KELVOPARAM_COLLATE, 0, false},
        {1092, 1, KELVOPARAM_COLLATE, 0, false},   {2096, 1, KELVOPARAM_COLLATE, 0, false},
        {836, 1, KELVOPARAM_ORIENTATION, 2, true}, {2076, 1, KELVOPARAM_MEDIATYPE, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.offset << " = " << c.setting << ", id "
                                        << c.id << " value " << c.value);
        // Clears every offset the table uses, so that a value from the previous case does not also
        // restrict this one.
        for (std::size_t offset : {836, 1092, 1128, 1148, 1152, 2076, 2096, 2208}) {
            SetDriverInt(Dm(), offset, 0);
        }
        SetDriverInt(Dm(), c.offset, c.setting);
        Expect(c.id, c.value, c.available ? kNoError : kNotAvailable);
    }
}

// Tray values 1 to 3 turn media 260 into 263 and set DM_MEDIATYPE; with trays 0, 4 and 5 the media
// stays 260 and the bit stays clear.
TEST_F(SettingsTest, TrayOneToThreeTurnsMedia260Into263) {
    const struct {
        UINT tray;
        DWORD media;
    } cases[] = {{0, 260}, {1, 263}, {2, 263}, {3, 263}, {4, 260}, {5, 260}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tray " << c.tray);
        // Starting each case at 260 with dmFields cleared makes the bit check show only what this
        // call wrote.
        Dm()->dmMediaType = 260;
        Dm()->dmFields = 0;
        ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_DEFAULTSOURCE, c.tray));
        EXPECT_EQ(Dm()->dmMediaType, c.media);
        EXPECT_EQ((Dm()->dmFields & DM_MEDIATYPE) != 0, c.media == 263);
    }
    // Other media stay whatever the tray.
    Dm()->dmMediaType = 258;
    ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_DEFAULTSOURCE, 2));
    EXPECT_EQ(Dm()->dmMediaType, 258u);
}

TEST_F(SettingsTest, PaperByNameTakesThePrintersCodeOfThatName) {
    // Width and length first make the paper a user size, so the name must also drop their bits.
    ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_PAPERLENGTH, 2000));
    ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_PAPERWIDTH, 1000));
    ASSERT_TRUE(
        Kelvo_SetString(m_info, KELVOPARAM_PAPERSIZE_BY_STRING, u"Envelope Sheet 233 x 391 mm"));
    // The name's code 262 goes both into dmPaperSize and into the 32-bit driver field at offset
    // 560.
    EXPECT_EQ(Dm()->dmPaperSize, 262);
    EXPECT_EQ(DriverInt(Dm(), 560), 262);
    EXPECT_EQ(Dm()->dmFields & (DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH), DM_PAPERSIZE);

    // Names must match exactly: a different case, a trailing space, a name not matched and the
    // empty name are all refused.
    for (const WCHAR* name : {u"a4", u"A4 ", u"Tabloid Extra", u""}) {
        EXPECT_FALSE(Kelvo_SetString(m_info, KELVOPARAM_PAPERSIZE_BY_STRING, name));
        EXPECT_EQ(Error(), kBadValue);
    }
    EXPECT_FALSE(Kelvo_SetString(m_info, KELVOPARAM_PAPERSIZE_BY_STRING, nullptr));
    EXPECT_EQ(Error(), kBadValue);
    // The by-number id is not accepted through SetString. None of these failures changes the paper
    // that was set before.
    EXPECT_FALSE(Kelvo_SetString(m_info, KELVOPARAM_PAPERSIZE_BY_NUMBER, u"A4"));
    EXPECT_EQ(Error(), kBadValue);
    EXPECT_EQ(Dm()->dmPaperSize, 262);
}

// The paper code at 560 occupies bytes 560 to 563. With the 220-byte standard part, an extra of
// 343 ends the record at 563, one byte short, so the call must give kNotApplied and change
// nothing.
TEST_F(SettingsTest, PaperByNameChangesNothingWhenTheDriverFieldDoesNotFit) {
    const WCHAR* name = u"Envelope Sheet 233 x 391 mm";
    // Driver parts that end before the 32-bit paper code at 560 is whole.
    for (const WORD extra : {WORD{0}, WORD{100}, WORD{343}}) {
        SCOPED_TRACE(extra);
        // Shrinking dmDriverExtra also shrinks what Bytes compares, so only the shortened record
        // is checked.
        Dm()->dmDriverExtra = extra;
        const std::vector<BYTE> before = Bytes(Dm());
        EXPECT_FALSE(Kelvo_SetString(m_info, KELVOPARAM_PAPERSIZE_BY_STRING, name));
        EXPECT_EQ(Error(), kNotApplied);
        EXPECT_EQ(Bytes(Dm()), before);
    }
    // The field ends with the record.
    Dm()->dmDriverExtra = 344;
    EXPECT_TRUE(Kelvo_SetString(m_info, KELVOPARAM_PAPERSIZE_BY_STRING, name));
    EXPECT_EQ(Dm()->dmPaperSize, 262);
    EXPECT_EQ(DriverInt(Dm(), 560), 262);
}

TEST_F(SettingsTest, GetCopiesTheTenSettings) {
    ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_COPIES, 7));
    ASSERT_TRUE(Kelvo_SetInt(m_info, KELVOPARAM_MEDIATYPE, 2));
    KELVOSETTINGS out;
    // The 0xAB fill shows any field that Get does not write.
    std::memset(&out, 0xAB, sizeof(out));
    Kelvo_Get(m_info, &out);
    EXPECT_EQ(out.dmCopies, 7);
    // Media value 2 is stored as 257, so Get returns the stored code and not the value that was
    // set.
    EXPECT_EQ(out.dmMediaType, 257u);
    EXPECT_EQ(out.dmPaperSize, Dm()->dmPaperSize);
    EXPECT_EQ(out.dmOrientation, Dm()->dmOrientation);
    EXPECT_EQ(out.dmCollate, Dm()->dmCollate);

    KELVOSETTINGS untouched;
    std::memset(&untouched, 0xAB, sizeof(untouched));
    // With no record, Get leaves the output as it was.
    Kelvo_Get(nullptr, &untouched);
    EXPECT_EQ(untouched.dmCopies, static_cast<SHORT>(0xABAB));
}

class TrayTest : public PrinterTest {};

// Small QT lists bins 7, 258 and 260. Tray 2 maps to bin 259, which is not listed, so it is
// refused, while tray 3 maps to 260 and is kept.
TEST_F(TrayTest, ATrayThePrinterDoesNotReportIsRefused) {
    PRINTER_INFO_2W* info = Kelvo_Initialize(kFewTrays);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(Kelvo_SetInt(info, KELVOPARAM_DEFAULTSOURCE, 2));  // bin 259
    EXPECT_EQ(Error(), kBadValue);
    EXPECT_TRUE(Kelvo_SetInt(info, KELVOPARAM_DEFAULTSOURCE, 3));  // bin 260
    EXPECT_EQ(Kelvo_GetDevMode(info)->dmDefaultSource, 260);
    EXPECT_TRUE(Kelvo_Finalize(info));
}

class LifecycleTest : public PrinterTest {};

// The failed initialize records (6, RPC_S_SERVER_UNAVAILABLE). The successful calls after it leave
// that pair alone, the first read returns it, and the second read finds it gone.
TEST_F(LifecycleTest, ErrorPairIsReadOnceAndKeptUntilRead) {
    EXPECT_EQ(Error(), kNoError);
    EXPECT_EQ(Kelvo_Initialize(u"No Such Printer"), nullptr);
    // A later successful call leaves the pair as it was.
    PRINTER_INFO_2W* info = Kelvo_Initialize(kQs);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Kelvo_SetInt(info, KELVOPARAM_COPIES, 2));
    // No CUPS server answers here: a name of no local printer is not known.
    EXPECT_EQ(Error(), std::make_pair(DWORD{6}, RPC_S_SERVER_UNAVAILABLE));
    EXPECT_EQ(Error(), kNoError);
    Kelvo_Finalize(info);
}

TEST_F(LifecycleTest, GetErrorReturnsCategoryLowAndCodeHigh) {
    // A null record with id 11 yields (9, 4), the bad-value pair.
    EXPECT_FALSE(Kelvo_SetInt(nullptr, 11, 0));
    const _KELVO_RESULTEX error = Kelvo_GetError();
    std::uint64_t raw = 0;
    std::memcpy(&raw, &error, sizeof(raw));
    // Category sits in the low 32 bits and code in the high 32; read on little-endian as one
    // 64-bit value, that is (4 << 32) | 9.
    EXPECT_EQ(raw, (std::uint64_t{4} << 32) | 9u);
}

TEST_F(LifecycleTest, FinalizeWithNoPrinterReturnsZero) {
    // With nothing current, Finalize returns false yet records no error.
    EXPECT_FALSE(Kelvo_Finalize(nullptr));
    EXPECT_EQ(Error(), kNoError);
}

TEST_F(LifecycleTest, ASecondInitializeClosesThePrinterItReplaces) {
    PRINTER_INFO_2W* first = Kelvo_Initialize(kQs);
    PRINTER_INFO_2W* second = Kelvo_Initialize(kPdf);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Only the second printer's handle remains open, so the second initialize closed the first
    // one.
    EXPECT_EQ(OpenPrinterHandles(), 1);
    // The replaced record is released by the test with std::free, since Finalize now tracks only
    // the second.
    std::free(first);
    EXPECT_TRUE(Kelvo_Finalize(second));
    EXPECT_EQ(OpenPrinterHandles(), 0);
    // After the finalize no printer is current any more.
    EXPECT_FALSE(Kelvo_Finalize(nullptr));
}

TEST_F(LifecycleTest, ResetReadsTheCurrentPrinterAgain) {
    PRINTER_INFO_2W* info = Kelvo_Initialize(kQs);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Kelvo_SetInt(info, KELVOPARAM_COPIES, 9));
    // Reset reads the printer again, so the copies set before are back at 1 and the name is kept.
    info = Kelvo_Reset(info);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Kelvo_GetDevMode(info)->dmCopies, 1);
    EXPECT_EQ(std::u16string(info->pPrinterName), kQs);
    EXPECT_TRUE(Kelvo_Finalize(info));
    // With no printer current, nothing is read and nothing recorded.
    EXPECT_EQ(Kelvo_Reset(nullptr), nullptr);
    EXPECT_EQ(Error(), kNoError);
}

TEST_F(LifecycleTest, SettingsOnARecordWithoutDevModeAreRefused) {
    // A record whose pDevMode is null gives (9, 2) on any setting.
    PRINTER_INFO_2W info{};
    EXPECT_FALSE(Kelvo_SetInt(&info, KELVOPARAM_COPIES, 2));
    EXPECT_EQ(Error(), std::make_pair(DWORD{9}, DWORD{2}));
    EXPECT_EQ(Kelvo_GetDevMode(nullptr), nullptr);
}

// Records whose dmSize falls short of the standard part: no entry point reads
// or writes a field of them.
TEST_F(LifecycleTest, ARecordShortOfTheStandardFieldsIsRefusedEverywhere) {
    // Every dmSize is below 220, and every marker lies after dmSize, inside the driver part. A
    // reader that ignored dmSize would therefore find the marker or read standard fields that the
    // record does not have.
    const struct {
        const char* what;
        WORD dmSize;
        WORD extra;
        std::size_t marker;
    } cases[] = {
        {"an older record's size", 156, 200, 160},
        {"one byte short", 219, 200, 220},
        {"the header alone", 72, 148, 100},
    };
    // kNoDevMode is what reads and settings report; kNoBlock is what the private-block calls
    // report.
    const std::pair<DWORD, DWORD> kNoDevMode{9, 2};
    const std::pair<DWORD, DWORD> kNoBlock{9, 7};
    const struct {
        UINT id;
        // Every value passes the bounds check, so the refusal can only come from the short record.
        UINT value;  // accepted by the value check
    } settings[] = {
        {KELVOPARAM_ORIENTATION, 1},    {KELVOPARAM_SCALE, 100},
        {KELVOPARAM_COPIES, 2},         {KELVOPARAM_PAPERSIZE_BY_NUMBER, 1},
        {KELVOPARAM_PAPERLENGTH, 2000}, {KELVOPARAM_PAPERWIDTH, 1000},
        {KELVOPARAM_DUPLEX, 1},         {KELVOPARAM_DEFAULTSOURCE, 0},
        {KELVOPARAM_MEDIATYPE, 2},      {KELVOPARAM_COLLATE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = Record(c.dmSize, c.extra, {c.marker});
        const std::vector<BYTE> before = bytes;
        auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
        PRINTER_INFO_2W info{};
        // The name string outlives every call that uses info; data() gives the non-const pointer
        // that pPrinterName takes.
        std::u16string name = kQs;
        info.pPrinterName = name.data();
        info.pDevMode = dm;

        KELVOSETTINGS out;
        std::memset(&out, 0xAB, sizeof(out));
        Kelvo_Get(&info, &out);
        EXPECT_EQ(out.dmOrientation, static_cast<SHORT>(0xABAB));
        EXPECT_EQ(out.dmMediaType, 0xABABABABu);
        EXPECT_EQ(Error(), kNoDevMode);
        for (const auto& setting : settings) {
            SCOPED_TRACE(testing::Message() << "id " << setting.id);
            EXPECT_FALSE(Kelvo_SetInt(&info, setting.id, setting.value));
            EXPECT_EQ(Error(), kNoDevMode);
        }
        EXPECT_FALSE(Kelvo_SetString(&info, KELVOPARAM_PAPERSIZE_BY_STRING, u"A4"));
        EXPECT_EQ(Error(), kNoDevMode);

        // Even with a marker present, no private address is returned from a short record.
        EXPECT_EQ(Kelvo_GetPrivateAddress(dm), nullptr);
        KELVOPAGEINFO page{};
        EXPECT_EQ(Kelvo_PbSetReady(nullptr, dm, 1, 4), nullptr);
        EXPECT_EQ(Error(), kNoBlock);
        EXPECT_EQ(Kelvo_PbSetPageInfo(nullptr, dm, &page), nullptr);
        EXPECT_EQ(Error(), kNoBlock);
        // No call may write into the record, its driver part included.
        EXPECT_EQ(bytes, before);
    }
}

TEST_F(LifecycleTest, PdfPrinterTakesPaperAndDuplexWithoutADriverPart) {
    PRINTER_INFO_2W* info = Kelvo_Initialize(kPdf);
    ASSERT_NE(info, nullptr);
    // The PDF printer has no driver part, so no driver setting can forbid scale or collate there.
    EXPECT_EQ(Kelvo_GetDevMode(info)->dmDriverExtra, 0);
    EXPECT_TRUE(Kelvo_SetInt(info, KELVOPARAM_PAPERSIZE_BY_NUMBER, 5));
    EXPECT_TRUE(Kelvo_SetInt(info, KELVOPARAM_DUPLEX, 1));
    EXPECT_TRUE(Kelvo_SetInt(info, KELVOPARAM_SCALE, 80));  // no driver settings to forbid it
    EXPECT_TRUE(Kelvo_SetInt(info, KELVOPARAM_DEFAULTSOURCE, 0));
    // Only tray 0 is accepted on this printer.
    EXPECT_FALSE(Kelvo_SetInt(info, KELVOPARAM_DEFAULTSOURCE, 1));
    EXPECT_EQ(Error(), kBadValue);
    EXPECT_TRUE(Kelvo_Finalize(info));
}

TEST_F(LifecycleTest, DeviceContextOnTheDevMode) {
    PRINTER_INFO_2W* info = Kelvo_Initialize(kQs);
    ASSERT_NE(info, nullptr);
    // At 600 dpi, 297 mm is 297 / 25.4 × 600, about 7015.7, which is 7016; 420 mm comes to about
    // 9921.3, which is 9921.
    ASSERT_TRUE(Kelvo_SetInt(info, KELVOPARAM_PAPERSIZE_BY_NUMBER, 0));  // A3
    HDC dc = Kelvo_CreateDC(info);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 7016);   // 297 mm at 600 dpi
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 9921);  // 420 mm
    EXPECT_TRUE(Kelvo_DeleteDC(dc));
    // The handle is already deleted, so a second delete fails with (6, ERROR_INVALID_HANDLE).
    EXPECT_FALSE(Kelvo_DeleteDC(dc));
    EXPECT_EQ(Error(), std::make_pair(DWORD{6}, ERROR_INVALID_HANDLE));
    // A null record gives no device context and a category 6 pair.
    EXPECT_EQ(Kelvo_CreateDC(nullptr), nullptr);
    EXPECT_EQ(Error().first, 6u);
    EXPECT_TRUE(Kelvo_Finalize(info));
}

}  // namespace
}  // namespace printopts_test
